#pragma once
// A disc that grows to full size while fading out (hit and break splashes), and the pools
// that show the splashes again instead of building new ones for every tap.
#include <string>
#include <utility>
#include <vector>

#include "engine/core/core.hpp"
#include "engine/render/render.hpp"
#include "games/common/pool.hpp"
#include "games/common/scene_singleton.hpp"

namespace sextet::tollamo {

class SplashCircleEffect final : public Component {
public:
    static constexpr float kSeconds = 0.4f;
    Ref<SpriteRenderer> effectSprite;
    Vec3 currentScale{1, 1, 1};
    Color currentColor;

protected:
    void onEnable() override;

private:
    Routine effect();
    bool recorded_ = false;
};

class EffectPools final : public SceneSingleton<EffectPools> {
public:
    static constexpr int kPrewarm = 6;
    GameObject* show(const Template& effect, const Vec3& position);

private:
    std::vector<std::pair<std::string, Pool>> pools_;
};

// A pooled copy of the effect when the scene has EffectPools, else a fresh one.
void spawnEffect(const Template& effect, const Vec3& position);

}  // namespace sextet::tollamo
