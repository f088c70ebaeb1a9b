/*
 * The tests pin down the message and the fields of OVErrorException. The message gives the code in
 * decimal and as eight hex digits, followed by the engine's text or a fixed fallback. EngineText
 * fetches the expected text straight from the engine's exports, so the comparison does not depend
 * on the module's own lookup. ThrowIfOVError is checked for adding the file and line of its
 * caller.
 */
#include "support/HostEngineLibrary.h"

#include "qx/kfe/ov/HostErrorText.h"
#include "qx/kfe/ov/OVErrorException.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace qx::test {
namespace {

using qx::kfe::ov::OVErrorException;

using OVErrorExceptionTest = OvrtEngineTest;

// The engine's own text for the code, asked without the module's binding.
std::string EngineText(const HostEngineLibrary& engine, HostError code) {
    using GetText = int32_t(HOST_RUNTIME_CALL*)(HostError, HostHandle*);
    using Dispose = HostError(HOST_RUNTIME_CALL*)(HostHandle);
    HostHandle handle = nullptr;
    EXPECT_NE(0, engine.Export<GetText>("GGetOneErrorCode")(code, &handle));
    std::int32_t count = 0;
    // The handle points to a pointer to the data: a 32-bit count followed by that many characters.
    // The length comes from the count, not from a terminator.
    std::memcpy(&count, *handle, sizeof count);
    std::string text(reinterpret_cast<const char*>(*handle + sizeof count), count);
    // Only now may the handle go, because the text has been copied out of its memory.
    engine.Export<Dispose>("DSDisposeHandle")(handle);
    return text;
}

TEST_F(OVErrorExceptionTest, TheMessageIsThePrefixAndTheEnginesText) {
    const OVErrorException error(kHostArgumentError);
    EXPECT_EQ("Error Code: 1 (00000001): " + EngineText(engine_, kHostArgumentError), error.what());
    EXPECT_EQ(1, error.GetErrorCode());
    // An exception constructed directly has no site; file and line come from ThrowIfOVError.
    EXPECT_EQ(nullptr, error.GetFile());
    EXPECT_EQ(0u, error.GetLine());

    const OVErrorException copy(error);
    EXPECT_STREQ(error.what(), copy.what());
    EXPECT_EQ(1, copy.GetErrorCode());
}

TEST_F(OVErrorExceptionTest, ACodeWithoutATextKeepsTheFallback) {
    const OVErrorException error(-2);
    // A negative code is shown in hex as its 32-bit pattern, so -2 becomes fffffffe.
    EXPECT_STREQ("Error Code: -2 (fffffffe): Unknown error code or error text unavailable.", error.what());
    EXPECT_EQ(-2, error.GetErrorCode());
}

TEST_F(OVErrorExceptionTest, OnlyAFailedEngineResultIsThrownWithItsSite) {
    EXPECT_NO_THROW(qx::kfe::ov::ThrowIfOVError(kHostNoError, "site.cpp", 7));
    // Catching the base class shows that code, site and message are all available without knowing
    // the derived type.
    try {
        qx::kfe::ov::ThrowIfOVError(kHostFileNotFound, "site.cpp", 7);
        ADD_FAILURE() << "nothing thrown";
    } catch (const qx::kfe::exception::Exception& error) {
        EXPECT_EQ(kHostFileNotFound, error.GetErrorCode());
        EXPECT_STREQ("site.cpp", error.GetFile());
        EXPECT_EQ(7u, error.GetLine());
        EXPECT_EQ("Error Code: 4 (00000004): " + EngineText(engine_, kHostFileNotFound), error.what());
    }
}

} // namespace
} // namespace qx::test
