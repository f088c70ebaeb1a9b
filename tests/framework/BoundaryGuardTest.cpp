/*
 * Runs one table of callables through two noexcept guards and compares the HRESULT that each guard
 * makes of whatever was thrown. Both guards are function try blocks whose handlers come from a
 * library macro. The two expected columns differ for std::bad_alloc alone, where the second guard
 * answers the code given to its macro instead of E_OUTOFMEMORY.
 */
#include "framework/BoundaryGuard.h"
#include "qx/kfe/Exception.h"
#include "qx/kfe/Throw.h"
#include "qx/kfe/osdep/WinError.h"

#include <gtest/gtest.h>

#include <functional>
#include <new>
#include <stdexcept>

namespace framework_test {
namespace {

HRESULT Guarded(const std::function<void()>& body) noexcept try {
    body();
    return S_OK;
}
// The macro supplies the handlers of the try block above; an exception that got past them would
// meet noexcept and end the process.
QX_CATCH_RETURN()

HRESULT GuardedExport(const std::function<void()>& body) noexcept try {
    body();
    return S_OK;
}
QX_CATCH_RETURN_OUT_OF_MEMORY_AS(0x80054401)

TEST(BoundaryGuardTest, MapsWhatWasThrownToItsCode) {
    struct Case {
        const char* what;
        std::function<void()> body;
        HRESULT guarded;
        HRESULT exported;
    };
    const Case cases[] = {
        {"nothing", [] {}, S_OK, S_OK},
        {"a library exception", [] { QX_THROW(qx::kfe::exception::OutOfRange()); },
         static_cast<HRESULT>(0x8ABC7007), static_cast<HRESULT>(0x8ABC7007)},
        {"not implemented", [] { QX_THROW(qx::kfe::exception::NotImplemented()); }, E_NOTIMPL, E_NOTIMPL},
        {"access denied", [] { QX_THROW(qx::kfe::osdep::WinError(ERROR_ACCESS_DENIED)); }, E_ACCESSDENIED,
         E_ACCESSDENIED},
        // Codes that are not failures must not come out as success.
        {"a Windows error mapped to 7", [] { QX_THROW(qx::kfe::osdep::WinError(ERROR_FILE_NOT_FOUND)); },
         E_FAIL, E_FAIL},
        {"a Windows error mapped to 0", [] { QX_THROW(qx::kfe::osdep::WinError(ERROR_SUCCESS)); }, E_FAIL,
         E_FAIL},
        {"allocation failure", [] { throw std::bad_alloc(); }, E_OUTOFMEMORY,
         static_cast<HRESULT>(0x80054401)},
        {"a standard exception", [] { throw std::runtime_error("x"); }, E_FAIL, E_FAIL},
        {"anything else", [] { throw 42; }, E_FAIL, E_FAIL},
    };
    for (const Case& c : cases) {
        // The body runs twice, once in each guard, so it must throw the same thing both times.
        EXPECT_EQ(c.guarded, Guarded(c.body)) << c.what;
        EXPECT_EQ(c.exported, GuardedExport(c.body)) << c.what;
    }
}

} // namespace
} // namespace framework_test
