#pragma once
// The moving parts of an obstacle variant: poses that go back and forth (or turn on), and the
// room they sweep, so an item is never placed in their way.
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/object.hpp"
#include "engine/math/math.hpp"
#include "games/vindrel/rules/obstacle.hpp"

namespace sextet {
class BoxCollider;
}

namespace sextet::vindrel {

// A pose that goes back and forth between where the part was placed and `To`.
struct DynamicPose {
    bool Enable = false;
    Vec3 To{0, 0, 0};
    float Lerp = 12.0f;
    float Delay = 12.0f;
    Transform* m_Transform = nullptr;
    bool isForward = true;
    Vec3 defaultPosition{0, 0, 0};
    Vec3 CurrentPosition{0, 0, 0};
    float rate = 0;
};
struct PositionDynamic : DynamicPose {
    void Init(Transform& t);
    void OnUpdate();
};
struct RotationDynamic : DynamicPose {
    bool AutoRotate = false;
    void Init(Transform& t);
    void OnUpdate();
};
struct ScaleDynamic : DynamicPose {
    void Init(Transform& t);
    void OnUpdate();
};
struct DynamicInfo {
    Ref<GameObject> Transform;
    PositionDynamic Position;
    RotationDynamic Rotation;
    ScaleDynamic Scale;
};

class ObstacleDynamic final : public Component {
public:
    // The room its first showing measures in, made with it (it is shown in the middle of play).
    ObstacleDynamic() {
        sweeps_.reserve(8);
        colliders_.reserve(8);
    }
    std::vector<DynamicInfo> Objects;
    int IndexToTake = 0;
    // Copies the current pose of Objects[IndexToTake] into its To values (a scene-editing aid).
    void GetTo();
    // Whether the world box `center` +- `half` reaches into the room a moving part needs
    // over its whole travel (not only where it stands now).
    bool sweepReaches(const Vec3& center, const Vec3& half) const;

protected:
    void onEnable() override;
    void lateUpdate() override;

private:
    void measureSweeps();
    bool initialised_ = false;
    std::vector<PartSweep> sweeps_;   // in this object's space, measured once
    std::vector<BoxCollider*> colliders_;   // scratch of measureSweeps
};

}  // namespace sextet::vindrel
