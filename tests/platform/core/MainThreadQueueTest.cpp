// The main-thread queue: reports posted from any number of threads run once each, on the main thread, in
// the order each thread posted them, and only when the main thread drains.
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "platform/core/MainThreadQueue.h"

namespace kolibri::test {
namespace {

TEST(MainThreadQueue, ReportsFromManyThreadsRunOnceEachOnTheMainThreadInTheirOrder) {
    MainThreadQueue queue;
    constexpr int THREADS = 4, EACH = 500;
    std::vector<std::vector<int>> seen(THREADS);
    int offMain = 0;
    std::vector<std::thread> senders;
    for (int t = 0; t < THREADS; ++t)
        senders.emplace_back([&, t] {
            for (int i = 0; i < EACH; ++i)
                queue.Post([&, t, i] {
                    if (!queue.OnMainThread()) ++offMain;
                    seen[t].push_back(i);
                });
        });
    // Drained while the senders still post, as frames go on while SDKs call back.
    std::size_t ran = 0;
    while (ran < THREADS * EACH) ran += queue.Drain();
    for (std::thread& s : senders) s.join();
    ran += queue.Drain();
    EXPECT_EQ(ran, static_cast<std::size_t>(THREADS * EACH));
    EXPECT_EQ(offMain, 0);
    for (const std::vector<int>& order : seen) {
        ASSERT_EQ(order.size(), static_cast<std::size_t>(EACH));
        for (int i = 0; i < EACH; ++i) EXPECT_EQ(order[static_cast<std::size_t>(i)], i);
    }
}

TEST(MainThreadQueue, WhatATaskPostsWaitsForTheNextDrainAndNothingRunsBeforeADrain) {
    MainThreadQueue queue;
    std::vector<int> ran;
    queue.Post([&] {
        ran.push_back(1);
        queue.Post([&] { ran.push_back(2); });
    });
    EXPECT_TRUE(ran.empty());
    EXPECT_EQ(queue.Pending(), 1u);
    EXPECT_EQ(queue.Drain(), 1u);
    EXPECT_EQ(ran, std::vector<int>{1});
    EXPECT_EQ(queue.Drain(), 1u);
    EXPECT_EQ(ran, (std::vector<int>{1, 2}));
    EXPECT_EQ(queue.Drain(), 0u);
}

TEST(MainThreadQueue, OnlyItsOwnThreadIsTheMainThread) {
    MainThreadQueue queue;
    bool elsewhere = true;
    std::thread([&] { elsewhere = queue.OnMainThread(); }).join();
    EXPECT_TRUE(queue.OnMainThread());
    EXPECT_FALSE(elsewhere);
}

}  // namespace
}  // namespace kolibri::test
