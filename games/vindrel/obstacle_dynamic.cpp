/*
 * Moves the parts of an obstacle variant between their built pose and a target pose, and works out
 * the space those moves need. The first onEnable records each part's pose and then measures its
 * sweeps; later ones only put the parts back. lateUpdate then eases position, rotation and scale,
 * each with its own direction and wait. sweepReaches answers from the stored sweeps, so it gives
 * the same result wherever the parts are in their cycle.
 */
#include "games/vindrel/obstacle_dynamic.hpp"

#include <algorithm>

#include "engine/core/time.hpp"
#include "engine/math/pacing.hpp"
#include "engine/physics3d/physics3d.hpp"
#include "games/vindrel/rules/player.hpp"

namespace sextet::vindrel {

namespace {
// An eased step covers only a fraction of the gap left, so a pose nears its end without quite
// landing on it; this close counts as arrived. The same number serves local units for position and
// scale, and degrees for rotation.
constexpr float kPoseReached = 0.2f;

// The frame time is scaled already: slow motion slows the parts once.
float stepFraction(float lerpSpeed) { return Time::deltaTime() * easeFractionDynamic(lerpSpeed); }

Vec3 wrapAngles(const Vec3& a) {
    auto w = [](float v) { return Mathf::repeat(v, 360.0f); };
    return {w(a.x), w(a.y), w(a.z)};
}

// The larger of each axis's gap, angles compared the short way round.
float angleGap(const Vec3& a, const Vec3& b) {
    // Angles 350 and 10 are 20 apart here, not 340.
    return std::max({std::abs(Mathf::deltaAngle(a.x, b.x)), std::abs(Mathf::deltaAngle(a.y, b.y)),
                     std::abs(Mathf::deltaAngle(a.z, b.z))});
}

// rate holds the time at which the pose may move again, not a speed.
bool waiting(const DynamicPose& p) { return p.rate > Time::time(); }

// Reverses the pose and rests it: turned back at time 30 with a Delay of 12, it stands still until
// 42.
void turnBack(DynamicPose& p) {
    p.isForward = !p.isForward;
    p.rate = Time::time() + p.Delay;
}
}  // namespace

void PositionDynamic::Init(sextet::Transform& t) {
    m_Transform = &t;
    // The pose at this moment becomes the home end of the travel, so Init must run before anything
    // moves the part.
    defaultPosition = CurrentPosition = t.localPosition();
}

void PositionDynamic::OnUpdate() {
    if (!Enable || !m_Transform || waiting(*this)) return;
    // CurrentPosition is the end being headed for, not where the part stands.
    CurrentPosition = isForward ? To : defaultPosition;
    const Vec3 p = lerp(m_Transform->localPosition(), CurrentPosition, stepFraction(Lerp));
    m_Transform->setLocalPosition(p);
    if (sextet::distance(p, CurrentPosition) < kPoseReached) turnBack(*this);
}

void ScaleDynamic::Init(sextet::Transform& t) {
    m_Transform = &t;
    // Here defaultPosition and CurrentPosition hold scales, as they hold Euler angles in
    // RotationDynamic.
    defaultPosition = CurrentPosition = t.localScale();
}

void ScaleDynamic::OnUpdate() {
    if (!Enable || !m_Transform || waiting(*this)) return;
    CurrentPosition = isForward ? To : defaultPosition;
    const Vec3 s = lerp(m_Transform->localScale(), CurrentPosition, stepFraction(Lerp));
    m_Transform->setLocalScale(s);
    if (sextet::distance(s, CurrentPosition) < kPoseReached) turnBack(*this);
}

void RotationDynamic::Init(sextet::Transform& t) {
    m_Transform = &t;
    defaultPosition = CurrentPosition = t.localEulerAngles();
}

void RotationDynamic::OnUpdate() {
    if (!Enable || !m_Transform) return;
    // A part that turns on has no ends: To gives the turn about each axis, and Delay, isForward
    // and the arrival check play no role. Multiplying on the right turns it about its own axes.
    if (AutoRotate) {
        // To x Lerp degrees a frame at 60 fps, slowed with the time scale.
        m_Transform->setLocalRotation(m_Transform->localRotation() * euler(To * stepOver(Lerp, Time::deltaTime())));
        return;
    }
    if (Delay > 0 && waiting(*this)) return;
    CurrentPosition = isForward ? To : defaultPosition;
    const Quat q = slerp(m_Transform->localRotation(), euler(CurrentPosition), stepFraction(Lerp));
    m_Transform->setLocalRotation(q);
    // Both sides are read as angles from 0 to 360, since the Euler angles taken back from a
    // quaternion may differ from To by whole turns.
    if (angleGap(wrapAngles(eulerAngles(q)), wrapAngles(CurrentPosition)) < kPoseReached) turnBack(*this);
}

void ObstacleDynamic::onEnable() {
    for (DynamicInfo& info : Objects) {
        if (!info.Transform) continue;
        Transform& t = info.Transform->transform();
        if (initialised_) {
            // A pooled holder shown again starts its parts from the poses they were built
            // with, not from wherever the last showing left them.
            t.setLocalPosition(info.Position.defaultPosition);
            t.setLocalEulerAngles(info.Rotation.defaultPosition);
            t.setLocalScale(info.Scale.defaultPosition);
            for (DynamicPose* p : {static_cast<DynamicPose*>(&info.Position),
                                      static_cast<DynamicPose*>(&info.Rotation),
                                      static_cast<DynamicPose*>(&info.Scale)}) {
                // Clears the direction and any wait left from the last showing, which would
                // otherwise hold the part still or send it the wrong way first.
                p->isForward = true;
                p->rate = 0;
            }
            continue;
        }
        info.Position.Init(t);
        info.Rotation.Init(t);
        info.Scale.Init(t);
    }
    // Comes after every Init, because measuring moves parts and puts them back from the recorded
    // default poses.
    if (!initialised_) measureSweeps();
    initialised_ = true;
}

namespace {
// Grows `box` (empty while `first`) round a collider as it stands, in the space of `frame`.
void addBounds(PartSweep& box, bool& first, const Transform& frame, const BoxCollider& c) {
    const Bounds b = c.bounds();
    // Each bit of corner picks min or max on one axis: corner 5, binary 101, is max x, min y, max
    // z. All eight are needed because frame may be turned against the world axes, and then two
    // opposite corners no longer bound the box.
    for (int corner = 0; corner < 8; ++corner) {
        const Vec3 w{corner & 1 ? b.max().x : b.min().x, corner & 2 ? b.max().y : b.min().y,
                     corner & 4 ? b.max().z : b.min().z};
        const Vec3 p = frame.inverseTransformPoint(w);
        // The first corner replaces whatever the box started with, so its initial values never
        // count as part of the bounds.
        box.min = first ? p : glm::min(box.min, p);
        box.max = first ? p : glm::max(box.max, p);
        first = false;
    }
}

PartSweep boundsIn(const Transform& frame, const std::vector<BoxCollider*>& colliders) {
    PartSweep out;
    bool first = true;
    for (const BoxCollider* c : colliders) addBounds(out, first, frame, *c);
    return out;
}

// The smallest box round both, which also covers a straight slide between them: x from -1 to 0
// joined with 2 to 3 gives -1 to 3.
PartSweep joined(PartSweep a, const PartSweep& b) {
    a.min = glm::min(a.min, b.min);
    a.max = glm::max(a.max, b.max);
    return a;
}

// The round a part turning about `pivot` sweeps: as far out as the farthest corner of any
// of its colliders.
PartSweep turning(const Transform& frame, const std::vector<BoxCollider*>& colliders, const Vec3& pivot) {
    PartSweep turn = boundsIn(frame, colliders);
    turn.turns = true;
    turn.pivot = {pivot.x, pivot.y};
    // Taken collider by collider because the joined box can have a corner where no part is. With
    // the pivot at 0, boxes reaching (4, 1) and (1, 4) need a radius of about 4.1, while the
    // joined corner (4, 4) would give 5.7.
    for (const BoxCollider* c : colliders) {
        PartSweep own;
        bool first = true;
        addBounds(own, first, frame, *c);
        for (float x : {own.min.x, own.max.x})
            for (float y : {own.min.y, own.max.y})
                turn.radius = std::max(turn.radius, glm::length(Vec2(x, y) - turn.pivot));
    }
    return turn;
}
}  // namespace

// Measured once, with every part in its starting pose: a part that slides or grows needs the
// box from one end of its travel to the other, a part that turns the round it turns in.
void ObstacleDynamic::measureSweeps() {
    sweeps_.clear();
    const Transform& frame = transform();
    for (DynamicInfo& info : Objects) {
        if (!info.Transform) continue;
        Transform& t = info.Transform->transform();
        std::vector<BoxCollider*>& colliders = colliders_;
        colliders.clear();
        info.Transform->forEachComponentInChildren<BoxCollider>([&](BoxCollider& c) { colliders.push_back(&c); }, true);
        if (colliders.empty()) continue;
        const PartSweep rest = boundsIn(frame, colliders);
        // Each enabled motion adds a sweep of its own, so one part can have up to three. The
        // turning one is taken first, while the part still stands at rest.
        if (info.Rotation.Enable) sweeps_.push_back(turning(frame, colliders, frame.inverseTransformPoint(t.position())));
        if (info.Position.Enable) {
            t.setLocalPosition(info.Position.To);
            sweeps_.push_back(joined(rest, boundsIn(frame, colliders)));
            // Back to rest, so the scale measured next, and the first real movement, start from
            // the built pose.
            t.setLocalPosition(info.Position.defaultPosition);
        }
        if (info.Scale.Enable) {
            t.setLocalScale(info.Scale.To);
            sweeps_.push_back(joined(rest, boundsIn(frame, colliders)));
            t.setLocalScale(info.Scale.defaultPosition);
        }
    }
}

bool ObstacleDynamic::sweepReaches(const Vec3& center, const Vec3& half) const {
    // The sweeps are kept in this object's space, so they stay valid while the holder travels down
    // the tunnel.
    const Vec3 local = transform().inverseTransformPoint(center);
    for (const PartSweep& s : sweeps_)
        if (vindrel::sweepReaches(s, local, half)) return true;
    return false;
}

void ObstacleDynamic::lateUpdate() {
    for (DynamicInfo& info : Objects) {
        if (!info.Transform) continue;
        info.Position.OnUpdate();
        info.Rotation.OnUpdate();
        info.Scale.OnUpdate();
    }
}

void ObstacleDynamic::GetTo() {
    // An index outside Objects is ignored. Otherwise all three To values are overwritten, whether
    // or not their motion is enabled.
    if (IndexToTake < 0 || IndexToTake >= static_cast<int>(Objects.size())) return;
    DynamicInfo& info = Objects[static_cast<std::size_t>(IndexToTake)];
    if (!info.Transform) return;
    Transform& t = info.Transform->transform();
    info.Position.To = t.localPosition();
    info.Rotation.To = t.localEulerAngles();
    info.Scale.To = t.localScale();
}

}  // namespace sextet::vindrel
