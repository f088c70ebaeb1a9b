#pragma once

#include "support/HeapRefusals.h"
#include "support/Refusals.h"
#include "support/TaskAllocatorRefusals.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <new>
#include <ostream>

// Allocation-failure loops: an operation is run again and again with its first, second, third ...
// allocation request refused, until a round in which it met no refused request. Every round that
// met a refusal must fail the way the operation promises and leave nothing behind; the last round
// must succeed. A loop that is never refused, or still refused after kMostRefusalRounds, fails the
// test.
namespace qx::test {

inline constexpr std::uint32_t kMostRefusalRounds = 5000;

// Whether each refused round must leave exactly as many live blocks as there were when the round
// began. Unchecked is for operations that hand over or keep blocks even when they fail.
enum class Leaks { Checked, Unchecked };

// The loop for operations that need something built outside the refusal in every round:
//
//     RefusalLoop loop(refusals);
//     while (loop.NextRound()) {
//         Subject subject;
//         const HRESULT result = loop.Answer(E_OUTOFMEMORY, [&] { return subject.Do(); });
//         if (loop.Refused()) { ...what the failure left... } else { ...the result... }
//     }
//
// Each round runs one operation through Run, Answer or Throws. Failures are streamed as
// `<< loop`, which names the round.
class RefusalLoop {
public:
    explicit RefusalLoop(Refusals& refusals, Leaks leaks = Leaks::Checked) noexcept
        : refusals_(refusals), leaks_(leaks) {}
    RefusalLoop(const RefusalLoop&) = delete;
    RefusalLoop& operator=(const RefusalLoop&) = delete;

    // Starts the next round, after checking what the one before left. Answers false when the
    // round before met no refused request, or when kMostRefusalRounds have passed (a failure).
    bool NextRound();

    // Runs the round's operation with its requests refused and answers what it answers; for
    // operations that may recover from a refusal, whose caller judges each round.
    template <typename Operation>
    decltype(auto) Run(Operation&& operation) {
        const Refusing refusing(*this);
        return operation();
    }

    // Runs an operation that answers a code: `failure` in a refused round, 0 (S_OK, or the
    // foundation's and the model's success) in the round that met no refusal.
    template <typename Code, typename Operation>
    Code Answer(Code failure, Operation&& operation) {
        const Code result = Run(operation);
        if (refused_) {
            EXPECT_EQ(failure, result) << *this;
        } else {
            EXPECT_EQ(Code{0}, result) << *this;
        }
        return result;
    }

    // Runs an operation that throws `Failure` in a refused round and completes in the round
    // that met no refusal; answers whether it threw.
    template <typename Failure = std::bad_alloc, typename Operation>
    bool Throws(Operation&& operation) {
        bool threw = false;
        try {
            Run(operation);
        } catch (const Failure&) {
            threw = true;
        }
        if (refused_) {
            EXPECT_TRUE(threw) << *this << ": completed in spite of the refusal";
        } else {
            EXPECT_FALSE(threw) << *this << ": failed without a refusal";
        }
        return threw;
    }

    // Whether this round's operation met a refused request.
    bool Refused() const noexcept { return refused_; }
    // The request this round refuses first.
    std::uint32_t Round() const noexcept { return round_; }
    // The rounds so far whose operation met a refused request.
    std::uint32_t RefusedRounds() const noexcept { return refusedRounds_; }

    friend std::ostream& operator<<(std::ostream& out, const RefusalLoop& loop) {
        return out << "refusing from request " << loop.round_;
    }

private:
    // Refuses for its lifetime, so that an operation that throws something else ends the refusal.
    class Refusing {
    public:
        explicit Refusing(RefusalLoop& loop) noexcept;
        Refusing(const Refusing&) = delete;
        Refusing& operator=(const Refusing&) = delete;
        ~Refusing();

    private:
        RefusalLoop& loop_;
    };

    Refusals& refusals_;
    Leaks leaks_;
    std::uint32_t round_ = 0;
    std::uint32_t refusedRounds_ = 0;
    std::size_t liveAtStart_ = 0;
    bool ran_ = false;
    bool refused_ = false;
};

// For the loops below whose refused rounds leave nothing to check but the leaks.
struct NothingElseToCheck {
    void operator()(const RefusalLoop&) const noexcept {}
};

// The loop for operations that need nothing built outside the refusal, answering a code.
// `afterRefusal(loop)` checks what each refused round left. Answers the number of refused rounds.
template <typename Code, typename Operation, typename AfterRefusal = NothingElseToCheck>
std::uint32_t ExpectEveryRefusalAnswers(Refusals&& refusals, Code failure, Operation operation,
                                        AfterRefusal afterRefusal = {}, Leaks leaks = Leaks::Checked) {
    RefusalLoop loop(refusals, leaks);
    while (loop.NextRound()) {
        loop.Answer(failure, operation);
        if (loop.Refused()) {
            afterRefusal(static_cast<const RefusalLoop&>(loop));
        }
    }
    return loop.RefusedRounds();
}

// The same for operations that throw `Failure` when refused.
template <typename Failure = std::bad_alloc, typename Operation, typename AfterRefusal = NothingElseToCheck>
std::uint32_t ExpectEveryRefusalThrows(Refusals&& refusals, Operation operation, AfterRefusal afterRefusal = {},
                                       Leaks leaks = Leaks::Checked) {
    RefusalLoop loop(refusals, leaks);
    while (loop.NextRound()) {
        loop.Throws<Failure>(operation);
        if (loop.Refused()) {
            afterRefusal(static_cast<const RefusalLoop&>(loop));
        }
    }
    return loop.RefusedRounds();
}

} // namespace qx::test
