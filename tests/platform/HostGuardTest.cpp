// The stand-in host's boundary guard: every exception becomes its result code.

#include "HostGuard.h"

#include <gtest/gtest.h>

#include <functional>
#include <new>
#include <stdexcept>

namespace {

// The function-try-block ends in HOST_CATCH_RETURN(), so whatever body throws comes back as an
// HRESULT. Because of noexcept, an exception that got past those handlers would end the whole test
// program.
HRESULT Guarded(const std::function<void()>& body) noexcept try {
    body();
    return S_OK;
} HOST_CATCH_RETURN()

TEST(HostGuard, MapsWhatWasThrownToItsCode) {
    // std::bad_array_new_length derives from std::bad_alloc, which is why both rows expect
    // E_OUTOFMEMORY.
    const struct {
        const char* what;
        std::function<void()> body;
        HRESULT expected;
    } cases[] = {
        {"nothing", [] {}, S_OK},
        {"allocation", [] { throw std::bad_alloc(); }, E_OUTOFMEMORY},
        {"array length", [] { throw std::bad_array_new_length(); }, E_OUTOFMEMORY},
        {"runtime error", [] { throw std::runtime_error("x"); }, E_FAIL},
        {"not an exception class", [] { throw 7; }, E_FAIL},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.expected, Guarded(c.body)) << c.what;
    }
}

}  // namespace
