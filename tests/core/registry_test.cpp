#include "engine/core/registry.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

using namespace sextet;

namespace {

struct Member {
    int id = 0;
    RegistrySlot slot;
};

struct Fixture {
    Registry<Member> reg;
    Member m[6];
    Fixture() {
        for (int i = 0; i < 6; ++i) m[i].id = i;
    }
    void addAll(int n) {
        for (int i = 0; i < n; ++i) reg.add(m[i], m[i].slot);
    }
    std::string ids() const {
        std::string s;
        for (auto* p : reg.items()) s += std::to_string(p->id);
        return s;
    }
};

TEST(Registry, SwapRemoveKeepsEverySlotPointingAtItsMember) {
    Fixture f;
    f.addAll(5);
    f.reg.remove(f.m[1].slot);   // 4 moves into the gap
    EXPECT_EQ(f.ids(), "0423");
    f.reg.remove(f.m[3].slot);   // the last one: nothing moves
    EXPECT_EQ(f.ids(), "042");
    f.reg.remove(f.m[0].slot);
    EXPECT_EQ(f.ids(), "24");
    // Removing what is no longer a member, or adding a member twice, changes nothing.
    f.reg.remove(f.m[0].slot);
    f.reg.add(f.m[2], f.m[2].slot);
    EXPECT_EQ(f.ids(), "24");
    EXPECT_FALSE(f.m[0].slot.registered());
    EXPECT_TRUE(f.m[4].slot.registered());
    // Every remaining slot still finds its member: remove them in any order.
    f.reg.remove(f.m[2].slot);
    f.reg.remove(f.m[4].slot);
    EXPECT_TRUE(f.reg.empty());
}

TEST(Registry, CopiedMemberStartsOutsideEveryList) {
    Fixture f;
    f.addAll(1);
    Member copy = f.m[0];
    EXPECT_FALSE(copy.slot.registered());
    f.reg.add(copy, copy.slot);
    EXPECT_EQ(f.reg.size(), 2u);
}

struct WalkCase {
    const char* name;
    // Runs when the walk reaches member `at`; may change the registry.
    int at;
    std::function<void(Fixture&)> change;
    const char* visited;   // ids visited by the walk, in order
    const char* after;     // members afterwards
};

TEST(Registry, ChangesDuringAWalk) {
    const WalkCase cases[] = {
        {"no change", 0, [](Fixture&) {}, "0123", "0123"},
        {"remove a later member", 1, [](Fixture& f) { f.reg.remove(f.m[3].slot); }, "012", "012"},
        {"remove the current member", 1, [](Fixture& f) { f.reg.remove(f.m[1].slot); }, "0123", "032"},
        {"remove an earlier member", 2, [](Fixture& f) { f.reg.remove(f.m[0].slot); }, "0123", "312"},
        {"add a member: not visited", 0, [](Fixture& f) { f.reg.add(f.m[4], f.m[4].slot); }, "0123", "01234"},
        {"remove then add back", 0,
         [](Fixture& f) {
             f.reg.remove(f.m[2].slot);
             f.reg.add(f.m[2], f.m[2].slot);
         },
         "0123", "0132"},
        {"clear", 1, [](Fixture& f) { f.reg.clear(); }, "01", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Fixture f;
        f.addAll(4);
        std::string visited;
        f.reg.forEach([&](Member& m) {
            visited += std::to_string(m.id);
            if (m.id == c.at) c.change(f);
        });
        EXPECT_EQ(visited, c.visited);
        EXPECT_EQ(f.ids(), c.after);
    }
}

TEST(Registry, NestedWalksEachKeepTheirOwnView) {
    Fixture f;
    f.addAll(4);
    std::string outer, inner;
    f.reg.forEach([&](Member& m) {
        outer += std::to_string(m.id);
        if (m.id != 0) return;
        f.reg.forEach([&](Member& n) {
            inner += std::to_string(n.id);
            if (n.id == 1) f.reg.remove(f.m[2].slot);
        });
        f.reg.remove(f.m[3].slot);   // a second change: the outer walk already holds a copy
    });
    EXPECT_EQ(inner, "013");
    EXPECT_EQ(outer, "01");
    EXPECT_EQ(f.ids(), "01");
    // A later walk sees the live list again.
    std::string again;
    f.reg.forEach([&](Member& m) { again += std::to_string(m.id); });
    EXPECT_EQ(again, "01");
}

}  // namespace
