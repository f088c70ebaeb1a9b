/*
 * Steps an operation through its refusals: NextRound judges the finished round and opens the next,
 * and a Refusing object brackets the operation in between.
 */
#include "support/RefusalLoop.h"

namespace qx::test {

bool RefusalLoop::NextRound() {
    if (round_ != 0) {
        if (!ran_) {
            ADD_FAILURE() << *this << ": the round ran no operation";
            return false;
        }
        if (!refused_) {
            EXPECT_GT(refusedRounds_, 0u) << "the operation met no refused request";
            return false;
        }
        ++refusedRounds_;
        if (leaks_ == Leaks::Checked) {
            EXPECT_EQ(liveAtStart_, refusals_.LiveBlocks()) << *this << ": blocks left behind";
        }
        if (round_ == kMostRefusalRounds) {
            ADD_FAILURE() << "still refused after " << kMostRefusalRounds << " rounds";
            return false;
        }
    }
    ++round_;
    ran_ = false;
    refused_ = false;
    liveAtStart_ = refusals_.LiveBlocks();
    return true;
}

RefusalLoop::Refusing::Refusing(RefusalLoop& loop) noexcept : loop_(loop) {
    loop_.ran_ = true;
    loop_.refusals_.Begin(loop_.round_);
}

RefusalLoop::Refusing::~Refusing() {
    // Refusal starts at request number round_, so it was met only if at least that many were made:
    // in round 3, an operation making 2 requests was not refused.
    loop_.refused_ = loop_.refusals_.End() >= loop_.round_;
}

} // namespace qx::test
