/*
 * Checks the error texts that GGetOneErrorCode hands out: a nonzero result comes with a handle to
 * the text, and 0 means the code has none. CountedText decodes the block behind such a handle. The
 * tests pass both a null place, which receives a new handle, and a place already holding a handle,
 * which is filled again, and they dispose of the handles themselves.
 */
#include "support/HostEngineLibrary.h"

#include <ovrt/HostRuntime.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <set>
#include <string>

namespace qx::test {
namespace {

using OvrtErrorTextTest = OvrtEngineTest;

// The block starts with a 32-bit character count and the characters follow it with no closing NUL,
// so the length comes from the count alone. The handle must be live, as it is dereferenced
// unchecked.
std::string CountedText(HostHandle handle) {
    std::int32_t count = 0;
    std::memcpy(&count, *handle, sizeof count);
    return std::string(reinterpret_cast<const char*>(*handle + sizeof count), count);
}

TEST_F(OvrtErrorTextTest, EveryErrorOfTheEngineHasATextOfItsOwn) {
    std::set<std::string> texts;
    for (HostError code : {kHostNoError, kHostArgumentError, kHostMemoryFull, kHostPathKindError,
                           kHostFileNotFound, kHostNotAnArchive, kHostNotInArchive}) {
        HostHandle text = nullptr;
        ASSERT_NE(0, GGetOneErrorCode(code, &text)) << code;
        ASSERT_NE(nullptr, text);
        const std::string found = CountedText(text);
        EXPECT_FALSE(found.empty()) << code;
        EXPECT_EQ(std::string::npos, found.find('\0')) << code;
        texts.insert(found);
        EXPECT_EQ(kHostNoError, DSDisposeHandle(text));
    }
    // A set drops duplicates, so seven entries mean that no two of the seven codes share a text.
    EXPECT_EQ(7u, texts.size());
}

TEST_F(OvrtErrorTextTest, AHandleAlreadyInThePlaceReceivesTheText) {
    HostHandle fresh = nullptr;
    ASSERT_NE(0, GGetOneErrorCode(kHostFileNotFound, &fresh));
    // Two bytes cannot even hold the count, so the engine has to enlarge the block while the
    // handle keeps its value.
    HostHandle reused = DSNewHClr(2);
    HostHandle place = reused;
    ASSERT_NE(0, GGetOneErrorCode(kHostFileNotFound, &place));
    EXPECT_EQ(reused, place);
    EXPECT_EQ(CountedText(fresh), CountedText(reused));
    EXPECT_EQ(kHostNoError, DSDisposeHandle(fresh));
    EXPECT_EQ(kHostNoError, DSDisposeHandle(reused));
}

TEST_F(OvrtErrorTextTest, ACodeWithoutATextLeavesThePlaceAsItWas) {
    HostHandle kept = DSNewHClr(6);
    // A little-endian count of 2 and two characters fill the 6 bytes exactly.
    std::memcpy(*kept, "\x02\x00\x00\x00ok", 6);
    for (HostError code : {HostError{7}, HostError{-1}, static_cast<HostError>(0x80054401)}) {
        HostHandle empty = nullptr;
        EXPECT_EQ(0, GGetOneErrorCode(code, &empty)) << code;
        EXPECT_EQ(nullptr, empty);
        HostHandle place = kept;
        EXPECT_EQ(0, GGetOneErrorCode(code, &place)) << code;
        EXPECT_EQ(kept, place);
        EXPECT_EQ("ok", CountedText(kept));
    }
    EXPECT_EQ(0, GGetOneErrorCode(kHostArgumentError, nullptr));
    EXPECT_EQ(kHostNoError, DSDisposeHandle(kept));
}

} // namespace
} // namespace qx::test
