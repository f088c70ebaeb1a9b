#include "qx/kfe/Exception.h"
#include "qx/kfe/SharedBuffer.h"

#include "support/RefusalLoop.h"
#include "support/TaskMemCheckedTest.h"

#include <gtest/gtest.h>
#include <objbase.h>

#include <atomic>
#include <cstdint>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

using qx::kfe::SharedBuffer;

namespace {

using SharedBufferTest = qx::test::TaskMemCheckedTest;

std::string Bytes(const SharedBuffer& buffer) {
    return buffer.Data() == nullptr
               ? std::string()
               : std::string(reinterpret_cast<const char*>(buffer.Data()), buffer.Size());
}

SharedBuffer Make(const std::string& bytes) {
    return SharedBuffer(bytes.data(), static_cast<std::uint32_t>(bytes.size()));
}

void Append(SharedBuffer& buffer, const std::string& bytes) {
    buffer.Append(bytes.data(), static_cast<std::uint32_t>(bytes.size()));
}

// The size of the data area as the process allocator reports it.
std::size_t Capacity(const SharedBuffer& buffer) {
    IMalloc* malloc = nullptr;
    EXPECT_EQ(S_OK, ::CoGetMalloc(MEMCTX_TASK, &malloc));
    const SIZE_T size = malloc->GetSize(const_cast<std::uint8_t*>(buffer.Data()));
    malloc->Release();
    return size;
}

} // namespace

TEST_F(SharedBufferTest, NoBytesMeansNoBlock) {
    const char byte = 'x';
    SharedBuffer empty(&byte, 0);
    EXPECT_EQ(nullptr, empty.Data());
    EXPECT_EQ(0u, empty.Size());
    empty.Append(&byte, 0);
    empty.Clear();
    EXPECT_EQ(nullptr, empty.Data());
    EXPECT_EQ(0u, spy_->LiveBlocks());
    const SharedBuffer none;
    EXPECT_EQ(nullptr, none.Data());
    EXPECT_EQ(0u, none.Size());
}

TEST_F(SharedBufferTest, HoldsACopyOfTheBytesInTwoBlocks) {
    std::string source("abc\0def", 7);
    SharedBuffer buffer = Make(source);
    source[0] = 'X';
    EXPECT_EQ(std::string("abc\0def", 7), Bytes(buffer));
    EXPECT_EQ(2u, spy_->LiveBlocks()) << "the block and its data area";
    buffer.Release();
    EXPECT_EQ(nullptr, buffer.Data());
    EXPECT_EQ(0u, buffer.Size());
    EXPECT_EQ(0u, spy_->LiveBlocks());
    buffer.Release();
}

// A full buffer grows to what it needs plus a tenth of that, and by at least 128 bytes.
TEST_F(SharedBufferTest, GrowsByATenthAndAtLeast128Bytes) {
    SharedBuffer buffer = Make(std::string(10, 'a'));
    EXPECT_EQ(138u, Capacity(buffer));
    const std::uint8_t* data = buffer.Data();
    spy_->Refuse(0);
    Append(buffer, std::string(128, 'b'));
    EXPECT_EQ(0u, spy_->Requests()) << "138 bytes fit without a reallocation";
    EXPECT_EQ(data, buffer.Data());
    EXPECT_EQ(138u, buffer.Size());

    struct Step {
        std::uint32_t append;
        std::size_t capacity;
    };
    const Step steps[] = {
        {1, 139 + 128},     // needed 139: 139 / 10 is below 128
        {1280, 1419 + 141}, // needed 1419: a tenth is 141
        {10000, 11419 + 1141},
    };
    for (const Step& step : steps) {
        Append(buffer, std::string(step.append, 'c'));
        EXPECT_EQ(step.capacity, Capacity(buffer)) << "after appending " << step.append;
    }
    EXPECT_EQ(std::string(10, 'a') + std::string(128, 'b') + std::string(11281, 'c'), Bytes(buffer));
}

TEST_F(SharedBufferTest, ClearKeepsTheDataAreaOfAPrivateBuffer) {
    SharedBuffer buffer = Make("some bytes");
    const std::uint8_t* data = buffer.Data();
    buffer.Clear();
    EXPECT_EQ(0u, buffer.Size());
    EXPECT_EQ(data, buffer.Data());
    EXPECT_EQ(138u, Capacity(buffer));
    spy_->Refuse(0);
    Append(buffer, std::string(100, 'x'));
    EXPECT_EQ(0u, spy_->Requests());
    EXPECT_EQ(std::string(100, 'x'), Bytes(buffer));
}

TEST_F(SharedBufferTest, CopiesShareUntilOneOfThemChanges) {
    SharedBuffer original = Make("abc");
    const std::uint8_t* data = original.Data();
    spy_->Refuse(0);
    SharedBuffer copy = original;
    SharedBuffer assigned;
    assigned = original;
    EXPECT_EQ(0u, spy_->Requests()) << "sharing allocates nothing";
    EXPECT_EQ(data, copy.Data());
    EXPECT_EQ(data, assigned.Data());

    Append(copy, "d");
    EXPECT_EQ("abc", Bytes(original));
    EXPECT_EQ(data, original.Data());
    EXPECT_EQ("abcd", Bytes(copy));
    EXPECT_NE(data, copy.Data());
    // The private copy was exactly the shared size, then grew by the rule.
    EXPECT_EQ(4u + 128u, Capacity(copy));
    EXPECT_EQ(4u, spy_->LiveBlocks());

    // Clearing a shared block lets it go; the other handles keep it.
    assigned.Clear();
    EXPECT_EQ(nullptr, assigned.Data());
    EXPECT_EQ("abc", Bytes(original));

    SharedBuffer moved = std::move(original);
    EXPECT_EQ(nullptr, original.Data());
    EXPECT_EQ(data, moved.Data());
    moved = copy;
    EXPECT_EQ(2u, spy_->LiveBlocks()) << "the last handle of the first block is gone";
    moved = moved;
    EXPECT_EQ("abcd", Bytes(moved));
}

// Bytes taken from the buffer itself stay valid while the data area moves. Growing to 16 MB moves
// it between large blocks, which the heap gives back to the system at once, so reading the old
// area afterwards would fault rather than find the old bytes still there.
TEST_F(SharedBufferTest, AppendsItsOwnBytes) {
    std::string pattern;
    for (int i = 0; i < 1000; ++i) {
        pattern += static_cast<char>(i * 7 + i / 256);
    }
    SharedBuffer buffer = Make(pattern);
    std::string expected = pattern;
    bool moved = false;
    while (buffer.Size() < (1u << 24)) {
        const std::uint8_t* before = buffer.Data();
        const std::uint32_t half = buffer.Size() / 2;
        buffer.Append(buffer.Data() + half, buffer.Size() - half);
        expected += expected.substr(half);
        moved = moved || buffer.Data() != before;
        ASSERT_EQ(expected, Bytes(buffer)) << "at " << buffer.Size() << " bytes";
    }
    EXPECT_TRUE(moved) << "the data area never moved, so the test showed nothing";
}

TEST_F(SharedBufferTest, RefusedAllocationsChangeNothingAndLeakNothing) {
    // A new buffer: the block, then its data area.
    const std::uint32_t refusedNew = qx::test::ExpectEveryRefusalThrows(
        qx::test::TaskAllocatorRefusals(*spy_), [] { SharedBuffer buffer = Make("abc"); },
        [this](const auto& loop) { EXPECT_EQ(0u, spy_->LiveBlocks()) << loop; });
    EXPECT_EQ(2u, refusedNew);

    SharedBuffer original = Make("shared bytes");
    // A private copy: its block, its data area, then the growth.
    const std::uint32_t refusedCopy = qx::test::ExpectEveryRefusalThrows(
        qx::test::TaskAllocatorRefusals(*spy_),
        [&original] {
            SharedBuffer copy = original;
            Append(copy, "!");
            EXPECT_EQ("shared bytes!", Bytes(copy));
        },
        [&](const auto& loop) {
            EXPECT_EQ("shared bytes", Bytes(original)) << loop;
            EXPECT_EQ(2u, spy_->LiveBlocks()) << loop;
        });
    EXPECT_EQ(3u, refusedCopy);

    // Growth of a private buffer, filled to its capacity of 12 + 128 bytes.
    Append(original, std::string(128, 'x'));
    try {
        spy_->Refuse(1);
        Append(original, "y");
        ADD_FAILURE() << "the growth was not refused";
    } catch (const std::bad_alloc& error) {
        EXPECT_STREQ("bad allocation", error.what());
    }
    spy_->Refuse(0);
    EXPECT_EQ("shared bytes" + std::string(128, 'x'), Bytes(original));
    EXPECT_EQ(140u, Capacity(original));
}

TEST_F(SharedBufferTest, SizesBeyond32BitsAreOutOfRange) {
    SharedBuffer buffer = Make("a");
    // The size is checked before a byte of the source is read.
    EXPECT_THROW(buffer.Append(buffer.Data(), 0xFFFFFFFF), qx::kfe::exception::OutOfRange);
    EXPECT_EQ("a", Bytes(buffer));
    EXPECT_EQ(2u, spy_->LiveBlocks());
}

// Handles of one block copied and released on several threads at once.
TEST_F(SharedBufferTest, HandlesOnManyThreadsReleaseTheBlockOnce) {
    std::vector<SharedBuffer> handles(4, Make("shared by threads"));
    std::atomic<bool> start{false};
    std::vector<std::thread> threads;
    for (SharedBuffer& handle : handles) {
        threads.emplace_back([&handle, &start] {
            while (!start) {
            }
            for (int i = 0; i < 20000; ++i) {
                SharedBuffer copy = handle;
                SharedBuffer another(copy);
                another.Release();
            }
            handle.Release();
        });
    }
    EXPECT_EQ(2u, spy_->LiveBlocks());
    start = true;
    for (std::thread& thread : threads) {
        thread.join();
    }
    EXPECT_EQ(0u, spy_->LiveBlocks());
}
