#pragma once
// The feel of a run: camera shakes from presets, slow motion at level-ups, and the screen wave.
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio.hpp"
#include "engine/render/animator.hpp"
#include "engine/render/material.hpp"
#include "engine/render/texture.hpp"
#include "engine/ui/graphic.hpp"
#include "games/common/scene_singleton.hpp"

namespace sextet::vindrel {

class TextGradient;

class Shaker final : public SceneSingleton<Shaker, SingletonRule::FoundOnFirstUse> {
public:
    struct Info {
        std::string Name = "Shake Name";
        float ShakeDecay = 0.002f;      // per frame
        float ShakeIntensity = 0.02f;
        float ShakeAmount = 0.2f;
        float Delay = 0.0f;             // seconds
    };
    Ref<GameObject> ShakeObject;
    Vec3 originPosition{0, 0, 0};
    Quat originRotation{1, 0, 0, 0};
    float shakeIntensity = 0;
    std::vector<Info> ShakePresets;

    void Do() { Do(0); }
    void Do(int index);   // an index without preset logs once and shakes nothing
    void Do(const Info& info);
    bool shaking() const { return running_; }

protected:
    void start() override;

private:
    Routine shake(Info info);
    RoutineHandle routine_;
    bool running_ = false;
    bool warned_ = false;
};

class SlowMotion final : public SceneSingleton<SlowMotion, SingletonRule::FoundOnFirstUse> {
public:
    float SlowTarget = 0.3f;
    float slowTimeAllowed = 2.0f;
    Ref<AudioSource> Source;
    ClipRef SlowInAudio, SlowOutAudio;
    float currentSlowMo = 0;
    bool isAuto = false;

    static constexpr int kEndShake = 3;

    void DoSlow(float duration, float timeScale, bool shake);

protected:
    void onDisable() override;

private:
    Routine slow(float duration, float timeScale, bool shake);
    void play(const ClipRef& clip);
    RoutineHandle routine_;
};

// A full-screen image flashed by its animator: a vignette or a plain fill.
class Shockwave final : public SceneSingleton<Shockwave, SingletonRule::FoundOnFirstUse> {
public:
    enum class Type { Vignette = 0, Full = 1 };
    std::shared_ptr<Texture> Vignette;   // null: the plain fill
    std::shared_ptr<Texture> Full;
    Ref<Animator> Anim;
    Ref<ui::Image> m_Image;

    void Play(const std::string& parameter) { Play(parameter, Color::white(), Type::Vignette); }
    void Play(const std::string& parameter, const Color& c) { Play(parameter, c, Type::Vignette); }
    void Play(const std::string& parameter, const Color& c, Type type);

    // A transparent centre darkening towards the edges.
    static std::shared_ptr<Texture> makeVignette(int size = 128);

protected:
    void awake() override;
    void lateUpdate() override;
};

}  // namespace sextet::vindrel
