/*
 * Checks that a material's named properties and its typed accessors reach the same values, and
 * that renderers can share one material or hold their own. Asking a renderer for material() gives
 * it a private copy, while sharedMaterial() shows whichever material it currently uses.
 */
#include <gtest/gtest.h>

#include "engine/render/renderer.hpp"
#include "tests/harness/harness.hpp"

using namespace sextet;
using namespace sextet::test;

namespace {

TEST(Material, NamedPropertiesWithDefaults) {
    Material m(Color::red());
    struct Case {
        const char* name;
        Color expected;
    };
    // The rim colour is compared with the accessor, so its default can change without breaking
    // this table. An unknown name yields zero in all four channels rather than an error.
    const Case colours[] = {{"_Color", Color::red()}, {"_RimColor", m.rimColor()}, {"_EmissionColor", Color::black()},
                            {"_Unknown", Color(0, 0, 0, 0)}};
    for (const auto& c : colours) EXPECT_EQ(m.getColor(c.name), c.expected) << c.name;
    m.setColor("_RimColor", Color::blue());
    // A name without an accessor of its own is stored as well, and from then on hasProperty()
    // reports it.
    m.setColor("_Tint", Color::green());
    EXPECT_EQ(m.rimColor(), Color::blue());
    EXPECT_EQ(m.getColor("_Tint"), Color::green());
    EXPECT_TRUE(m.hasProperty("_Tint"));
    EXPECT_FALSE(m.hasProperty("_Other"));
    m.setFloat("_RimPower", 5);
    EXPECT_EQ(m.rimPower(), 5);
    m.setTextureOffset("_MainTex", {0, -2.5f});
    EXPECT_EQ(m.mainTextureOffset, Vec2(0, -2.5f));
    EXPECT_EQ(m.getTextureOffset("_MainTex"), Vec2(0, -2.5f));
}

TEST(Material, SharedChangesReachEveryRendererOwnCopiesDoNot) {
    Harness h;
    auto shared = Material::create(Color::white());
    MeshRenderer *a = nullptr, *b = nullptr;
    SceneManager::registerScene("MaterialTest", [&](Scene&) {
        a = &GameObject::create("A").addComponent<MeshRenderer>(Mesh::cube(), shared);
        b = &GameObject::create("B").addComponent<MeshRenderer>(Mesh::cube(), shared);
    });
    ASSERT_TRUE(h.loadScene("MaterialTest"));
    shared->setColor(Color::yellow());
    EXPECT_EQ(a->sharedMaterial()->color(), Color::yellow());
    EXPECT_EQ(b->sharedMaterial()->color(), Color::yellow());

    a->material().setColor(Color::red());
    EXPECT_EQ(a->material().color(), Color::red());
    EXPECT_EQ(shared->color(), Color::yellow()) << "the own copy leaves the shared material alone";
    EXPECT_EQ(b->sharedMaterial(), shared);
    // The address is compared because a second copy would have the same colour and go unnoticed.
    Material* own = &a->material();
    EXPECT_EQ(&a->material(), own) << "the copy is made once";

    // This drops the private copy, so the next material() call has to copy the shared one afresh.
    a->setSharedMaterial(shared);
    EXPECT_EQ(a->sharedMaterial(), shared);
    a->material().setColor(Color::green());
    EXPECT_EQ(shared->color(), Color::yellow()) << "sharing again, then asking for the own material copies again";
}

}  // namespace
