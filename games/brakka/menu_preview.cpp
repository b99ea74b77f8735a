/*
 * Builds and animates a small picture of the game from flat shapes. addMenuPreview() sizes
 * everything from one cell length and hands the boxes and balls to a PreviewLane, whose update()
 * slides them in opposite directions and wraps each at its end. Nothing collides here, so the
 * numbers on the boxes stay as they were built.
 */
#include "games/brakka/menu_preview.hpp"

#include <cmath>
#include <string>

#include "engine/core/gameobject.hpp"
#include "engine/core/time.hpp"
#include "engine/render/mesh.hpp"
#include "engine/render/renderer.hpp"
#include "games/brakka/number_label.hpp"
#include "games/brakka/scene_parts.hpp"

namespace sextet::brakka {

void PreviewLane::update() {
    const float dt = Time::deltaTime();
    clock_ += dt;
    const float span = top - bottom;
    for (auto& box : boxes) {
        if (!box) continue;
        Vec3 p = box->transform().localPosition();
        // Speeds are shares of the lane height, so the motion looks alike at any preview size;
        // 0.25 crosses a quarter of it per second.
        p.y -= speed * span * dt;
        // Boxes wrap a little above the turret. When the cell is h / 7, the jump of 0.9 spans
        // equals 6.3 cells, exactly three rows of 2.1, so the row spacing survives the wrap.
        if (p.y < turretY + 0.12f * span) p.y += span * 0.9f;
        box->transform().setLocalPosition(p);
    }
    for (std::size_t i = 0; i < balls.size(); ++i) {
        if (!balls[i]) continue;
        Vec3 p = balls[i]->transform().localPosition();
        p.y += 1.6f * span * dt;
        if (p.y > top) p.y -= top - turretY;   // back at the turret, keeping the way gone past the top
        balls[i]->transform().setLocalPosition(p);
    }
}

void addMenuPreview(Transform& area, Vec2 size) {
    GameObject& root = GameObject::create("BrakkaPreview", &area);
    const float w = size.x, h = size.y;
    // The tighter side decides: 9.2 by 7 gives min(2, 1) = 1, so four columns fit across and the
    // rows fit the height.
    const float cell = std::min(w / 4.6f, h / 7.0f);
    auto& lane = root.addComponent<PreviewLane>();
    lane.top = h * 0.5f;
    lane.bottom = -h * 0.5f;
    lane.turretY = -h * 0.5f + cell * 0.8f;

    GameObject& floor = GameObject::create("Floor", &root.transform());
    floor.addComponent<MeshRenderer>(Mesh::quad(), Material::create(look::floorA, Shading::Unlit));
    // Floor, boxes, turret and balls each get their own z, which keeps the flat shapes from
    // fighting over one plane.
    floor.transform().setLocalPosition({0, 0, 0.02f});
    floor.transform().setLocalScale({cell * 4.3f, h, 1});

    const Color bands[] = {look::band1, look::band2, look::band3, look::band4};
    // One value per box, read row by row, so the count has to match the 3 by 4 loops below.
    const int values[] = {3, 12, 7, 25, 1, 9, 18, 4, 2, 15, 30, 6};
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 4; ++column) {
            const int v = values[row * 4 + column];
            GameObject& box = GameObject::create("Box", &root.transform());
            // Eight values to a band: 3 takes the first, 12 the second, 18 the third and 25 the
            // fourth. The cap keeps values of 32 and more inside the array.
            box.addComponent<MeshRenderer>(Mesh::quad(), Material::create(bands[std::min(3, v / 8)], Shading::Unlit));
            // Columns centre on -1.5, -0.5, 0.5 and 1.5 cells, so the boxes reach 1.95 cells out
            // and stay on the floor, which reaches 2.15.
            box.transform().setLocalPosition({(static_cast<float>(column) - 1.5f) * cell,
                                              lane.top - cell * (0.8f + 2.1f * static_cast<float>(row)), 0});
            box.transform().setLocalScale(Vec3(cell * 0.9f, cell * 0.9f, 1));
            GameObject& label = GameObject::create("Number", &box.transform());
            label.transform().setLocalPosition({0, 0, -0.01f});
            auto& text = label.addComponent<TextMesh>();
            text.bold = true;
            text.color = Color(0.07f, 0.08f, 0.16f, 1);
            text.characterSize = 0.55f;
            text.sortingOrder = 2;
            text.text = std::to_string(v);
            lane.boxes.emplace_back(box);
        }
    }
    GameObject& turret = GameObject::create("Turret", &root.transform());
    turret.addComponent<MeshRenderer>(Mesh::disc(), Material::create({0.20f, 0.55f, 1.0f, 1}, Shading::Unlit));
    turret.transform().setLocalPosition({0, lane.turretY, -0.01f});
    turret.transform().setLocalScale(Vec3(cell * 0.8f, cell * 0.8f, 1));
    for (int i = 0; i < 4; ++i) {
        GameObject& ball = GameObject::create("Ball", &root.transform());
        ball.addComponent<MeshRenderer>(Mesh::disc(), Material::create({0, 1, 0, 1}, Shading::Unlit));
        // The balls start a quarter of the height apart, so they arrive as a stream and not in one
        // clump.
        ball.transform().setLocalPosition({0, lane.turretY + h * 0.25f * static_cast<float>(i), -0.02f});
        ball.transform().setLocalScale(Vec3(cell * 0.22f, cell * 0.22f, 1));
        lane.balls.emplace_back(ball);
    }
}

}  // namespace sextet::brakka
