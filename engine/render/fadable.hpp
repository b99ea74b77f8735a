#pragma once
// Components whose look an Animator may fade (renderers here, screen widgets in engine/ui).
namespace sextet {

class Fadable {
public:
    virtual ~Fadable() = default;
    virtual void setFadeAlpha(float alpha) = 0;   // multiplies the component's own alpha
    virtual float fadeAlpha() const = 0;
};

}  // namespace sextet
