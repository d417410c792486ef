#include "engine/background_work.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

namespace {

// Work runs in the order handed over, off the caller's thread; Finish waits for the piece still
// running as well as for those queued, and a stopped worker starts again for new work.
TEST(BackgroundWork, RunsInOrderAndFinishWaitsForAll) {
    std::vector<int> done;  // touched by the worker only until Finish returns
    std::atomic<bool> offThread{true};
    const std::thread::id caller = std::this_thread::get_id();
    for (int round = 0; round < 2; ++round) {
        done.clear();
        for (int i = 0; i < 5; ++i)
            RunInBackground([&done, &offThread, caller, i] {
                if (i == 0) std::this_thread::sleep_for(std::chrono::milliseconds(20));
                if (std::this_thread::get_id() == caller) offThread = false;
                done.push_back(i);
            });
        FinishBackgroundWork();
        EXPECT_EQ(done, (std::vector<int>{0, 1, 2, 3, 4})) << "round " << round;
        // Work handed over from the worker itself runs too, before Finish returns.
        RunInBackground([&done] { RunInBackground([&done] { done.push_back(5); }); });
        if (round == 0) StopBackgroundWork();
        else FinishBackgroundWork();
        EXPECT_EQ(done.back(), 5) << "round " << round;
    }
    EXPECT_TRUE(offThread);
    StopBackgroundWork();
}

}  // namespace
