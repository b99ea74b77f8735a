#pragma once
// The look of one tile: its number, its colour and its "born" and "fusion" animations.
#include "engine/core/component.hpp"
#include "engine/core/object.hpp"
#include "engine/render/animator.hpp"
#include "engine/render/renderer.hpp"

namespace sextet::numora {

class TileController final : public Component {
public:
    Ref<TextMesh> value;
    Ref<Renderer> tileMesh;   // its material colour shows the value
    Ref<Animator> animator;

    void SetValue(int val);
    void SetColorValue(int val);
    void Born();
    void Fusion();

    int shownValue() const { return shown_; }

protected:
    void awake() override;
    void start() override { Born(); }

private:
    int shown_ = 0;
};

}  // namespace sextet::numora
