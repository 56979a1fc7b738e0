#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/core/engine.h"
#include "support/test_engine.h"

using engine::Quat;
using engine::SceneObject;
using engine::Vec3;

namespace {

// Street
//   Block
//     Piece
//   Other
// Elsewhere
//   Corner
struct Town {
    SceneObject *street, *block, *piece, *other, *elsewhere, *corner;
};

struct StampCase {
    const char* what;
    std::function<void(engine::Scene&, Town&)> change;
    // The answers expected true after the change, in the order of `answers` below.
    std::string expected;
};

// Each answer a consumer can ask, by a short name.
std::string answers(const Town& t, std::uint64_t mark) {
    std::string out;
    auto say = [&](bool yes, const char* name) {
        if (!yes) return;
        if (!out.empty()) out += " ";
        out += name;
    };
    say(t.piece->changed_since(mark), "piece");
    say(t.piece->chain_changed_since(mark), "piece-chain");
    say(t.other->chain_changed_since(mark), "other-chain");
    say(t.block->subtree_changed_since(mark), "block-tree");
    say(t.street->subtree_changed_since(mark), "street-tree");
    say(t.corner->chain_changed_since(mark), "corner-chain");
    say(t.elsewhere->subtree_changed_since(mark), "elsewhere-tree");
    return out;
}

}  // namespace

// A consumer that looked, then asks after one change: it hears of the change wherever the change
// reaches (the object, what is below a moved parent, every parent's subtree) and nowhere else.
TEST(ChangeStamps, AChangeIsSeenOnItsObjectItsChainAndItsParentsSubtreesOnly) {
    const StampCase cases[] = {
        {"nothing", [](engine::Scene&, Town&) {}, ""},
        {"the piece moved",
         [](engine::Scene&, Town& t) {
             t.piece->set_local_position({1, 0, 0});
         },
         "piece piece-chain block-tree street-tree"},
        {"the piece placed in world space",
         [](engine::Scene&, Town& t) {
             t.piece->set_position({5, 5, 5});
         },
         "piece piece-chain block-tree street-tree"},
        {"its block turned",
         [](engine::Scene&, Town& t) { t.block->set_local_rotation(Quat::euler(0, 90, 0)); },
         "piece-chain block-tree street-tree"},
        {"the street scaled",
         [](engine::Scene&, Town& t) {
             t.street->set_local_scale({2, 2, 2});
         },
         "piece-chain other-chain street-tree"},
        {"the other one moved, twice",
         [](engine::Scene&, Town& t) {
             t.other->set_local_position({0, 1, 0});
             t.other->set_local_position({0, 2, 0});
         },
         "other-chain street-tree"},
        // The second write's walk up stops at the street, already stamped by the first.
        {"two branches in one look",
         [](engine::Scene&, Town& t) {
             t.other->set_local_position({0, 1, 0});
             t.piece->set_local_rotation(Quat::euler(0, 0, 10));
         },
         "piece piece-chain other-chain block-tree street-tree"},
        {"the piece moved to the corner, keeping its world pose",
         [](engine::Scene&, Town& t) { t.piece->set_parent(t.corner); },
         "piece piece-chain block-tree street-tree elsewhere-tree"},
        // Already stamped now when it reaches its new parent: that parent must still hear of it.
        {"the piece moved, then given to the corner as it stands",
         [](engine::Scene&, Town& t) {
             t.piece->set_local_position({3, 0, 0});
             t.piece->set_parent(t.corner, false);
         },
         "piece piece-chain block-tree street-tree elsewhere-tree"},
        {"a new object under the corner",
         [](engine::Scene& s, Town& t) { s.create("Bench", t.corner); }, "elsewhere-tree"},
        {"the piece destroyed",
         [](engine::Scene& s, Town& t) {
             s.destroy(*t.piece);
             t.piece = t.block;  // so the questions about the piece ask about its old block
         },
         "block-tree street-tree"},
        {"a collider's shape on the corner changed",
         [](engine::Scene&, Town& t) { t.corner->stamp_change(); }, "corner-chain elsewhere-tree"},
    };
    for (const StampCase& c : cases) {
        testing_support::TestEngine e;
        Town t{};
        e.start([&](engine::Scene& s) {
            t.street = &s.create("Street");
            t.block = &s.create("Block", t.street);
            t.piece = &s.create("Piece", t.block);
            t.other = &s.create("Other", t.street);
            t.elsewhere = &s.create("Elsewhere");
            t.corner = &s.create("Corner", t.elsewhere);
        });
        e.frames(1);
        auto& scene = e->scene();
        const std::uint64_t mark = scene.mark_changes_seen();
        EXPECT_EQ(answers(t, mark), "") << c.what << ": before the change";
        c.change(scene, t);
        e.frames(1);  // a destroy takes effect at the end of the frame
        EXPECT_EQ(answers(t, mark), c.expected) << c.what;
        // A later look starts afresh.
        EXPECT_EQ(answers(t, scene.mark_changes_seen()), "") << c.what << ": the next look";
    }
}

// A consumer that never looked (mark 0) finds everything changed.
TEST(ChangeStamps, EverythingIsNewToAConsumerThatNeverLooked) {
    testing_support::TestEngine e;
    SceneObject *root = nullptr, *leaf = nullptr;
    e.start([&](engine::Scene& s) {
        root = &s.create("Root");
        leaf = &s.create("Leaf", root);
    });
    EXPECT_TRUE(leaf->changed_since(0));
    EXPECT_TRUE(leaf->chain_changed_since(0));
    EXPECT_TRUE(root->subtree_changed_since(0));
}
