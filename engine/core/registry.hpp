#pragma once
// A dense list of members whose position is kept in the member itself, so adding and removing
// cost the same whatever the list's size. Removal swaps the last member into the gap, so the
// order is the order of adding only until something is removed.
//
// forEach() walks the live list; only if the list changes during the walk is it copied (once
// per walk, into a buffer that keeps its capacity), and the walk goes on over that copy:
// members added during a walk are not visited by it, members removed before their turn are
// skipped. A member must stay alive while a walk over a list it belongs to is under way
// (everything the scene owns is freed at the end of the frame, outside any walk).
#include <algorithm>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/core/prefetch.hpp"

namespace sextet {

// The member's place in one registry; one per registry the member can join.
class RegistrySlot {
public:
    RegistrySlot() = default;
    // A copied member is a new member: it is in no registry yet.
    RegistrySlot(const RegistrySlot&) {}
    RegistrySlot& operator=(const RegistrySlot&) { return *this; }

    bool registered() const { return index_ >= 0; }

private:
    template <class T> friend class Registry;
    std::int32_t index_ = -1;
};

template <class T> class Registry {
public:
    Registry() = default;
    Registry(const Registry&) = delete;
    Registry& operator=(const Registry&) = delete;

    // Joins the member; a member already in the list stays where it is.
    void add(T& item, RegistrySlot& slot) {
        if (slot.registered()) {
            assert(entries_[static_cast<std::size_t>(slot.index_)].slot == &slot);
            return;
        }
        preserveWalks();
        ++version_;
        slot.index_ = static_cast<std::int32_t>(entries_.size());
        entries_.push_back({&item, &slot});
    }

    // Leaves the list; a member that is not in it is ignored.
    void remove(RegistrySlot& slot) {
        if (!slot.registered()) return;
        auto i = static_cast<std::size_t>(slot.index_);
        assert(i < entries_.size() && entries_[i].slot == &slot);
        preserveWalks();
        ++version_;
        slot.index_ = -1;
        if (i + 1 != entries_.size()) {
            entries_[i] = entries_.back();
            entries_[i].slot->index_ = static_cast<std::int32_t>(i);
        }
        entries_.pop_back();
    }

    // Room for `more` members to come (negative: fewer), made now so that a member joining
    // later, inside a frame, finds it there: lists grow as members are made, not as they are
    // enabled or shown. Covers the copy a walk takes too.
    void expect(int more) {
        expected_ = std::max<std::ptrdiff_t>(0, expected_ + more);
        const auto want = static_cast<std::size_t>(expected_);
        if (entries_.capacity() < want) entries_.reserve(std::max(want, 2 * entries_.capacity()));
        if (copies_.empty()) {
            walks_.reserve(kWalkDepths);
            copies_.reserve(kWalkDepths);
            copies_.emplace_back();
        }
        if (copies_[0].capacity() < entries_.capacity()) copies_[0].reserve(entries_.capacity());
    }

    // Room for this many members, for a list never walked with forEach().
    void reserve(std::size_t n) { entries_.reserve(n); }

    void clear() {
        preserveWalks();
        ++version_;
        for (auto& e : entries_) e.slot->index_ = -1;
        entries_.clear();
    }

    std::size_t size() const { return entries_.size(); }
    std::size_t capacity() const { return entries_.capacity(); }   // as made room for by expect()
    bool empty() const { return entries_.empty(); }
    // Changes with every add and remove, so a view derived from the list knows when to rebuild.
    std::uint64_t version() const { return version_; }
    T& operator[](std::size_t i) const { return *entries_[i].item; }

    // Calls f(T&) for every member present when the walk began and still present at its turn.
    template <class F> void forEach(F&& f) {
        forEach(std::forward<F>(f), [](T&) {});
    }
    // The same, calling soon(T&) on the member kAhead places ahead of the walk (its own memory
    // was fetched further ahead still), so the walk can fetch what it will read through that
    // member before it gets there: in a large scene each member otherwise waits on memory.
    template <class F, class Soon> void forEach(F&& f, Soon&& soon) {
        const std::size_t depth = walks_.size();
        walks_.push_back(Walk{});
        if (copies_.size() <= depth) copies_.emplace_back();
        struct Pop {
            Registry& r;
            ~Pop() { r.walks_.pop_back(); }
        } pop{*this};
        const std::size_t count = entries_.size();
        for (std::size_t i = 0; i < count; ++i) {
            if (!walks_[depth].copied) {
                if (i + 2 * kAhead < count) prefetchBytes(entries_[i + 2 * kAhead].item, 2 * kCacheLine);
                if (i + kAhead < count) soon(*entries_[i + kAhead].item);
                f(*entries_[i].item);
                continue;
            }
            const Entry& e = copies_[depth][i];
            // Still a member, at any place: removed members have no index.
            if (e.slot->registered()) f(*e.item);
        }
    }

    // Every member, in list order (for checks and tests).
    std::vector<T*> items() const {
        std::vector<T*> out;
        out.reserve(entries_.size());
        for (auto& e : entries_) out.push_back(e.item);
        return out;
    }

private:
    static constexpr std::size_t kAhead = 4;
    static constexpr std::size_t kWalkDepths = 4;   // walks of one list inside each other
    struct Entry {
        T* item;
        RegistrySlot* slot;
    };
    struct Walk {
        bool copied = false;
    };

    // Before the first change during a walk, the walks still on the live list take a copy.
    void preserveWalks() {
        for (std::size_t d = 0; d < walks_.size(); ++d) {
            if (walks_[d].copied) continue;
            copies_[d].assign(entries_.begin(), entries_.end());
            walks_[d].copied = true;
        }
    }

    std::vector<Entry> entries_;
    std::ptrdiff_t expected_ = 0;
    std::uint64_t version_ = 0;
    std::vector<Walk> walks_;                  // walks under way, outermost first
    std::vector<std::vector<Entry>> copies_;   // per walk depth; capacity kept between walks
};

}  // namespace sextet
