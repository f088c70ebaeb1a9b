// The end-to-end bus's device profiles, as the model reads them: what each slave takes from its
// profile once it stands under a master.

#include "BusProfiles.h"

#include "model/CMasterLogicItem.h"
#include "model/CPDOCollectionLogicItem.h"
#include "model/CPDOLogicItem.h"
#include "model/CSDOCollectionLogicItem.h"
#include "model/CTargetLogicItem.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace provider_test {
namespace {

using namespace bus;

using qx::ecat::configurator::logic::CMasterLogicItem;
using qx::ecat::configurator::logic::CPDOLogicItem;
using qx::ecat::configurator::logic::CSlaveLogicItem;
using qx::ecat::configurator::logic::CTargetLogicItem;
using qx::ecat::configurator::logic::InitCmd;

struct PdoRow {
    std::uint16_t index;
    bool assigned;
    std::uint32_t entries;
};

struct DeviceRow {
    const char* name;
    DeviceId device;
    const wchar_t* physics;
    std::vector<PdoRow> pdos;
    std::size_t initCommands;
    bool dc;
    std::uint32_t watchdogDivider;
};

std::vector<PdoRow> PdosOf(CSlaveLogicItem& slave) {
    std::vector<PdoRow> rows;
    if (slave.GetPDOCollection() == nullptr) {
        return rows;
    }
    for (const auto& child : slave.GetPDOCollection()->GetChildren()) {
        if (const auto* pdo = dynamic_cast<const CPDOLogicItem*>(child.get())) {
            rows.push_back({pdo->GetPDOIndex(), pdo->IsAssigned(), pdo->GetChildCount()});
        }
    }
    return rows;
}

bool operator==(const PdoRow& left, const PdoRow& right) {
    return left.index == right.index && left.assigned == right.assigned && left.entries == right.entries;
}

void PrintTo(const PdoRow& row, std::ostream* out) {
    *out << "{0x" << std::hex << row.index << std::dec << (row.assigned ? " assigned " : " free ")
         << row.entries << " entries}";
}

void PrintTo(const DeviceRow& row, std::ostream* out) {
    *out << row.name;
}

// The collection lists the TxPDOs before the RxPDOs.
class BusProfilesTest : public BusProfileTest, public ::testing::WithParamInterface<DeviceRow> {
protected:
    CTargetLogicItem target_{"127.0.0.3"};
    CMasterLogicItem* master_ = new CMasterLogicItem(0, &target_, L"EtherCAT Master");
};

TEST_P(BusProfilesTest, SlaveTakesPhysicsPdosInitCommandsAndWatchdogFromItsProfile) {
    const DeviceRow& row = GetParam();
    auto* const slave = new CSlaveLogicItem(IdentityOf(row.device), master_, L"Device");
    ASSERT_EQ(0, slave->GetStatus());
    ASSERT_TRUE(slave->IsProfileAvailable());

    EXPECT_EQ(qx::kfe::StringBase<wchar_t>(row.physics), slave->GetPhysicsType());
    EXPECT_EQ(row.pdos, PdosOf(*slave));
    std::vector<InitCmd> commands;
    if (slave->GetSDOCollection() != nullptr) {
        ASSERT_EQ(0, slave->GetSDOCollection()->GetInitCommands(commands));
    }
    EXPECT_EQ(row.initCommands, commands.size());
    EXPECT_EQ(row.dc, slave->IsDCSupported());
    EXPECT_EQ(row.watchdogDivider, slave->Settings().watchdogDivider);
}

INSTANTIATE_TEST_SUITE_P(
    Bus, BusProfilesTest,
    ::testing::Values(DeviceRow{"Coupler", kCoupler, L"YY", {}, 0, false, 2498},
                      DeviceRow{"InputTerminal", kInputTerminal, L"KK", {{0x1A00, true, 4}}, 0, false, 2498},
                      DeviceRow{"OutputTerminal",
                                kOutputTerminal,
                                L"KK",
                                {{0x1600, true, 2}, {0x1601, false, 1}},
                                0,
                                false,
                                2498},
                      DeviceRow{
                          "Drive", kDrive, L"YY", {{0x1A00, true, 2}, {0x1600, true, 2}}, 2, true, 1998}),
    [](const ::testing::TestParamInfo<DeviceRow>& info) { return std::string(info.param.name); });

TEST_F(BusProfileTest, TheOutputTerminalsAlternativesExcludeEachOther) {
    CTargetLogicItem target("127.0.0.3");
    auto* const master = new CMasterLogicItem(0, &target, L"EtherCAT Master");
    auto* const slave = new CSlaveLogicItem(IdentityOf(kOutputTerminal), master, L"Outputs");
    ASSERT_NE(nullptr, slave->GetPDOCollection());

    slave->GetPDOCollection()->SelectPDOs(L"5633:");

    EXPECT_EQ((std::vector<PdoRow>{{0x1600, false, 2}, {0x1601, true, 1}}), PdosOf(*slave));
    EXPECT_EQ(qx::kfe::StringBase<wchar_t>(L"5633:"), slave->GetPDOCollection()->GetSelectedPDOIndexText());
}

TEST_F(BusProfileTest, TheDrivesInitCommandsComeFromItsProfile) {
    CTargetLogicItem target("127.0.0.3");
    auto* const master = new CMasterLogicItem(0, &target, L"EtherCAT Master");
    auto* const drive = new CSlaveLogicItem(IdentityOf(kDrive), master, L"Axis 1");
    ASSERT_NE(nullptr, drive->GetSDOCollection());
    std::vector<InitCmd> commands;
    ASSERT_EQ(0, drive->GetSDOCollection()->GetInitCommands(commands));
    ASSERT_EQ(2u, commands.size());
    EXPECT_EQ(0x6060, commands[0].ObjectIndex);
    EXPECT_EQ(0, commands[0].ObjectSubIndex);
    EXPECT_EQ(2u, commands[0].SourceState);
    EXPECT_EQ(4u, commands[0].DestinationState);
    EXPECT_EQ(qx::kfe::StringBase<wchar_t>(L"08"), commands[0].Data);
    EXPECT_EQ(0x60C2, commands[1].ObjectIndex);
    EXPECT_EQ(1, commands[1].ObjectSubIndex);
    EXPECT_EQ(qx::kfe::StringBase<wchar_t>(L"Interpolation period"), commands[1].Comment);
}

} // namespace
} // namespace provider_test
