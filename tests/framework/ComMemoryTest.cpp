/*
 * Checks the helpers for task memory, system strings, conversion from ANSI and GUID texts, mostly
 * at their edges: null arguments, sizes that cannot be met and buffers too short. The fixture's
 * spy_ counts live blocks and lets the last test refuse allocations, so a leak on a failure path
 * is seen as well as a wrong answer.
 */
#include "framework/ComMemory.h"
#include "framework/GuidText.h"
#include "support/RefusalLoop.h"
#include "support/StringText.h"
#include "support/TaskMemCheckedTest.h"

#include <gtest/gtest.h>

#include <string>

namespace framework_test {
namespace {

class ComMemoryTest : public qx::test::TaskMemCheckedTest {};

// {0E97D49C-AB72-475C-A9D4-8851D3D28C5B}
constexpr GUID kSample = {0x0E97D49C, 0xAB72, 0x475C, {0xA9, 0xD4, 0x88, 0x51, 0xD3, 0xD2, 0x8C, 0x5B}};

TEST_F(ComMemoryTest, AWrappedSizeIsRefusedBeforeTheAllocator) {
    EXPECT_EQ(nullptr, CoTaskMemAllocChecked(0xFFFFFFFF));
    void* block = CoTaskMemAllocChecked(8);
    ASSERT_NE(nullptr, block);
    EXPECT_EQ(nullptr, CoTaskMemReallocChecked(block, 0xFFFFFFFF));
    // The refused resize above left the block valid and still owned by the test, so it can be
    // resized again and must be freed once.
    block = CoTaskMemReallocChecked(block, 16);
    ASSERT_NE(nullptr, block);
    EXPECT_EQ(1u, spy_->LiveBlocks());
    CoTaskMemFreeHelper(block);
    CoTaskMemFreeHelper(nullptr);
}

TEST_F(ComMemoryTest, SystemStringHelpersAcceptNull) {
    EXPECT_EQ(0u, SysStringLenHelper(nullptr));
    EXPECT_EQ(nullptr, SysAllocStringHelper(nullptr));
    BSTR text = SysAllocStringHelper(L"abc");
    EXPECT_EQ(3u, SysStringLenHelper(text));
    // Takes the address of the BSTR; the null passed further down is thus a null address, not a
    // null string.
    SysFreeStringHelper(&text);
    EXPECT_EQ(0u, spy_->LiveBlocks());
    SysFreeStringHelper(nullptr);
}

TEST_F(ComMemoryTest, AnsiToWideAnswersTheBufferOrNull) {
    wchar_t buffer[8] = {};
    EXPECT_EQ(buffer, AnsiToWide(CP_ACP, "Slot 2", buffer, 8));
    EXPECT_EQ(std::wstring(L"Slot 2"), buffer);
    EXPECT_EQ(nullptr, AnsiToWide(CP_ACP, nullptr, buffer, 8));
    EXPECT_EQ(nullptr, AnsiToWide(CP_ACP, "Slot 2", nullptr, 8));
    // Seven units and the NUL do not fit in four.
    EXPECT_EQ(nullptr, AnsiToWide(CP_ACP, "Slot 22", buffer, 4));
}

TEST_F(ComMemoryTest, GuidTextsAreBracedUpperCase) {
    EXPECT_EQ(L"{0E97D49C-AB72-475C-A9D4-8851D3D28C5B}", qx::test::Text(GuidToStringBase(kSample)));

    wchar_t* text = nullptr;
    ASSERT_EQ(S_OK, GuidToCoTaskString(&kSample, &text));
    EXPECT_EQ(std::wstring(L"{0E97D49C-AB72-475C-A9D4-8851D3D28C5B}"), text);
    ::CoTaskMemFree(text);

    // The marker shows that a null GUID still gets the out pointer cleared.
    text = reinterpret_cast<wchar_t*>(0x1234);
    EXPECT_EQ(E_POINTER, GuidToCoTaskString(nullptr, &text));
    EXPECT_EQ(nullptr, text);
    EXPECT_EQ(E_POINTER, GuidToCoTaskString(&kSample, nullptr));
}

TEST_F(ComMemoryTest, GuidToCoTaskStringReportsEveryRefusedAllocation) {
    qx::test::TaskAllocatorRefusals refusals(*spy_);
    qx::test::RefusalLoop loop(refusals);
    while (loop.NextRound()) {
        wchar_t* text = reinterpret_cast<wchar_t*>(0x1234);
        // A round ends in one of two ways: S_OK with a text that the test must free, or a failure
        // that leaves a null pointer and no live block. The marker is set anew each round, so a
        // null always comes from that call.
        const HRESULT result = loop.Answer(E_OUTOFMEMORY, [&] { return GuidToCoTaskString(&kSample, &text); });
        if (result == S_OK) {
            ::CoTaskMemFree(text);
            continue;
        }
        EXPECT_EQ(nullptr, text) << loop;
        EXPECT_EQ(0u, spy_->LiveBlocks()) << loop;
    }
}

} // namespace
} // namespace framework_test
