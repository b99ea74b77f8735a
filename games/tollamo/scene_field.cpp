// The world of "Game_Tollamo": camera, the walled field and its bounds, the circle and splash
// templates, and the balls on offer.
#include <cmath>
#include <memory>
#include <string>

#include "engine/physics2d/physics2d.hpp"
#include "engine/camera/camera.hpp"
#include "engine/render/render.hpp"
#include "games/tollamo/ball.hpp"
#include "games/tollamo/circles_manager.hpp"
#include "games/tollamo/field_camera.hpp"
#include "games/tollamo/hit_circle.hpp"
#include "games/tollamo/look.hpp"
#include "games/tollamo/scene_parts.hpp"
#include "games/tollamo/splash_circle_effect.hpp"

namespace sextet::tollamo {
namespace {

// Balls keep their speed: no friction and a full bounce off walls and circles.
constexpr PhysicsMaterial2D kBouncy{0.0f, 1.0f};
constexpr int kOrderField = 0, kOrderRing = 8, kOrderRingGap = 9, kOrderCircle = 10, kOrderLabel = 11, kOrderBall = 20, kOrderSplash = 30;

// Returns the renderer so that a caller can keep it for later recolouring, as the circle and the
// ball do.
SpriteRenderer& disc(GameObject& go, float diameter, Color color, int order) {
    auto& s = go.addComponent<SpriteRenderer>();
    s.shape = SpriteShape::Circle;
    s.size = {diameter, diameter};
    s.color = color;
    s.sortingOrder = order;
    return s;
}

void buildCircle(GameObject& root) {
    auto& circle = root.addComponent<HitCircle>();
    // No halo: a faint one cost as much as the disc itself on a software rasteriser, for every
    // circle of the field.
    circle.sprite = &disc(root, look::kCircleDiameter, look::kCircleBase, kOrderCircle);
    auto& collider = root.addComponent<CircleCollider2D>();
    collider.radius = look::kCircleDiameter / 2;
    collider.sharedMaterial = kBouncy;

    GameObject& label = GameObject::create("Value", &root.transform());
    label.transform().setLocalPosition({0, 0, -0.01f});
    auto& text = label.addComponent<TextMesh>();
    text.characterSize = 0.5f;
    text.fontSize = 7;
    text.bold = true;
    text.sortingOrder = kOrderLabel;
    circle.valueText = &text;
    circle.normalTextColor = Color::white();
    circle.originalCharacterSize = 7;
    circle.labelDiameter = look::kCircleDiameter;
    circle.TapMeTutorialCharacterSize = 4;   // "Tap me" fits inside the circle
    circle.tutorialColor = look::kCircleTutorial;
    circle.baseSpriteColor = look::kCircleBase;
    circle.mid1Color = look::kCircleMid1;
    circle.mid2Color = look::kCircleMid2;
    circle.mid3Color = look::kCircleMid3;
    circle.DestructionEffect = breakSplashTemplate();
}

}  // namespace

// A gold ring with a band of the field's colour between it and the circle, so it stands out
// from every circle colour, the gold-ish ones too.
GameObject& buildKeyRing() {
    GameObject& ring = GameObject::create("KeyRing");
    disc(ring, look::kCircleDiameter, look::kGold, kOrderRing);
    GameObject& gap = GameObject::create("Gap", &ring.transform());
    disc(gap, look::kCircleDiameter * 0.86f, look::kField, kOrderRingGap);
    ring.setActive(false);
    return ring;
}

namespace {

// Shared by both splashes: each gets the pool component, a disc and the effect, and only a burst
// goes on to add the spark particles.
void buildSplash(GameObject& root, float diameter, Color color, bool burst) {
    root.addComponent<PoolMember>();
    disc(root, diameter, color, kOrderSplash);
    root.addComponent<SplashCircleEffect>();
    if (!burst) return;
    GameObject& sparks = GameObject::create("Sparks", &root.transform());
    auto& ps = sparks.addComponent<ParticleSystem>();
    // The sparks do not start by themselves, since a pooled splash is used again and each use
    // needs its own start.
    ps.playOnAwake = false;
    ps.burstCount = 18;
    ps.startSize = 0.14f;
    ps.startSpeed = 3.5f;
    ps.startLifetime = 0.45f;
    ps.startColor = look::kGold;
    ps.shape = ParticleShape::Circle;
    ps.shapeRadius = 0.3f;
    ps.sortingOrder = kOrderSplash + 1;
}

// Gives an empty object that serves only as a position; buildField stores its address in the
// spawner.
GameObject& marker(const std::string& name, Vec3 position) {
    GameObject& go = GameObject::create(name);
    go.transform().setPosition(position);
    return go;
}

}  // namespace

// A template pairs a name with the function that fills a fresh root object; nothing is built until
// it is instantiated.
Template hitCircleTemplate() { return {"Tollamo/HitCircle", buildCircle}; }

Template hitSplashTemplate() {
    // A tap's splash is a smaller, fainter disc without sparks; the one for a broken circle below
    // is 1.9 wide against 1.25 and passes true for the burst.
    return {"Tollamo/HitSplash", [](GameObject& root) { buildSplash(root, 1.25f, {1, 1, 1, 0.55f}, false); }};
}

Template breakSplashTemplate() {
    return {"Tollamo/BreakSplash", [](GameObject& root) { buildSplash(root, 1.9f, {1, 0.93f, 0.6f, 0.8f}, true); }};
}

void buildCamera() {
    GameObject& go = GameObject::create("Main Camera");
    go.setTag("MainCamera");
    go.transform().setPosition({0, 0, -10});
    auto& cam = go.addComponent<Camera>();
    cam.orthographic = true;
    cam.orthographicSize = look::kCameraHalfHeight;
    cam.backgroundColor = look::kField;   // the field itself (buildField)
    auto& fit = go.addComponent<FieldCamera>();
    fit.halfHeight = look::kCameraHalfHeight;
    fit.halfWidth = look::kCameraHalfWidth;
}

namespace {

constexpr float kEdge = 0.06f;          // the frame's width
constexpr float kOuterRadius = 0.36f;   // its outer corners' radius

// Back to front: the outside, the corners, the bars. Each piece reaches under the next one
// a little, so no smoothed quad edge shows as a seam where two pieces meet.
constexpr int kOrderOutside = kOrderField - 2, kOrderCorner = kOrderField - 1, kOrderBar = kOrderField;
constexpr float kTuck = 0.03f;

// A plain opaque rectangle of the world between two corners (sized later when not given).
GameObject& slab(GameObject& parent, const char* name, Color color, int order, Vec2 lo = {0, 0}, Vec2 hi = {0, 0}) {
    GameObject& go = GameObject::create(name, &parent.transform());
    go.transform().setPosition({(lo.x + hi.x) / 2, (lo.y + hi.y) / 2, 0.1f});
    auto& s = go.addComponent<SpriteRenderer>();
    s.size = {hi.x - lo.x, hi.y - lo.y};
    s.color = color;
    s.sortingOrder = order;
    return go;
}

// One rounded corner of the frame, drawn once into a small texture: the outside, the frame's
// arc and the field, as seen in the square of the outer radius at the field's top right.
std::shared_ptr<Texture> cornerTexture() {
    constexpr int kSize = 64;
    auto tex = Texture::create(kSize, kSize, look::kField);
    tex->wrap = TextureWrap::Clamp;
    const float inner = (kOuterRadius - kEdge) / kOuterRadius;
    const float soft = 1.5f / kSize;
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            // From the arc's centre, the square's lower-left corner, in outer radii.
            const float d = std::hypot((x + 0.5f) / kSize, (y + 0.5f) / kSize);
            const float out = Mathf::clamp01((d - 1 + soft) / (2 * soft));
            const float frame = Mathf::clamp01((d - inner + soft) / (2 * soft));
            tex->setPixel(x, y, Color32(lerp(lerp(look::kField, look::kFieldEdge, frame), look::kBackground, out)));
        }
    tex->apply();
    return tex;
}

}  // namespace

// The field is the camera's clear colour: what is drawn are the frame's thin bars, its four
// corners and the strips of background beside it (the gaps above and below it are widgets,
// FieldMargins), a small share of the screen, instead of two field-sized rounded shapes
// shaded over every pixel of the field each frame.
FieldMargins& buildField(CirclesManager& circles) {
    GameObject& field = GameObject::create("Field");
    const float l = look::kFieldLeft - kEdge, r = look::kFieldRight + kEdge;
    const float b = look::kFieldBottom - kEdge, t = look::kFieldTop + kEdge;
    const float k = kOuterRadius;
    auto& margins = field.addComponent<FieldMargins>();
    margins.frame = {l, b, r - l, t - b};
    margins.tuck = kEdge / 2;
    margins.left = &slab(field, "OutsideLeft", look::kBackground, kOrderOutside);
    margins.right = &slab(field, "OutsideRight", look::kBackground, kOrderOutside);
    slab(field, "EdgeLeft", look::kFieldEdge, kOrderBar, {l, b + k - kTuck}, {l + kEdge, t - k + kTuck});
    slab(field, "EdgeRight", look::kFieldEdge, kOrderBar, {r - kEdge, b + k - kTuck}, {r, t - k + kTuck});
    slab(field, "EdgeTop", look::kFieldEdge, kOrderBar, {l + k - kTuck, t - kEdge}, {r - k + kTuck, t});
    slab(field, "EdgeBottom", look::kFieldEdge, kOrderBar, {l + k - kTuck, b}, {r - k + kTuck, b + kEdge});
    const std::shared_ptr<Texture> corner = cornerTexture();
    const struct {
        const char* name;
        float x, y;
        bool flipX, flipY;
    } corners[] = {{"CornerTopRight", r - k / 2, t - k / 2, false, false},
                   {"CornerTopLeft", l + k / 2, t - k / 2, true, false},
                   {"CornerBottomRight", r - k / 2, b + k / 2, false, true},
                   {"CornerBottomLeft", l + k / 2, b + k / 2, true, true}};
    for (const auto& c : corners) {
        GameObject& go = GameObject::create(c.name, &field.transform());
        go.transform().setPosition({c.x, c.y, 0.1f});
        auto& s = go.addComponent<SpriteRenderer>();
        s.size = {k, k};
        s.texture = corner;
        s.flipX = c.flipX;
        s.flipY = c.flipY;
        s.sortingOrder = kOrderCorner;
    }

    GameObject& walls = GameObject::create("Walls");
    auto& loop = walls.addComponent<EdgeCollider2D>();
    loop.points = {{look::kFieldLeft, look::kFieldBottom}, {look::kFieldRight, look::kFieldBottom},
                   {look::kFieldRight, look::kFieldTop}, {look::kFieldLeft, look::kFieldTop},
                   {look::kFieldLeft, look::kFieldBottom}};
    loop.sharedMaterial = kBouncy;

    circles.leftBound = &marker("left_bound", {look::kFieldLeft, 0, 0});
    circles.rightBound = &marker("right_bound", {look::kFieldRight, 0, 0});
    circles.topBound = &marker("top_bound", {0, look::kFieldTop, 0});
    circles.bottomBound = &marker("bottom_bound", {0, look::kFieldBottom, 0});
    circles.hitCircleTemplate = hitCircleTemplate();
    return margins;
}

void buildBalls() {
    // Balls pass through one another and collide only with other layers such as the circles and
    // walls.
    Physics2D::setLayerCollision(look::kBallLayer, look::kBallLayer, false);
    GameObject& holder = GameObject::create("Balls");
    auto& container = holder.addComponent<BallsContainer>();
    const int n = static_cast<int>(look::kBalls.size());
    for (int i = 0; i < n; ++i) {
        const look::BallOffer& offer = look::kBalls[static_cast<size_t>(i)];
        GameObject& go = GameObject::create(std::string("Ball_") + offer.name, &holder.transform());
        go.layer = look::kBallLayer;
        // Spreads the balls evenly between points 0.8 inside each wall: i = 0 lands on left + 0.8
        // and i = n - 1 on right - 0.8. The float product is formed before the division, so no
        // fraction is lost. The table must hold at least two offers, as the step divides by n - 1.
        const float x = look::kFieldLeft + 0.8f + (look::kFieldRight - look::kFieldLeft - 1.6f) * i / (n - 1);
        go.transform().setPosition({x, look::kFieldBottom + 0.45f, 0});
        auto& body = go.addComponent<Rigidbody2D>();
        // Without gravity, and with the bouncy material, a ball's speed is not drained between
        // hits.
        body.setGravityScale(0);
        auto& collider = go.addComponent<CircleCollider2D>();
        collider.radius = look::kBallDiameter / 2;
        collider.sharedMaterial = kBouncy;
        // The picture is a child, so the drawn disc and its glow can be changed apart from the
        // body and collider on the parent.
        GameObject& picture = GameObject::create("Picture", &go.transform());
        auto& sprite = disc(picture, look::kBallDiameter, offer.color, kOrderBall);
        auto& glow = picture.addComponent<SpriteGlow>();
        glow.glowColor = {offer.color.r, offer.color.g, offer.color.b, 0.55f};
        glow.glowSize = 0.12f;
        auto& ball = go.addComponent<Ball>();
        ball.name = offer.name;
        // The index, the table row and the place in container.balls are all i; reordering the
        // table renumbers the balls, and with them the level entries.
        ball.ballIndex = i;
        ball.baseValue = offer.baseValue;
        ball.baseValueType = offer.baseValueType;
        ball.priceBaseValue = offer.priceBaseValue;
        ball.priceBaseValueType = offer.priceBaseValueType;
        ball.spriteRenderer = &sprite;
        container.balls.push_back(&ball);
    }
}

}  // namespace sextet::tollamo
