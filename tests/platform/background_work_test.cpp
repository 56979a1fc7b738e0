// Work handed off the frame: where there are no threads (the web page) it waits for
// run_queued, which gives every waiting piece one turn, so long work runs a slice per frame.
#include "platform/core/background_work.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using engine::BackgroundWork;

// A piece of work done after `slices` turns, noting each turn.
auto Sliced(std::vector<std::string>& turns, std::string name, int slices) {
    return [&turns, name, slices, taken = 0]() mutable {
        turns.push_back(name + std::to_string(++taken));
        return taken == slices;
    };
}

TEST(BackgroundWork, WithoutThreadsEachQueuedPieceGetsOneSliceATurn) {
    BackgroundWork work(false);
    std::vector<std::string> turns;
    work.run_in_slices(Sliced(turns, "long", 3));
    work.run([&turns] { turns.push_back("plain"); });
    EXPECT_TRUE(turns.empty()) << "nothing runs before its turn";
    EXPECT_EQ(work.outstanding(), 2);

    EXPECT_TRUE(work.run_queued());
    EXPECT_EQ(turns, (std::vector<std::string>{"long1", "plain"}));
    EXPECT_EQ(work.outstanding(), 1) << "the plain piece is done, the long one is not";

    EXPECT_TRUE(work.run_queued());
    EXPECT_EQ(turns.back(), "long2");
    EXPECT_TRUE(work.run_queued());
    EXPECT_EQ(turns.back(), "long3");
    EXPECT_EQ(work.outstanding(), 0);
    EXPECT_FALSE(work.run_queued());
    EXPECT_EQ(turns.size(), 4u);
}

TEST(BackgroundWork, WaitingForIdleRunsEverySliceWithOrWithoutThreads) {
    for (const bool threads : {false, true}) {
        SCOPED_TRACE(threads ? "threads" : "no threads");
        BackgroundWork work(threads);
        std::vector<std::string> turns;
        work.run_in_slices(Sliced(turns, "long", 4));
        work.wait_idle();
        EXPECT_EQ(work.outstanding(), 0);
        EXPECT_EQ(turns, (std::vector<std::string>{"long1", "long2", "long3", "long4"}));
    }
}

}  // namespace
