/*
 * Plays shakes, timed slow motion and a full-screen flash. The shaker and the slow motion each
 * keep one routine handle, so a new request replaces the running one instead of stacking. A slow
 * motion announces itself on the bus, changes the time scale, restores it after the wait and may
 * end with a shake. The flash has no routine: its animator drives it, and lateUpdate() switches
 * the image off when the animation is done.
 */
#include "games/vindrel/effects.hpp"

#include <cmath>

#include "engine/core/log.hpp"
#include "engine/core/random.hpp"
#include "engine/core/time.hpp"
#include "games/vindrel/events.hpp"
#include "games/vindrel/game_manager.hpp"
#include "games/vindrel/rules/effect.hpp"
#include "games/vindrel/text_gradient.hpp"

namespace sextet::vindrel {

// ---- shaker ---------------------------------------------------------------------------

void Shaker::start() {
    if (!ShakeObject) return;
    // The rest pose is taken once; each shaken frame is offset from it, not from the previous
    // frame, so the object does not drift.
    originPosition = ShakeObject->transform().localPosition();
    originRotation = ShakeObject->transform().localRotation();
}

void Shaker::Do(int index) {
    if (index < 0 || index >= static_cast<int>(ShakePresets.size())) {
        if (!warned_) Log::warning("Vindrel: no shake preset ", index, "; the shake is skipped");
        warned_ = true;
        return;
    }
    Do(ShakePresets[static_cast<std::size_t>(index)]);
}

void Shaker::Do(const Info& info) {
    stopRoutine(routine_);
    // A stopped routine never reaches its own last line, so the flag is cleared here.
    running_ = false;
    if (!ShakeObject || !gameObject().activeInHierarchy()) return;
    routine_ = startRoutine(shake(info));
}

Routine Shaker::shake(Info info) {
    running_ = true;
    if (info.Delay > 0) co_await WaitSeconds{info.Delay};
    shakeIntensity = info.ShakeIntensity;
    Transform& t = ShakeObject->transform();
    while (shakeIntensity > 0) {
        t.setLocalPosition(originPosition + Random::insideUnitSphere() * shakeIntensity);
        // The rotation jitter fades with the intensity: 0.02 times an amount of 0.2 allows 0.004
        // either way on each component.
        const float k = shakeIntensity * info.ShakeAmount;
        Quat q = originRotation;
        q.x += Random::range(-k, k);
        q.y += Random::range(-k, k);
        q.z += Random::range(-k, k);
        q.w += Random::range(-k, k);
        // The jitter breaks the unit length that a rotation needs.
        t.setLocalRotation(glm::normalize(q));
        shakeIntensity -= info.ShakeDecay;
        co_await WaitNextFrame{};
    }
    t.setLocalPosition(originPosition);
    t.setLocalRotation(originRotation);
    running_ = false;
}

// ---- slow motion ----------------------------------------------------------------------

void SlowMotion::DoSlow(float duration, float timeScale, bool shake) {
    // Left running, the older routine would restore full speed in the middle of the new slow
    // motion.
    stopRoutine(routine_);
    publish(events::OnSlowMotion{duration});
    if (!gameObject().activeInHierarchy()) return;
    routine_ = startRoutine(slow(duration, timeScale, shake));
}

void SlowMotion::onDisable() {
    // Routines stop with the component; the time scale must not stay slowed.
    if (isAuto) Time::setTimeScale(1.0f);
    isAuto = false;
}

void SlowMotion::play(const ClipRef& clip) {
    if (Source && clip && soundOn()) Source->playOneShot(clip);
}

Routine SlowMotion::slow(float duration, float timeScale, bool shake) {
    isAuto = true;
    play(SlowInAudio);
    currentSlowMo = timeScale;
    Time::setTimeScale(timeScale);
    // Counted in real time: 2 s at a scale of 0.3 lasts two real seconds, in which about 0.6 s of
    // game time passes.
    co_await WaitSecondsRealtime{duration};
    // Paused meanwhile: the run comes back at full speed when the pause ends.
    auto* gm = GameManager::instance();
    if (gm && gm->isPause) gm->setResumeScale(1.0f);
    else Time::setTimeScale(1.0f);
    currentSlowMo = 1.0f;
    play(SlowOutAudio);
    isAuto = false;
    // The end shake is preset 3, so it needs at least four presets; with fewer, the shaker skips
    // it.
    if (shake)
        if (auto* shaker = Shaker::findOrCreate()) shaker->Do(kEndShake);
}

// ---- screen wave ----------------------------------------------------------------------

std::shared_ptr<Texture> Shockwave::makeVignette(int size) {
    auto tex = Texture::create(size, size, Color::clear());
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // Samples pixel centres, mapped to -1..1: at size 128 the first is about -0.996 and
            // the last 0.996, so the picture is symmetric.
            const float u = (static_cast<float>(x) + 0.5f) / static_cast<float>(size) * 2 - 1;
            const float v = (static_cast<float>(y) + 0.5f) / static_cast<float>(size) * 2 - 1;
            const float r = std::sqrt(u * u + v * v);
            // Alpha is 0 at radius 0.55 and reaches 1 at 1.15, which lies between the middle of an
            // edge and a corner. The pixels are white so that the image's colour sets the tint.
            tex->setPixel(x, y, Color32(Color(1, 1, 1, Mathf::smoothStep(0, 1, (r - 0.55f) / 0.6f))));
        }
    tex->wrap = TextureWrap::Clamp;
    tex->apply();
    return tex;
}

void Shockwave::awake() {
    if (!Vignette) Vignette = makeVignette();
    if (!m_Image) m_Image = getComponent<ui::Image>();
    if (!Anim) Anim = getComponent<Animator>();
}

void Shockwave::lateUpdate() {
    // A finished wave leaves a transparent full-screen image: it is not drawn at all then.
    if (m_Image && m_Image->enabled() && Anim && Anim->normalizedTime() >= 1) m_Image->setEnabled(false);
}

void Shockwave::Play(const std::string& parameter, const Color& c, Type type) {
    if (!m_Image) return;
    m_Image->setEnabled(true);
    m_Image->color = c;
    const auto& sprite = type == Type::Vignette ? Vignette : Full;
    m_Image->texture = sprite ? sprite->id() : 0;
    // Starts at time 0, so a repeated wave plays from its beginning.
    if (Anim) Anim->play(parameter, 0, 0);
}

}  // namespace sextet::vindrel
