#pragma once
// The screen wave: a full-screen flash.
#include <memory>
#include <string>

#include "engine/core/object.hpp"
#include "engine/render/animator.hpp"
#include "engine/render/texture.hpp"
#include "engine/ui/graphic.hpp"
#include "games/common/scene_singleton.hpp"

namespace sextet::vindrel {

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
