/*
 * Exercises the engine's memory handles through creation, resizing and disposal. A handle points
 * to a pointer to the block, so a resize may move the block while the handle stays valid, and the
 * tests read through *handle afresh after each call. Fill patterns tell kept bytes from cleared
 * ones.
 */
#include "support/HostEngineLibrary.h"

#include <ovrt/HostRuntime.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

namespace qx::test {
namespace {

using OvrtHandleTest = OvrtEngineTest;

// The range is half open, so 16 to 64 checks bytes 16 through 63, and it must lie inside the
// block.
bool BytesAre(HostHandle handle, std::size_t from, std::size_t to, unsigned char value) {
    for (std::size_t i = from; i < to; ++i) {
        if ((*handle)[i] != value) {
            return false;
        }
    }
    return true;
}

TEST_F(OvrtHandleTest, ANewBlockIsClearedAndResizingClearsEverythingPastTheOldSize) {
    HostHandle handle = DSNewHClr(16);
    ASSERT_NE(nullptr, handle);
    EXPECT_TRUE(BytesAre(handle, 0, 16, 0));
    std::memset(*handle, 0xAB, 16);

    ASSERT_EQ(kHostNoError, DSSetHSzClr(handle, 64));
    EXPECT_TRUE(BytesAre(handle, 0, 16, 0xAB));
    EXPECT_TRUE(BytesAre(handle, 16, 64, 0));

    // All 64 bytes are dirtied first, so stale bytes 8 to 31 would show if growing from 8 to 32
    // did not clear them.
    std::memset(*handle, 0xCD, 64);
    ASSERT_EQ(kHostNoError, DSSetHSzClr(handle, 8));
    ASSERT_EQ(kHostNoError, DSSetHSzClr(handle, 32));
    EXPECT_TRUE(BytesAre(handle, 0, 8, 0xCD));
    EXPECT_TRUE(BytesAre(handle, 8, 32, 0)) << "bytes that the shrink gave up come back cleared";
    EXPECT_EQ(kHostNoError, DSDisposeHandle(handle));
}

TEST_F(OvrtHandleTest, AnEmptyBlockReadsACountOfZero) {
    HostHandle handle = DSNewHClr(0);
    ASSERT_NE(nullptr, handle);
    // Starting at -1 proves that the zero was read from the block.
    std::int32_t count = -1;
    std::memcpy(&count, *handle, sizeof count);
    EXPECT_EQ(0, count);
    EXPECT_EQ(kHostNoError, DSDisposeHandle(handle));
}

TEST_F(OvrtHandleTest, OnlyTheEnginesLiveHandlesAreAccepted) {
    HostHandle disposed = DSNewHClr(4);
    ASSERT_EQ(kHostNoError, DSDisposeHandle(disposed));
    unsigned char* strayBlock = nullptr;
    // This has the shape of a handle but is only the address of a local pointer, which must still
    // be null after the refused calls.
    const HostHandle notMadeByTheEngine = &strayBlock;
    for (HostHandle handle : {HostHandle{nullptr}, disposed, notMadeByTheEngine}) {
        EXPECT_EQ(kHostArgumentError, DSSetHSzClr(handle, 8));
        EXPECT_EQ(kHostArgumentError, DSDisposeHandle(handle));
    }
    EXPECT_EQ(nullptr, strayBlock);
}

TEST_F(OvrtHandleTest, ABlockThatCannotBeHadLeavesTheHandleAsItWas) {
    EXPECT_EQ(nullptr, DSNewHClr(0x80000000u));
    HostHandle handle = DSNewHClr(8);
    ASSERT_NE(nullptr, handle);
    std::memset(*handle, 0x5A, 8);
    // The address is kept because a failed resize must not move the block either.
    unsigned char* const block = *handle;

    EXPECT_EQ(kHostMemoryFull, DSSetHSzClr(handle, 0x80000000u));
    EXPECT_EQ(block, *handle);
    EXPECT_TRUE(BytesAre(handle, 0, 8, 0x5A));
    EXPECT_EQ(kHostNoError, DSDisposeHandle(handle));
}

} // namespace
} // namespace qx::test
