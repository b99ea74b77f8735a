/*
 * Tracks a pool's copies in two parallel arrays, one of references and one of free flags, in a
 * State that the Pool owns and each copy's PoolMember points to weakly. Showing, hiding or
 * destroying a copy reaches State through that member, so the flags follow even when a copy hides
 * itself. get() scans the flags from firstFree, checks the object it finds, and builds a new one
 * only when none is free and the bound allows. Entries are not removed, which keeps each member's
 * index valid.
 */
#include "games/common/pool.hpp"

#include <algorithm>

#include "engine/core/gameobject.hpp"
#include "engine/core/transform.hpp"

namespace sextet {

struct Pool::State {
    Template pooled;
    bool initialised = false;
    int maxSize = kUnbounded;
    std::vector<Ref<GameObject>> copies;   // creation order
    std::vector<std::uint8_t> free;        // per copy: 1 while hidden and alive
    std::size_t firstFree = 0;             // no free copy before this index

    void setFree(int index, bool on) {
        const auto i = static_cast<std::size_t>(index);
        // A member's initial index of -1 becomes a huge unsigned value here and is ignored.
        if (i >= free.size()) return;
        free[i] = on ? 1 : 0;
        // Freeing a copy can only move firstFree down; get() moves it up again.
        if (on) firstFree = std::min(firstFree, i);
    }
};

Pool::Pool() : state_(std::make_shared<State>()) {}
Pool::Pool(const Template& pooled, int prewarm, int maxSize) : Pool() { init(pooled, prewarm, maxSize); }
Pool::Pool(Pool&&) noexcept = default;
Pool& Pool::operator=(Pool&&) noexcept = default;
Pool::~Pool() = default;

void Pool::init(const Template& pooled, int count, int maxSize) {
    if (state_->initialised || !pooled || count <= 0) return;
    state_->initialised = true;
    state_->pooled = pooled;
    state_->maxSize = std::max(1, maxSize);
    prewarm(count);
}

void Pool::prewarm(int count) {
    if (!state_->pooled) return;
    count = std::min(count, state_->maxSize);
    for (int n = size(); n < count; ++n) createCopy();
}

GameObject& Pool::createCopy() {
    State& s = *state_;
    GameObject& copy = instantiate(s.pooled);
    // Copies carry the usual "(Clone)" suffix, which games may read.
    copy.setName(s.pooled.name + "(Clone)");
    PoolMember& member = copy.addComponent<PoolMember>();
    member.pool_ = state_;
    member.index_ = static_cast<int>(s.copies.size());
    s.copies.emplace_back(copy);
    s.free.push_back(0);
    copy.setActive(false);
    s.setFree(member.index_, true);   // also when its components have not woken yet
    return copy;
}

GameObject* Pool::get() {
    State& s = *state_;
    for (std::size_t i = s.firstFree; i < s.free.size(); ++i) {
        if (!s.free[i]) continue;
        GameObject* copy = s.copies[i].get();
        if (copy && !copy->activeInHierarchy()) {
            // Points at the copy, not past it, since it stays free until shown: flags 0, 1, 1 give
            // index 1, and give it again until onEnable clears that flag.
            s.firstFree = i;
            return copy;
        }
        s.free[i] = 0;   // stale: shown or destroyed behind our back
    }
    s.firstFree = s.free.size();
    // size() counts living copies, so destroyed ones make room under the bound.
    if (!s.pooled || (s.maxSize != kUnbounded && size() >= s.maxSize)) return nullptr;
    return &createCopy();
}

GameObject* Pool::show(const Vec3& position, const Quat& rotation) {
    GameObject* copy = get();
    if (!copy) return nullptr;
    copy->transform().setPosition(position);
    copy->transform().setRotation(rotation);
    copy->setActive(true);
    return copy;
}

void Pool::release(GameObject& copy) {
    auto* member = copy.getComponent<PoolMember>();
    if (!member || !member->belongsTo(*state_)) return;
    copy.setActive(false);
    state_->setFree(member->index_, true);
}

bool Pool::initialised() const { return state_->initialised; }
const Template& Pool::pooled() const { return state_->pooled; }
int Pool::maxSize() const { return state_->maxSize; }
void Pool::setMaxSize(int maxSize) { state_->maxSize = std::max(1, maxSize); }

int Pool::size() const {
    return static_cast<int>(std::count_if(state_->copies.begin(), state_->copies.end(),
                                          [](const Ref<GameObject>& r) { return static_cast<bool>(r); }));
}

int Pool::available() const {
    int n = 0;
    for (std::size_t i = 0; i < state_->free.size(); ++i)
        if (state_->free[i] && state_->copies[i]) ++n;
    return n;
}

const std::vector<Ref<GameObject>>& Pool::objects() const { return state_->copies; }

bool PoolMember::belongsTo(const Pool::State& pool) const { return pool_.lock().get() == &pool; }

void PoolMember::mark(bool free) const {
    // A copy can outlive its pool; the lock then yields null and nothing is marked.
    if (auto pool = pool_.lock()) pool->setFree(index_, free);
}

void PoolMember::onEnable() { mark(false); }
void PoolMember::onDisable() { mark(true); }
// Hiding may have marked the copy free before it was destroyed, so the flag is cleared here.
void PoolMember::onDestroy() { mark(false); }

}  // namespace sextet
