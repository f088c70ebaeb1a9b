#include "model/CIOLogicItem.h"
#include "model/CPDOCollectionLogicItem.h"
#include "model/CPDOLogicItem.h"
#include "model/LogicResult.h"
#include "ModelProfiles.h"
#include "RefusingDeviceManager.h"
#include "support/HeapCounter.h"
#include "TestLogicItem.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

using namespace qx::ecat::configurator::logic;
using namespace qx::test::model;

namespace {

using DiscardedEntry = ModelProfileTest;

struct EntryState {
    std::uint32_t number;
    std::wstring name;
    bool operator==(const EntryState&) const = default;
};

std::ostream& operator<<(std::ostream& out, const EntryState& state) {
    return out << state.number << " " << testing::PrintToString(state.name);
}

std::vector<EntryState> Entries(const CPDOLogicItem& pdo) {
    std::vector<EntryState> entries;
    for (std::uint32_t index = 0; index < pdo.GetChildCount(); ++index) {
        const auto* const entry = dynamic_cast<const CIOLogicItem*>(pdo.GetChildAt(index));
        entries.push_back(entry != nullptr ? EntryState{entry->GetEntryNumber(), Exact(entry->GetName())}
                                           : EntryState{0xFFFFFFFF, L"not an entry"});
    }
    return entries;
}

} // namespace

// An entry whose slot flags the profile cannot give is built, found unplaced and deleted at
// once: the PDO keeps its other entries, and the heap holds nothing of the discarded one once
// the slave is gone.
TEST_F(DiscardedEntry, IsLeftOutOfThePDOAndDeleted) {
    const std::vector<EntryState> kept = {{0, L"Input <1> & more"}, {2, L"Counter"}};
    for (const std::uint32_t property : {kDDPropertyEntryDependsOnSlot, kDDPropertyEntryDependsOnSlotGroup}) {
        SCOPED_TRACE(property);
        // The digital I/O device's TxPDO 0x1A00, first of its list: its entry 1 ("Input 2") lacks the flag.
        RefusingDeviceManager manager(*GetModelDeviceManager(), {kDDPdoListTx, 0, 1, property});
        const ScopedModelDeviceManager installed(manager);
        CTargetLogicItem target("localhost");
        auto* const master = new CMasterLogicItem(0, &target, L"");
        const std::size_t heapBefore = qx::test::LiveHeapBlocks();

        auto* const slave = new CSlaveLogicItem(DeviceIdentity(kDigitalIO), master, L"");
        ASSERT_EQ(LogicOk, slave->GetStatus());
        const CPDOLogicItem* const status = slave->GetPDOCollection()->GetPDOAt(0);
        ASSERT_NE(nullptr, status);
        EXPECT_EQ(0x1A00, status->GetPDOIndex());
        EXPECT_EQ(3u, status->GetEntryCount());
        EXPECT_EQ(kept, Entries(*status));

        master->DeleteAllChildren();
        EXPECT_EQ(heapBefore, qx::test::LiveHeapBlocks());
    }
}
