#pragma once
// Checks for the short queries, which the world answers from its grid of small colliders
// (large ones from a tree of their own): each must agree with the same query made long
// enough to walk the pair trees, and with the exact shape tests run on every collider, and
// list every collider at most once. The grid suites share them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "tests/physics3d/exact_shapes.hpp"
#include "tests/physics3d/physics_fixture.hpp"

namespace sextet::test {

// A short query is at most this long (rays) or this wide (probes); the longer form of a
// check takes the pair trees.
inline constexpr float kShortRay = 2.0f;
inline constexpr float kTreeRay = 2.5f;
inline constexpr float kTreeProbeHalf = 3.5f;
// How far a collider may stand from a query's edge and still differ from the exact tests:
// the world keeps its own copy of each shape, computed a little differently.
inline constexpr float kGraze = 1e-4f;

struct Probe {
    bool sphere = false;
    Vec3 center{0, 0, 0};
    Vec3 half{0, 0, 0};   // a sphere's radius in x
    Quat rotation{1, 0, 0, 0};

    detail::Solid solid() const {
        detail::Solid s;
        s.sphere = sphere;
        s.center = center;
        s.axes = glm::mat3_cast(glm::normalize(rotation));
        s.half = sphere ? Vec3(half.x) : glm::abs(half);
        return s;
    }
    std::vector<Collider*> run(const QueryFilter& f) const {
        return sphere ? Physics::overlapSphere(center, half.x, f) : Physics::overlapBox(center, half, rotation, f);
    }
};

// A name with a number, such as "b12" (built up, as GCC 12 warns wrongly on "b" + string).
template <class N> std::string numbered(const char* prefix, N n) {
    std::string s = prefix;
    s += std::to_string(n);
    return s;
}

inline std::string describe(const Vec3& v) {
    return (testing::Message() << "(" << v.x << ", " << v.y << ", " << v.z << ")").GetString();
}

template <class T> bool hasRepeats(std::vector<T*> v) {
    std::sort(v.begin(), v.end());
    return std::adjacent_find(v.begin(), v.end()) != v.end();
}

inline std::vector<Collider*> collidersOf(const std::vector<RaycastHit>& hits) {
    std::vector<Collider*> out;
    for (const RaycastHit& h : hits) out.push_back(h.collider);
    return out;
}

// The colliders a test keeps track of (in play or not, never destroyed ones), checked
// against the world's answers.
class GridChecks {
public:
    explicit GridChecks(const std::vector<Collider*>& all) : all_(all) {}

    // raycast: the short ray says what the long one says within its length.
    void ray(const Vec3& origin, const Vec3& dir, float length, const QueryFilter& f) const {
        SCOPED_TRACE(testing::Message() << "raycast from " << describe(origin) << " along " << describe(dir) << " for " << length);
        RaycastHit got, far;
        const bool hit = Physics::raycast(origin, dir, length, got, f);
        const bool farHit = Physics::raycast(origin, dir, kTreeRay, far, f);
        hits_ += hit;
        ASSERT_EQ(hit, farHit && far.distance <= length) << (farHit ? far.collider->name() : "nothing");
        if (hit) {
            EXPECT_EQ(got.collider, far.collider) << got.collider->name() << " vs " << far.collider->name();
            EXPECT_EQ(got.distance, far.distance);
        }
        float nearest = 0;
        Collider* want = nearestExact(origin, dir, length, f, nearest);
        if (!hit) {
            EXPECT_TRUE(!want || grazes(*want, origin, dir, length)) << "missed " << want->name();
        } else if (!want) {
            EXPECT_TRUE(grazes(*got.collider, origin, dir, length)) << "hit " << got.collider->name();
        } else {
            EXPECT_TRUE(seenBy(*got.collider, f)) << got.collider->name();
            EXPECT_NEAR(got.distance, nearest, kGraze) << got.collider->name() << " vs " << want->name();
        }
    }

    // raycastAll: each collider once, the long ray's hits within the length in its order
    // (ties by slot both ways), and what the exact tests meet.
    void rayAll(const Vec3& origin, const Vec3& dir, float length, const QueryFilter& f) const {
        SCOPED_TRACE(testing::Message() << "raycastAll from " << describe(origin) << " along " << describe(dir) << " for " << length);
        const std::vector<RaycastHit> got = Physics::raycastAll(origin, dir, length, f);
        std::vector<RaycastHit> far = Physics::raycastAll(origin, dir, kTreeRay, f);
        std::erase_if(far, [&](const RaycastHit& h) { return h.distance > length; });
        EXPECT_FALSE(hasRepeats(collidersOf(got)));
        hits_ += got.size() > 1;
        ASSERT_EQ(collidersOf(got), collidersOf(far));
        for (std::size_t i = 0; i < got.size(); ++i) EXPECT_EQ(got[i].distance, far[i].distance);
        const Vec3 unit = glm::normalize(dir);
        std::vector<Collider*> want;
        for (Collider* c : all_)
            if (counts(*c, f) && meets(*c, origin, unit, length, 0.0f)) want.push_back(c);
        expectSameUpTo(collidersOf(got), want, [&](const Collider& c) { return grazes(c, origin, dir, length); });
    }

    // overlapSphere/overlapBox: each collider once, what the exact tests find, in the order
    // a probe large enough for the trees lists them (slot order, whichever index found them).
    void overlap(const Probe& p, const QueryFilter& f) const {
        SCOPED_TRACE(testing::Message() << (p.sphere ? "overlapSphere at " : "overlapBox at ") << describe(p.center) << " half "
                                        << describe(p.half));
        const std::vector<Collider*> got = p.run(f);
        EXPECT_FALSE(hasRepeats(got));
        hits_ += got.size() > 1;
        const detail::Solid probe = p.solid();
        std::vector<Collider*> want;
        for (Collider* c : all_)
            if (counts(*c, f) && detail::overlaps(probe, solidOf(*c))) want.push_back(c);
        expectSameUpTo(got, want, [&](const Collider& c) {
            return detail::overlaps(probe, solidOf(c, kGraze)) && !detail::overlaps(probe, solidOf(c, -kGraze));
        });
        std::vector<Collider*> inOrder = Physics::overlapBox(p.center, Vec3(kTreeProbeHalf), Quat(1, 0, 0, 0), f);
        std::erase_if(inOrder, [&](Collider* c) { return std::find(got.begin(), got.end(), c) == got.end(); });
        EXPECT_EQ(inOrder, got);
    }

    // How many rays hit, and how many raycastAll or overlaps met more than one collider: the
    // suites make sure their queries are not mostly empty.
    int hits() const { return hits_; }

private:
    // A collider sent to infinity is nowhere (the exact tests on it would read NaNs).
    static bool counts(const Collider& c, const QueryFilter& f) {
        const Vec3 at = c.bounds().center;
        return seenBy(c, f) && std::isfinite(at.x) && std::isfinite(at.y) && std::isfinite(at.z);
    }
    Collider* nearestExact(const Vec3& origin, const Vec3& dir, float length, const QueryFilter& f, float& at) const {
        const Vec3 unit = glm::normalize(dir);
        Collider* best = nullptr;
        for (Collider* c : all_) {
            float t;
            if (counts(*c, f) && meets(*c, origin, unit, length, 0.0f, &t) && (!best || t < at)) {
                best = c;
                at = t;
            }
        }
        return best;
    }
    static bool grazes(const Collider& c, const Vec3& origin, const Vec3& dir, float length) {
        const Vec3 unit = glm::normalize(dir);
        return meets(c, origin, unit, length + kGraze, kGraze) && !meets(c, origin, unit, length - kGraze, -kGraze);
    }
    // Both lists hold the same colliders, but for some at the very edge of the query.
    template <class Edge> static void expectSameUpTo(std::vector<Collider*> got, std::vector<Collider*> want, Edge edge) {
        std::sort(got.begin(), got.end());
        got.erase(std::unique(got.begin(), got.end()), got.end());
        std::sort(want.begin(), want.end());
        std::vector<Collider*> extra, missing;
        std::set_difference(got.begin(), got.end(), want.begin(), want.end(), std::back_inserter(extra));
        std::set_difference(want.begin(), want.end(), got.begin(), got.end(), std::back_inserter(missing));
        for (Collider* c : extra) EXPECT_TRUE(edge(*c)) << "found " << c->name() << ", which is not there";
        for (Collider* c : missing) EXPECT_TRUE(edge(*c)) << "missed " << c->name();
    }

    const std::vector<Collider*>& all_;
    mutable int hits_ = 0;
};

// A collider on an object of its own, without the journal's recorder (a crowd would fill it).
struct Shape {
    std::string name;
    Vec3 position{0, 0, 0};
    bool sphere = false;
    Vec3 size{1, 1, 1};   // a box's edges; a sphere's radius in x
    Vec3 euler{0, 0, 0};
    bool trigger = false;
    int layer = 0;
    bool body = false;
    Vec3 velocity{0, 0, 0};
};

inline Collider& spawn(const Shape& s) {
    GameObject& go = GameObject::create(s.name);
    go.layer = s.layer;
    go.transform().setPosition(s.position);
    go.transform().setEulerAngles(s.euler);
    Collider* c;
    if (s.sphere) {
        auto& sc = go.addComponent<SphereCollider>();
        sc.radius = s.size.x;
        c = &sc;
    } else {
        auto& bc = go.addComponent<BoxCollider>();
        bc.size = s.size;
        c = &bc;
    }
    c->isTrigger = s.trigger;
    if (s.body) go.addComponent<Rigidbody>().setVelocity(s.velocity);
    return *c;
}

// Random short queries over a field, a quarter of them pinned to cell borders (multiples of
// two units) where one collider sits in several cells.
class QueryDice {
public:
    QueryDice(unsigned seed, const Vec3& lo, const Vec3& hi) : rng_(seed), lo_(lo), hi_(hi) {}

    Vec3 point() {
        Vec3 p;
        for (int i = 0; i < 3; ++i) p[i] = std::uniform_real_distribution<float>(lo_[i], hi_[i])(rng_);
        if (chance(4))
            for (int i = 0; i < 3; ++i)
                if (chance(2)) p[i] = 2.0f * std::round(p[i] * 0.5f);
        return p;
    }
    Vec3 direction() {
        if (chance(4)) {   // along an axis, so it may run along a border
            Vec3 d{0, 0, 0};
            d[pick(3)] = chance(2) ? 1.0f : -1.0f;
            return d;
        }
        std::normal_distribution<float> n;
        Vec3 d{n(rng_), n(rng_), n(rng_)};
        return glm::length(d) > 1e-3f ? d : Vec3(0, 0, 1);
    }
    float length() { return chance(8) ? kShortRay : std::uniform_real_distribution<float>(0.05f, kShortRay)(rng_); }
    Probe probe() {
        Probe p;
        p.sphere = chance(2);
        p.center = point();
        std::uniform_real_distribution<float> half(0.02f, 0.9f), angle(-180, 180);
        p.half = p.sphere ? Vec3(half(rng_)) : Vec3(half(rng_) * 0.75f, half(rng_) * 0.75f, half(rng_) * 0.75f);
        if (!p.sphere && chance(2)) p.rotation = Quat(glm::radians(Vec3(angle(rng_), angle(rng_), angle(rng_))));
        return p;
    }
    // Everything, no triggers, or a few of the layers 0 to 3.
    QueryFilter filter() {
        QueryFilter f;
        if (chance(4)) f.hitTriggers = false;
        if (chance(4)) f.layerMask = static_cast<std::uint32_t>(pick(15) + 1);
        return f;
    }
    // Every other ray starts a unit or so from a collider and aims at it, and every other
    // probe sits near one, so that most queries meet something.
    struct Ray {
        Vec3 origin, dir;
        float length;
    };
    Ray ray(const std::vector<Collider*>& colliders) {
        Ray r{point(), direction(), length()};
        if (const Vec3* at = aimAt(colliders)) {
            r.origin = *at + offset(1.2f);
            r.dir = *at + offset(0.3f) - r.origin;
            if (glm::length(r.dir) < 1e-3f) r.dir = direction();
        }
        return r;
    }
    Probe probe(const std::vector<Collider*>& colliders) {
        Probe p = probe();
        if (const Vec3* at = aimAt(colliders)) p.center = *at + offset(1.0f);
        return p;
    }
    bool chance(int oneIn) { return pick(oneIn) == 0; }
    int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }
    std::mt19937& rng() { return rng_; }

private:
    Vec3 offset(float most) {
        std::uniform_real_distribution<float> off(-most, most);
        return {off(rng_), off(rng_), off(rng_)};
    }
    // Half the time the centre of a random collider in the field, if it is in the field.
    const Vec3* aimAt(const std::vector<Collider*>& colliders) {
        if (colliders.empty() || chance(2)) return nullptr;
        target_ = colliders[static_cast<std::size_t>(pick(static_cast<int>(colliders.size())))]->bounds().center;
        for (int i = 0; i < 3; ++i)
            if (!(target_[i] >= lo_[i] - 2 && target_[i] <= hi_[i] + 2)) return nullptr;
        return &target_;
    }

    Vec3 target_{0, 0, 0};
    std::mt19937 rng_;
    Vec3 lo_, hi_;
};

}  // namespace sextet::test
