#pragma once
// The row spawner: a trigger volume across the lane. Each row's marker reaching it brings the
// next row (by the pattern tables of the row count), sets the box speed, places bonus pick-ups,
// and every 15 rows it widens the lane by a column once the lane is clear.
#include <cstdint>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/object.hpp"
#include "engine/core/resources.hpp"
#include "engine/math/math.hpp"

namespace sextet::brakka {

class SpawnBox final : public Component {
public:
    static std::int32_t countOfSpawnedLines;   // rows of this run; each marker counts one
    static std::int32_t sizeLine;              // columns, 4 to 7

    Template box, bonus, emptyBox;
    std::int32_t zSpawnBox = 19;
    bool isNewGame = true;      // armed while a run is over
    bool upSizeLine = false;    // widening asked for: no rows until it is done
    bool transformMap = false;  // the widening animation runs
    std::vector<Ref<GameObject>> background;
    Ref<GameObject> cam;
    Ref<GameObject> rightWall;  // "stoper/RightBox"
    Vec3 S{0, 0, 0};
    Vec3 newPos{0, 0, 0};

    // The camera and floor of the four-column lane; each widening adds kWidenCamera and
    // kWidenFloor to them.
    static constexpr Vec3 kCameraStart{1.05f, 2.84f, -3.2f};
    static constexpr Vec3 kWidenCamera{0.5f, 0, -0.9f};
    static constexpr float kFloorStart = 0.67f;
    static constexpr float kWidenFloor = 0.17f;
    // The widening's steps a frame at 60 fps: the floor's scale and the camera's travel.
    static constexpr float kWidenStep = 0.01f;
    static constexpr float kCameraStep = 0.07f;
    static constexpr Vec3 kPlayerStart{1.05f, 0.2f, 0};

    void SpawnBoxes();
    void SpawnEmptyBox();
    void SpawnUpLine(float y);
    void SpawnMovingBox(int column, float y, float dz);
    void SpawnDownUpBox(int column, float y, float dz);
    void SpawnBonus();
    void ClearBox();
    void SpawnPlayer();
    bool CheckToUpSize() const;
    void UpSizeLine();

protected:
    void start() override;
    void update() override;
    void onTriggerEnter(Collider& other) override;

private:
    void preparePools();
    GameObject& spawn(const Template& t, Vec3 position);
    void spawnPattern(std::int32_t rows);
    void newRun();
    void finishWidening();
    float rightWallStartX_ = 0;
};

}  // namespace sextet::brakka
