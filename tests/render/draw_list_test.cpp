/*
 * Checks what the renderers hand over to be drawn, without drawing it. The fixture loads an empty
 * scene; a test then adds objects, calls collect() and reads the meshes, quads and vertices that
 * land in one shared draw list. Text goes through a stub glyph source that remembers the size it
 * was last asked for. After changing an object, a test must collect again before reading the list.
 */
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/detail/draw_list.hpp"
#include "engine/render/particles.hpp"
#include "engine/render/render_system.hpp"
#include "engine/render/renderer.hpp"
#include "engine/render/video.hpp"
#include "tests/harness/harness.hpp"

using namespace sextet;
using namespace sextet::test;

namespace {

// Every glyph a 10x20 box at the pen position, so placement can be checked without an atlas.
class BoxGlyphs : public detail::GlyphSource {
public:
    // The override is const, so the stub can only record the request through the mutable field.
    // The fixed 20 keeps the text layout independent of the size asked for.
    int pixelSizeFor(float screenPixels) const override {
        asked = screenPixels;
        return 20;
    }
    const detail::AtlasGlyph* glyph(std::uint32_t, int, bool) override { return &g; }
    detail::AtlasGlyph g{{0, 0, 1, 1}, {0, 0, 10, 20}};
    mutable float asked = 0;
};

class DrawListTest : public ::testing::Test {
protected:
    void SetUp() override {
        SceneManager::registerScene("DrawListTest", [](Scene&) {});
        ASSERT_TRUE(h.loadScene("DrawListTest"));
        list.glyphs = &glyphs;
    }
    // Clears first so that a second call in one test replaces the earlier items instead of adding
    // to them. It returns the one list by reference, so a reference kept from an earlier call sees
    // the new contents too.
    detail::DrawList& collect() {
        list.clear();
        detail::collectRenderers(list);
        return list;
    }
    Harness h;
    // Declared before the list that points to it, so it is destroyed after that list.
    BoxGlyphs glyphs;
    detail::DrawList list;
};

TEST_F(DrawListTest, OnlyActiveEnabledRenderersSubmit) {
    auto& cube = createPrimitive(PrimitiveType::Cube, "Cube", Color::red());
    auto& hidden = createPrimitive(PrimitiveType::Sphere, "Hidden");
    auto& off = createPrimitive(PrimitiveType::Cylinder, "Off");
    hidden.setActive(false);
    off.getComponent<MeshRenderer>()->setEnabled(false);
    cube.transform().setPosition({1, 2, 3});
    auto& l = collect();
    ASSERT_EQ(l.meshes.size(), 1u);
    EXPECT_EQ(l.meshes[0].mesh, Mesh::cube().get());
    EXPECT_EQ(l.meshes[0].material->color(), Color::red());
    EXPECT_EQ(Vec3(l.meshes[0].model[3]), Vec3(1, 2, 3));
}

TEST_F(DrawListTest, TextMeshPlacesOneQuadPerLetterAroundItsAnchor) {
    auto& go = GameObject::create("Label");
    auto& t = go.addComponent<TextMesh>();
    t.text = "ab c";
    t.characterSize = 2;   // 20 atlas pixels per 2 units: 0.1 unit per pixel
    auto& l = collect();
    ASSERT_EQ(l.quadCount(), 3u) << "spaces make no quads";
    ASSERT_EQ(l.items.size(), 1u);
    EXPECT_TRUE(l.items[0].glyphs);
    float minX = 1e9f, maxX = -1e9f;
    // The sum of the two extremes is twice the line's midpoint, so the 0.35 tolerance below lets
    // the midpoint lie 0.175 units off.
    for (const auto& v : l.vertices) minX = std::min(minX, v.position.x), maxX = std::max(maxX, v.position.x);
    EXPECT_NEAR(minX + maxX, 0.0f, 0.35f) << "MiddleCenter centres the line on the object";

    t.anchor = TextAnchor::UpperLeft;
    auto& left = collect();
    for (const auto& v : left.vertices) EXPECT_GE(v.position.x, -1e-4f);
}

TEST_F(DrawListTest, TextIsRasterisedForTheSizeItShowsAt) {
    auto& t = GameObject::create("Label").addComponent<TextMesh>();
    t.text = "42";
    list.view.position = {0, 0, -10};
    // Translating by +10 in z undoes a camera at z = -10. A label at z = -5 is then 5 units away
    // and one at z = 20 is 30 away, and 30 / 5 gives the factor of 6 expected below.
    list.view.viewProjection = glm::perspectiveLH_NO(glm::radians(60.0f), 0.5625f, 0.3f, 100.0f) *
                               glm::translate(Mat4(1.0f), Vec3(0, 0, 10));
    auto askedAt = [&](float z) {
        t.transform().setPosition({0, 0, z});
        collect();
        return glyphs.asked;
    };
    float near = askedAt(-5), far = askedAt(20);
    EXPECT_NEAR(near, Screen::height() / (2 * 5 * std::tan(glm::radians(30.0f))), 1.0f) << "one unit at 5 units away";
    EXPECT_NEAR(near / far, 6.0f, 0.01f) << "six times as far, a sixth of the size";
}

TEST_F(DrawListTest, SpriteGlowDrawsBehindAndFadeReachesTheColour) {
    auto& go = GameObject::create("Piece");
    auto& s = go.addComponent<SpriteRenderer>();
    s.color = Color(1, 0, 0, 1);
    s.shape = SpriteShape::Circle;
    s.sortingOrder = 3;
    go.addComponent<SpriteGlow>().glowColor = Color(0, 0, 1, 1);
    s.setFadeAlpha(0.5f);
    auto& l = collect();
    ASSERT_EQ(l.quadCount(), 2u);
    EXPECT_EQ(l.items.at(0).order, 3);
    // A quad has four vertices, so 0 to 3 belong to the glow and 4 begins the shape. The glow
    // comes first in the list, which is what puts it behind.
    EXPECT_EQ(l.vertices[0].params.y, static_cast<float>(detail::QuadMode::Glow));
    EXPECT_EQ(l.vertices[4].params.y, static_cast<float>(detail::QuadMode::Shape));
    // 0.5 * 255 = 127.5, which rounds up to 128.
    EXPECT_EQ(l.vertices[4].color[3], 128) << "half faded";
    EXPECT_FLOAT_EQ(l.vertices[4].params.x, 0.5f) << "a circle's corner radius is half its size";
}

TEST_F(DrawListTest, ParticlesAndVideoSubmitQuads) {
    auto& fx = GameObject::create("Sparks").addComponent<ParticleSystem>();
    fx.playOnAwake = false;
    fx.burstCount = 12;
    auto& video = GameObject::create("Preview").addComponent<VideoPlayer>();
    video.playOnAwake = false;
    EXPECT_EQ(collect().quadCount(), 1u) << "a video shows its preview even when stopped";
    fx.play();
    // 12 burst particles and the one video quad.
    EXPECT_EQ(collect().quadCount(), 13u);
}

}  // namespace
