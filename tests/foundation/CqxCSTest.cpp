/*
 * Checks that CqxCS is a lock its holder can take repeatedly, and that a timeout does not limit
 * the wait for it.
 */
#include "qx/kfe/osdep/CqxCS.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace {

TEST(CqxCSTest, LockAnswersTrueAtOnceWhenFreeAndMayBeTakenAgainByItsHolder) {
    Tekwell::CqxCS lock;
    for (const std::uint32_t timeout : {0u, 1u, 0xFFFFFFFFu}) {
        SCOPED_TRACE(timeout);
        EXPECT_TRUE(lock.Lock(timeout));
        EXPECT_TRUE(lock.Lock(timeout));
        lock.Unlock();
        lock.Unlock();
    }
}

// Another thread waits for the lock however short its timeout, and gets it only once the
// holder has unlocked as often as it locked.
TEST(CqxCSTest, LockWaitsForTheHolderWhateverTheTimeout) {
    Tekwell::CqxCS lock;
    Tekwell::CqxSyncObject& object = lock;
    ASSERT_TRUE(object.Lock());
    // Locked twice, so that the first Unlock below must not yet let the waiter in.
    ASSERT_TRUE(object.Lock());

    std::atomic<bool> acquired{false};
    std::atomic<bool> answer{false};
    std::thread waiter([&] {
        // A timeout of 0 still waits and finally answers true, rather than giving up at once.
        answer = object.Lock(0);
        acquired = true;
        object.Unlock();
    });

    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_FALSE(acquired);
    object.Unlock();
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_FALSE(acquired);
    object.Unlock();
    // After the join both flags have their final values, so no further pause is needed.
    waiter.join();
    EXPECT_TRUE(acquired);
    EXPECT_TRUE(answer);
}

TEST(CqxCSTest, SetFlagAnswersWhatItStores) {
    Tekwell::CqxCS lock;
    EXPECT_TRUE(lock.SetFlag(true));
    EXPECT_FALSE(lock.SetFlag(false));
}

} // namespace
