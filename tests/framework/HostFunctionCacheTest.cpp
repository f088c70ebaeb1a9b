#include "support/HostEngineLibrary.h"
#include "MessageBoxCapture.h"

#include "hostbinding/HostFunctionRecords.h"
#include "hostbinding/HostFunctionResolver.h"
#include "hostbinding/HostRuntimeModule.h"

#include <ovrt/HostRuntime.h>

#include <gtest/gtest.h>

#include <windows.h>

#include <cstdio>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace qx::test {
namespace {

using HostFunctionCacheTest = HostEngineSelectionTest;

// The slot of the record that serves the engine at its image version, or -1.
int SlotOf(const HostFunctionRecord& record, HMODULE engine) {
    const std::uint32_t version = GetModuleImageVersion(engine);
    for (int i = 0; i < static_cast<int>(kHostFunctionSlotCount); ++i) {
        if (record.slots[i].module.load() == engine && record.slots[i].version.load() == version) {
            return i;
        }
    }
    return -1;
}

void CallGetLangStrIn(HMODULE engine) {
    SetOVRTModule(engine);
    unsigned char buffer[256];
    GetLangStr(buffer);
}

// ovrt_v2.dll to ovrt_v9.dll: eight engines of eight image versions, none of them 1.0.
std::vector<std::unique_ptr<HostEngineLibrary>> LoadEightVersionedEngines() {
    std::vector<std::unique_ptr<HostEngineLibrary>> engines;
    for (int major = 2; major <= 9; ++major) {
        engines.push_back(
            std::make_unique<HostEngineLibrary>(("ovrt_v" + std::to_string(major) + ".dll").c_str()));
    }
    return engines;
}

// Runs a scenario in the child process of a death test, which starts with every slot of every
// record free. The child writes its failures to stderr, where the test shows them, and exits
// with 2 when there were any.
[[noreturn]] void ExitWithScenarioResult(void (*scenario)()) {
    scenario();
    const testing::TestResult& result = *testing::UnitTest::GetInstance()->current_test_info()->result();
    for (int i = 0; i < result.total_part_count(); ++i) {
        const testing::TestPartResult& part = result.GetTestPartResult(i);
        if (part.failed()) {
            std::fprintf(stderr, "%s:%d: %s\n", part.file_name(), part.line_number(), part.message());
        }
    }
    std::fflush(stderr);
    ExitProcess(testing::Test::HasFailure() ? 2 : 0);
}

// Seven engines fill slots 0 to 6 and the engine of slot 6 is unloaded; an eighth engine
// still finds slot 7 free, and a ninth takes over slot 6.
void TakeOverTheSlotOfAnUnloadedEngine() {
    HostEngineLibrary ovrt("ovrt.dll");
    auto engines = LoadEightVersionedEngines();
    for (int i = 0; i < 7; ++i) {
        CallGetLangStrIn(engines[i]->get());
        ASSERT_EQ(i, SlotOf(gGetLangStrRecord, engines[i]->get()));
    }
    const HMODULE unloaded = engines[6]->get();
    engines[6]->Unload();

    CallGetLangStrIn(engines[7]->get());
    EXPECT_EQ(7, SlotOf(gGetLangStrRecord, engines[7]->get())) << "the free slot is taken";
    EXPECT_EQ(unloaded, gGetLangStrRecord.slots[6].module.load());

    CallGetLangStrIn(ovrt.get());
    EXPECT_EQ(6, SlotOf(gGetLangStrRecord, ovrt.get())) << "all slots held: the stale one";
    EXPECT_EQ(ovrt.ExportAddress("GetLangStr"), gGetLangStrRecord.slots[6].address.load());
    for (int i : {0, 1, 2, 3, 4, 5, 7}) {
        EXPECT_EQ(i, SlotOf(gGetLangStrRecord, engines[i]->get()));
    }
}

TEST_F(HostFunctionCacheTest, TheImageVersionWordHoldsTheMinorVersionInItsHighHalf) {
    HostEngineLibrary ovrt("ovrt.dll");
    HostEngineLibrary v2("ovrt_v2.dll");
    HostEngineLibrary v9("ovrt_v9.dll");
    EXPECT_EQ(0x00000001u, GetModuleImageVersion(ovrt.get()));
    EXPECT_EQ(0x00010002u, GetModuleImageVersion(v2.get()));
    EXPECT_EQ(0x00000009u, GetModuleImageVersion(v9.get()));
}

TEST_F(HostFunctionCacheTest, TwoVersionsUseTwoSlotsEachWithItsOwnAddress) {
    HostEngineLibrary ovrt("ovrt.dll");
    HostEngineLibrary v2("ovrt_v2.dll");
    CallGetLangStrIn(ovrt.get());
    CallGetLangStrIn(v2.get());
    CallGetLangStrIn(ovrt.get());

    const int ovrtSlot = SlotOf(gGetLangStrRecord, ovrt.get());
    const int v2Slot = SlotOf(gGetLangStrRecord, v2.get());
    ASSERT_NE(-1, ovrtSlot);
    ASSERT_NE(-1, v2Slot);
    EXPECT_NE(ovrtSlot, v2Slot);
    EXPECT_EQ(ovrt.ExportAddress("GetLangStr"), gGetLangStrRecord.slots[ovrtSlot].address.load());
    EXPECT_EQ(v2.ExportAddress("GetLangStr"), gGetLangStrRecord.slots[v2Slot].address.load());
}

TEST_F(HostFunctionCacheTest, EnginesOfOneVersionShareASlotThatTheLastCallerOwns) {
    HostEngineLibrary ovrt("ovrt.dll");
    HostEngineLibrary ovffrt("ovffrt.dll");
    ASSERT_EQ(GetModuleImageVersion(ovrt.get()), GetModuleImageVersion(ovffrt.get()));
    SetOVRTModule(ovrt.get());
    FExists(nullptr);
    const int shared = SlotOf(gFExistsRecord, ovrt.get());
    ASSERT_NE(-1, shared);

    SetOVRTModule(ovffrt.get());
    FExists(nullptr);
    EXPECT_EQ(shared, SlotOf(gFExistsRecord, ovffrt.get()));
    EXPECT_EQ(ovffrt.ExportAddress("FExists"), gFExistsRecord.slots[shared].address.load());
    EXPECT_EQ(-1, SlotOf(gFExistsRecord, ovrt.get()));

    SetOVRTModule(ovrt.get());
    FExists(nullptr);
    EXPECT_EQ(shared, SlotOf(gFExistsRecord, ovrt.get()));
    EXPECT_EQ(ovrt.ExportAddress("FExists"), gFExistsRecord.slots[shared].address.load());
}

TEST_F(HostFunctionCacheTest, ASlotThatNamesTheEngineWithoutItsAddressIsAMiss) {
    HostEngineLibrary ovrt("ovrt.dll");
    HostEngineLibrary ovffrt("ovffrt.dll");
    SetOVRTModule(ovrt.get());
    ASSERT_TRUE(EngineOwnsHandle(ovrt, DSNewHClr(4)));
    const int slot = SlotOf(gDSNewHClrRecord, ovrt.get());
    ASSERT_NE(-1, slot);
    // The states that concurrent calls leave for a while: a claim whose address is not
    // written yet, and the late address of a thread of another engine of the same version.
    for (const HostFunctionAddress planted : {HostFunctionAddress{0}, ovffrt.ExportAddress("DSNewHClr")}) {
        gDSNewHClrRecord.slots[slot].address.store(planted);
        EXPECT_TRUE(EngineOwnsHandle(ovrt, DSNewHClr(4))) << planted;
        EXPECT_EQ(slot, SlotOf(gDSNewHClrRecord, ovrt.get()));
        EXPECT_EQ(ovrt.ExportAddress("DSNewHClr"), gDSNewHClrRecord.slots[slot].address.load());
    }
}

TEST_F(HostFunctionCacheTest, ThreadsOfTwoEnginesOfOneVersionEachReachTheirOwnEngine) {
    HostEngineLibrary ovrt("ovrt.dll");
    HostEngineLibrary ovffrt("ovffrt.dll");
    const DWORD index = TlsAlloc();
    ASSERT_NE(TLS_OUT_OF_INDEXES, index);
    SetOVRTTLSIndex(index);
    // The two threads take the same slot from each other on nearly every call, so calls run
    // into slots that the other thread is rewriting; a call that reached the other engine
    // shows as a handle of the wrong engine. The races are narrow, hence the many calls.
    auto callRepeatedly = [index](const HostEngineLibrary* engine, int* strayCalls) {
        using NewHandle = HostHandle(HOST_RUNTIME_CALL*)(size_t);
        const auto newHandleInEngine = engine->Export<NewHandle>("DSNewHClr");
        TlsSetValue(index, engine->get());
        for (int i = 0; i < 200000; ++i) {
            HostHandle made = DSNewHClr(4);
            if (made == nullptr || !EngineOwnsHandle(*engine, made)) {
                ++*strayCalls;
            }
            if (DSDisposeHandle(newHandleInEngine(4)) != kHostNoError) {
                ++*strayCalls;
            }
        }
    };
    int ovrtStrays = 0;
    int ovffrtStrays = 0;
    std::thread first(callRepeatedly, &ovrt, &ovrtStrays);
    std::thread second(callRepeatedly, &ovffrt, &ovffrtStrays);
    first.join();
    second.join();
    TlsFree(index);
    EXPECT_EQ(0, ovrtStrays);
    EXPECT_EQ(0, ovffrtStrays);
}

TEST_F(HostFunctionCacheTest, ResolvingLeavesTheCallersLastErrorAlone) {
    HostEngineLibrary ovrt("ovrt.dll");
    SetLastError(0x2468);
    // The engine returns at once for a null place, without touching the last error itself.
    EXPECT_EQ(kHostArgumentError, FDestroyPath(nullptr));
    EXPECT_EQ(0x2468u, GetLastError());
}

TEST_F(HostFunctionCacheTest, AnUnloadedEnginesSlotIsTakenOverOnlyWhenNoSlotIsFree) {
    EXPECT_EXIT(ExitWithScenarioResult(&TakeOverTheSlotOfAnUnloadedEngine), testing::ExitedWithCode(0), "");
}

TEST_F(HostFunctionCacheTest, ANinthEngineWhileEightAreLoadedEndsTheProcess) {
    HostEngineLibrary ovrt("ovrt.dll");
    auto engines = LoadEightVersionedEngines();
    EXPECT_EXIT(
        {
            RedirectMessageBoxToStderr();
            for (const auto& engine : engines) {
                CallGetLangStrIn(engine->get());
            }
            CallGetLangStrIn(ovrt.get());
        },
        testing::ExitedWithCode(1),
        "MessageBoxA title=\"Fatal Error\" style=0x2010 owner=0 text=\"orvanav\\.lib was unable to locate a "
        "suitable location to resolve \"GetLangStr\"\\. This may happen when too many instances of Orvana "
        "have "
        "been loaded into the same process\\.\"");
}

TEST_F(HostFunctionCacheTest, AnEngineWithoutTheFunctionEndsTheProcess) {
    EXPECT_EXIT(
        {
            RedirectMessageBoxToStderr();
            SetOVRTModule(GetModuleHandleA("kernel32.dll"));
            DSNewHClr(4);
        },
        testing::ExitedWithCode(1),
        "MessageBoxA title=\"Fatal Error\" style=0x2010 owner=0 text=\"orvanav\\.lib could not locate "
        "\"DSNewHClr\"\\.\"");
}

} // namespace
} // namespace qx::test
