/*
 * Draws a small looping tunnel picture from flat sprites. build makes the whole object tree once
 * and hands the edge sprites to the component; from then on update moves each frame's depth
 * forward and place turns that depth into size, position and opacity. Depth is the only state that
 * drives the picture.
 */
#include "games/vindrel/menu_preview.hpp"

#include <cmath>

#include "engine/core/gameobject.hpp"
#include "engine/core/time.hpp"
#include "engine/render/renderer.hpp"
#include "games/vindrel/look.hpp"
#include "games/vindrel/scene_parts.hpp"

namespace sextet::vindrel {

namespace {
constexpr int kFrames = 7;
constexpr float kLine = 0.035f;
}  // namespace

void MenuPreview::build(Transform& area, Vec2 size) {
    GameObject& root = GameObject::create("VindrelPreview", &area);
    root.transform().setLocalPosition({0, 0, -0.01f});
    auto& preview = root.addComponent<MenuPreview>();
    preview.size = size;
    GameObject& back = GameObject::create("Back", &root.transform());
    auto& dark = back.addComponent<SpriteRenderer>();
    dark.color = palette::background;
    dark.size = size;
    dark.sortingOrder = 1;
    for (int i = 0; i < kFrames; ++i) {
        Frame f;
        // Depths start evenly spread, 0, 1/7, 2/7 and so on to 6/7, and since update moves all
        // frames by the same step the spacing holds.
        f.depth = static_cast<float>(i) / kFrames;
        for (int e = 0; e < 4; ++e) {
            GameObject& edge = GameObject::create("Edge", &root.transform());
            auto& s = edge.addComponent<SpriteRenderer>();
            s.color = e < 2 ? palette::cyan : palette::magenta;
            s.sortingOrder = 2;
            f.edges.push_back(&s);
        }
        preview.frames.push_back(std::move(f));
    }
    GameObject& box = GameObject::create("Box", &root.transform());
    auto& b = box.addComponent<SpriteRenderer>();
    b.color = Color(0.55f, 0.9f, 1.0f, 1);
    b.size = {size.y * 0.16f, size.y * 0.16f};
    b.sortingOrder = 3;
    box.transform().setLocalPosition({0, -size.y * 0.33f, -0.002f});
    for (Frame& f : preview.frames) preview.place(f);
}

// A frame at depth d covers d^2 of the area (perspective), fading in from the far end.
void MenuPreview::place(Frame& f) const {
    // The 0.06 keeps a far frame from shrinking to nothing: depth 0.5 gives 0.06 + 0.94 * 0.25 =
    // 0.295 of the area.
    const float k = 0.06f + 0.94f * f.depth * f.depth;
    const Vec2 half = size * 0.5f * k;
    const float alpha = std::min(1.0f, f.depth * 3.0f);
    const Vec2 spots[4] = {{0, half.y}, {0, -half.y}, {-half.x, 0}, {half.x, 0}};
    for (int e = 0; e < 4; ++e) {
        SpriteRenderer* s = f.edges[static_cast<std::size_t>(e)];
        s->size = e < 2 ? Vec2(2 * half.x, kLine) : Vec2(kLine, 2 * half.y);
        s->color.a = alpha;
        s->transform().setLocalPosition({spots[e].x, spots[e].y, -0.001f});
    }
}

void MenuPreview::update() {
    for (Frame& f : frames) {
        f.depth += Time::deltaTime() * speed / kFrames * 2.0f;
        // Subtracting 1 rather than setting 0 keeps the overshoot, so 1.02 restarts at 0.02 and
        // the gaps between frames stay equal.
        if (f.depth >= 1) f.depth -= 1;
        place(f);
    }
}

}  // namespace sextet::vindrel
