/*
 * Checks how a camera converts between world, viewport and screen space, and how the main camera
 * and the camera order are chosen. The fixture gives a test a fresh harness with an empty scene,
 * and tests add cameras to it through one helper. Conversions are checked first against points
 * worked out by hand, then by going world to screen and back from several poses, and then against
 * the projection and view matrices. Screen points carry pixels in x and y and the distance along
 * the view direction in z.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/camera/camera.hpp"
#include "tests/harness/harness.hpp"

namespace sextet {
namespace {

constexpr float kTol = 1e-3f;

// The checks are not fatal, so a wrong point reports each component that is off. The same
// tolerance serves pixels and world units.
void expectNear(const Vec3& a, const Vec3& b, float tol = kTol) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

class CameraTest : public ::testing::Test {
protected:
    // The harness must exist before the scene is loaded. A failed assertion here makes the test
    // framework skip the test body, so no test runs without its scene.
    void SetUp() override {
        h = std::make_unique<test::Harness>();
        SceneManager::registerScene("CameraTest", [](Scene&) {});
        ASSERT_TRUE(h->loadScene("CameraTest"));
    }
    void TearDown() override { h.reset(); }

    // With the default arguments the camera can be found as the main one by its name alone,
    // because the tag is not "MainCamera".
    Camera& makeCamera(const std::string& name = "Main Camera", const std::string& tag = "Untagged") {
        GameObject& go = GameObject::create(name);
        go.setTag(tag);
        return go.addComponent<Camera>();
    }

    std::unique_ptr<test::Harness> h;
};

// Screen 1080 x 1920 (portrait), so the aspect is 0.5625.
TEST_F(CameraTest, KnownPointsLandWhereTheProjectionPutsThem) {
    Camera& cam = makeCamera();
    cam.fieldOfView = 90.0f;   // half height at depth d is d
    const float aspect = 1080.0f / 1920.0f;
    // The camera stands at the origin and looks along +z, so a view at depth d reaches d up and d
    // * aspect sideways. In the last case x is 2 * aspect out of 4 * aspect, halfway from the
    // centre to the right edge: 540 + 270 = 810, or 1080 * 0.75.
    struct Case {
        Vec3 world;
        Vec3 screen;
    } cases[] = {
        {{0, 0, 10}, {540, 960, 10}},                 // straight ahead: the centre
        {{10 * aspect, 10, 10}, {1080, 1920, 10}},    // top right corner of the view
        {{-10 * aspect, -10, 10}, {0, 0, 10}},        // lower left corner
        {{0, 5, 5}, {540, 1920, 5}},                  // +y is up on the screen
        {{2 * aspect, 0, 4}, {1080 * 0.75f, 960, 4}}, // +x is right on the screen
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "world " << c.world.x << "," << c.world.y << "," << c.world.z);
        expectNear(cam.worldToScreenPoint(c.world), c.screen);
        expectNear(cam.screenToWorldPoint(c.screen), c.world);
    }
}

TEST_F(CameraTest, OrthographicViewIsSizeHighAndKeepsDepth) {
    Camera& cam = makeCamera();
    cam.orthographic = true;
    cam.orthographicSize = 4.0f;
    cam.transform().setPosition({1, 2, -10});
    const float aspect = 1080.0f / 1920.0f;
    // The view reaches 4 units above and below the camera's y of 2. So y = 6 is the top edge, y =
    // -2 the bottom, and depth is z + 10.
    expectNear(cam.worldToScreenPoint({1, 2, 0}), {540, 960, 10});
    expectNear(cam.worldToScreenPoint({1, 6, 30}), {540, 1920, 40});   // depth does not shrink
    expectNear(cam.worldToScreenPoint({1 - 4 * aspect, -2, 0}), {0, 0, 10});
}

struct RoundTrip {
    const char* name;
    bool orthographic;
    Vec3 position;
    Vec3 euler;
    bool flipped = false;   // an upside-down view through a custom projection
};

class CameraRoundTrip : public CameraTest, public ::testing::WithParamInterface<RoundTrip> {};

TEST_P(CameraRoundTrip, WorldToScreenToWorldIsIdentity) {
    const RoundTrip& p = GetParam();
    Camera& cam = makeCamera();
    cam.orthographic = p.orthographic;
    cam.fieldOfView = 47.0f;
    cam.orthographicSize = 6.5f;
    cam.transform().setPosition(p.position);
    cam.transform().setEulerAngles(p.euler);
    // Scaling on the right negates y in view space before the projection applies, which mirrors
    // the picture top to bottom and leaves depth alone.
    if (p.flipped) cam.setProjectionMatrix(cam.builtInProjection() * glm::scale(Mat4(1.0f), Vec3(1, -1, 1)));
    const Vec3 fwd = cam.transform().forward(), right = cam.transform().right(), up = cam.transform().up();
    for (float d : {0.5f, 3.0f, 17.0f, 250.0f})
        for (float sx : {-0.4f, 0.0f, 0.3f})
            for (float sy : {-0.2f, 0.0f, 0.45f}) {
                // Sideways offsets grow with d, so a perspective camera sees them at the same
                // angle at any depth. Some lie outside the view: at 47 degrees the half height is
                // about 0.43 * d, below the 0.45 used here, so the conversions must not clamp to
                // the screen.
                Vec3 world = p.position + fwd * d + right * (sx * d) + up * (sy * d);
                Vec3 screen = cam.worldToScreenPoint(world);
                EXPECT_NEAR(screen.z, d, 1e-3f * d);
                Vec3 back = cam.screenToWorldPoint(screen);
                // The allowance grows with the size of the coordinates, as float rounding does. At
                // d = 250 and a position about 14.5 from the origin it is roughly 0.027.
                expectNear(back, world, 1e-4f * (d + glm::length(p.position)) + 1e-4f);
                // The ray through that pixel passes through the point.
                Ray ray = cam.screenPointToRay(Vec2(screen));
                Vec3 toPoint = world - ray.origin;
                // This projects the point onto the ray, which gives a true distance only for a
                // unit direction. The nearest point on the ray then matches the world point only
                // if the ray passes through it.
                float along = glm::dot(toPoint, ray.direction);
                expectNear(ray.getPoint(along), world, 1e-3f * (d + 1.0f));
                EXPECT_NEAR(glm::length(ray.direction), 1.0f, 1e-5f);
            }
}

// The flipped rows reuse the poses of PerspectiveRolled and OrthographicTurned, so a failure in a
// flipped row alone points at the custom projection. Test names must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(Modes, CameraRoundTrip,
                         ::testing::Values(RoundTrip{"PerspectiveAtOrigin", false, {0, 0, 0}, {0, 0, 0}},
                                           RoundTrip{"PerspectiveTurned", false, {1.05f, 2.84f, -3.2f}, {35, 0, 0}},
                                           RoundTrip{"PerspectiveRolled", false, {-4, 7, 12}, {10, 200, 30}},
                                           RoundTrip{"OrthographicAtOrigin", true, {0, 0, 0}, {0, 0, 0}},
                                           RoundTrip{"OrthographicTurned", true, {1.5f, 1.5f, -10}, {-20, 45, 90}},
                                           RoundTrip{"FlippedPerspective", false, {-4, 7, 12}, {10, 200, 30}, true},
                                           RoundTrip{"FlippedOrthographic", true, {1.5f, 1.5f, -10}, {-20, 45, 90}, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CameraTest, ACustomProjectionDrivesTheConversionsUntilReset) {
    for (bool ortho : {false, true}) {
        Camera& cam = makeCamera();
        cam.orthographic = ortho;
        cam.transform().setPosition({2, 1, -8});
        const Vec3 world{3, 2.5f, 4};
        const Vec3 plain = cam.worldToScreenPoint(world);

        cam.setProjectionMatrix(cam.builtInProjection());   // the same matrix: the same answers
        expectNear(cam.worldToScreenPoint(world), plain);
        expectNear(cam.screenToWorldPoint(plain), world, 1e-3f);

        // It starts from the built-in matrix, not the current one, so the custom matrix set above
        // does not add to it.
        cam.setProjectionMatrix(cam.builtInProjection() * glm::scale(Mat4(1.0f), Vec3(1, -1, 1)));
        EXPECT_TRUE(cam.hasCustomProjection());
        EXPECT_EQ(cam.projectionMatrix(), cam.builtInProjection() * glm::scale(Mat4(1.0f), Vec3(1, -1, 1)));
        const Vec3 flipped = cam.worldToScreenPoint(world);
        expectNear(flipped, {plain.x, 1920 - plain.y, plain.z});   // upside down, same depth
        Ray ray = cam.screenPointToRay(Vec2(flipped));
        expectNear(ray.getPoint(glm::dot(world - ray.origin, ray.direction)), world, 1e-3f);

        cam.resetProjectionMatrix();
        expectNear(cam.worldToScreenPoint(world), plain);
        Object::destroy(cam.gameObject());
    }
}

TEST_F(CameraTest, OrthographicRaysAreParallelAndPerspectiveRaysFanOut) {
    Camera& cam = makeCamera();
    cam.transform().setPosition({0, 0, -10});
    Ray a = cam.screenPointToRay(Vec2{0, 0}), b = cam.screenPointToRay(Vec2{1080, 1920});
    // The rays through opposite corners must differ by more than about 8 degrees.
    EXPECT_LT(glm::dot(a.direction, b.direction), 0.99f);
    EXPECT_NEAR(a.origin.z, -10 + cam.nearClipPlane, 1e-4f);   // rays start on the near plane
    cam.orthographic = true;
    a = cam.screenPointToRay(Vec2{0, 0});
    b = cam.screenPointToRay(Vec2{1080, 1920});
    expectNear(a.direction, {0, 0, 1}, 1e-6f);
    expectNear(b.direction, {0, 0, 1}, 1e-6f);
    // Opposite corners are one full view height apart, and the size is half of that.
    EXPECT_NEAR(b.origin.y - a.origin.y, 2 * cam.orthographicSize, 1e-4f);
}

TEST_F(CameraTest, ProjectionMatrixAgreesWithScreenPointsAndClipsNearAndFar) {
    for (bool ortho : {false, true}) {
        SCOPED_TRACE(ortho ? "orthographic" : "perspective");
        Camera& cam = makeCamera();
        cam.orthographic = ortho;
        cam.nearClipPlane = 0.5f;
        cam.farClipPlane = 80.0f;
        cam.transform().setPosition({3, -2, 1});
        cam.transform().setEulerAngles({15, -30, 5});
        // Taken after the planes and the pose are set, since it is a copy that later changes to
        // the camera would not reach.
        Mat4 pv = cam.projectionMatrix() * cam.viewMatrix();
        // The z of a viewport point is a distance in world units, while x and y run from 0 to 1
        // and map to -1 to 1: 0.1 becomes -0.8 and 0.8 becomes 0.6. The first and last points lie
        // on the near and far planes.
        for (Vec3 vp : {Vec3{0.5f, 0.5f, 0.5f}, Vec3{0.1f, 0.8f, 7.0f}, Vec3{0.9f, 0.2f, 80.0f}}) {
            Vec3 world = cam.viewportToWorldPoint(vp);
            Vec4 clip = pv * Vec4(world, 1.0f);
            Vec3 ndc = Vec3(clip) / clip.w;
            EXPECT_NEAR(ndc.x, vp.x * 2 - 1, 1e-4f);
            EXPECT_NEAR(ndc.y, vp.y * 2 - 1, 1e-4f);
        }
        auto depthAt = [&](float d) {
            Vec4 clip = pv * Vec4(cam.viewportToWorldPoint({0.5f, 0.5f, d}), 1.0f);
            return clip.z / clip.w;
        };
        // Depth after the divide by w runs from -1 at the near plane to 1 at the far plane, in
        // both modes.
        EXPECT_NEAR(depthAt(0.5f), -1.0f, 1e-4f);
        EXPECT_NEAR(depthAt(80.0f), 1.0f, 1e-4f);
        Object::destroy(cam.gameObject());
        h->step();
    }
}

TEST_F(CameraTest, MainCameraIsFoundByTagThenByNameAndOnlyWhileEnabled) {
    EXPECT_EQ(Camera::main(), nullptr);
    Camera& byName = makeCamera("Main Camera");
    Camera& other = makeCamera("Side Camera");
    EXPECT_EQ(Camera::main(), &byName);
    Camera& byTag = makeCamera("Eye", "MainCamera");
    EXPECT_EQ(Camera::main(), &byTag);   // the tag wins over the name
    byTag.setEnabled(false);
    EXPECT_EQ(Camera::main(), &byName);
    byName.gameObject().setActive(false);
    // The side camera is still enabled, yet it does not stand in as the main one, because neither
    // its tag nor its name matches.
    EXPECT_EQ(Camera::main(), nullptr);
    EXPECT_EQ(Camera::allCameras(), std::vector<Camera*>{&other});
    // Enabled again, the tagged camera would win, so the null result below comes from its
    // destruction. The step lets that take effect before the lookup.
    byTag.setEnabled(true);
    Object::destroy(byTag.gameObject());
    h->step();
    EXPECT_EQ(Camera::main(), nullptr);
}

TEST_F(CameraTest, AllCamerasAreOrderedByDepth) {
    Camera& a = makeCamera("A");
    Camera& b = makeCamera("B");
    Camera& c = makeCamera("C");
    a.depth = 2;
    b.depth = -1;
    c.depth = 2;
    // Lower depth comes first. The cameras at depth 2 tie and are expected in the order they were
    // created, a before c.
    EXPECT_EQ(Camera::allCameras(), (std::vector<Camera*>{&b, &a, &c}));
}

}  // namespace
}  // namespace sextet
