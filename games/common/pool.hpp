#pragma once
// Hidden copies of one template, shown again instead of built anew. A copy is free while it
// is hidden: whoever hides it (release(), or the copy itself going inactive) returns it to the
// pool, and get() hands out the first free copy in creation order. get() and a show or hide
// cost nothing in proportion to the pool's size beyond a scan of one byte per copy.
#include <limits>
#include <memory>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/object.hpp"
#include "engine/core/resources.hpp"

namespace sextet {

class Pool {
public:
    static constexpr int kUnbounded = std::numeric_limits<int>::max();

    Pool();
    // init() in one step.
    Pool(const Template& pooled, int prewarm, int maxSize = kUnbounded);
    Pool(Pool&&) noexcept;
    Pool& operator=(Pool&&) noexcept;
    ~Pool();

    // Sets the template and builds `prewarm` hidden copies; ignored once initialised, without
    // a template, or for prewarm <= 0. At most `maxSize` copies will ever exist.
    void init(const Template& pooled, int prewarm, int maxSize = kUnbounded);
    // Builds hidden copies until the pool holds `count` (never beyond its bound).
    void prewarm(int count);
    // The first free copy, still hidden; a new one when none is free and the bound allows;
    // else null. Calling it again before showing the copy returns the same copy.
    GameObject* get();
    // get(), placed and shown; null when the pool is exhausted.
    GameObject* show(const Vec3& position, const Quat& rotation);
    // Hides a copy, which makes it free again (a copy of another pool is ignored).
    void release(GameObject& copy);

    bool initialised() const;
    const Template& pooled() const;
    int maxSize() const;
    void setMaxSize(int maxSize);
    int size() const;        // copies alive
    int available() const;   // copies alive and free
    // Every copy ever built, in creation order (destroyed ones read as null).
    const std::vector<Ref<GameObject>>& objects() const;

    struct State;

private:
    GameObject& createCopy();
    std::shared_ptr<State> state_;
};

// Put on every pooled copy: reports shows and hides back to its pool.
class PoolMember final : public Component {
public:
    bool belongsTo(const Pool::State& pool) const;

protected:
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

private:
    friend class Pool;
    void mark(bool free) const;
    std::weak_ptr<Pool::State> pool_;
    int index_ = -1;
};

}  // namespace sextet
