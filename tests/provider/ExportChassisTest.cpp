// The chassis page's functions over slaves of a simulated controller (data/controllers/
// 127.0.0.30.xml) and the model's invented profiles, with a second chassis beside them
// (data/ddm).

#include "HostHandles.h"
#include "SimulatedControllerEnvironment.h"
#include "SlaveProfiles.h"

#include "model/LiveLogicItems.h"
#include "provider/ExportedFunctions.h"

#include <rpc/EcatRpcClient.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace provider_test {
namespace {

namespace logic = qx::ecat::configurator::logic;

// The exported functions return signed 32-bit values, so the codes are cast to compare equal:
// 0x80054402 becomes -2147138558.
constexpr std::int32_t kBadItem = static_cast<std::int32_t>(0x80054402);
constexpr std::int32_t kOfflineAdapter = static_cast<std::int32_t>(0x80054520);

// 716 also turns up as an expected vendor entry for the second chassis, whose modules are listed
// with their own vendor id.
constexpr std::uint32_t kChassisVendor = 716;
constexpr std::uint32_t kFirstChassis = 7321;
constexpr std::uint32_t kSecondChassis = 7322;
constexpr std::uint32_t kStation8 = 0x3001;

// The positions of the controller's segment.
constexpr std::uint16_t kUsedChassis = 0;
// Nothing is in slot 9 of this chassis, which is what makes it count as factory fresh.
constexpr std::uint16_t kFreshChassis = 1;
constexpr std::uint16_t kSecondChassisPosition = 2;
constexpr std::uint16_t kStation = 3;
// No slave answers at this position, so a request for it brings back the target's not-found code.
constexpr std::uint16_t kEmptyPosition = 4;

using Entries = std::vector<std::uint16_t>;

// Builds a small logic tree by hand, a target with one master on adapter 0, and hangs slaves under
// it whose positions select the devices of the simulated controller.
class ExportChassisTest : public ExportTest {
protected:
    // The profile folders are set before a test makes its first slave, and the simulated
    // controllers are switched on last, once the base fixture is ready.
    void SetUp() override {
        ExportTest::SetUp();
        ConfDDManager* const manager = logic::GetModelDeviceManager();
        ASSERT_NE(nullptr, manager);
        // The empty wide literal in front makes the whole joined path a wide string.
        ASSERT_EQ(0, manager->SetProfileFolders(L"" PAXUM_TEST_DATA_DIR L"/../../model/data/ddm",
                                                L"" PAXUM_TEST_DATA_DIR L"/ddm"));
        controllers_.Set();
    }
    // Undone in reverse order: the controllers go before the base fixture is torn down.
    void TearDown() override {
        controllers_.Unset();
        ExportTest::TearDown();
    }

    // Returns the item as the 32-bit value that the exported functions take. The slave is made
    // with new and belongs to its parent master, so tests do not delete it.
    std::int32_t Slave(std::uint32_t vendor, std::uint32_t product, std::uint16_t position,
                       logic::CMasterLogicItem* master = nullptr) {
        const SlaveInfo identity = logic::MakeSlaveInfo(vendor, product, 1, 0, L"", position);
        return logic::ToLogicItemPtr(new logic::CSlaveLogicItem(identity, master != nullptr ? master : master_, L""));
    }
    std::int32_t Chassis(std::uint16_t position) { return Slave(kChassisVendor, kFirstChassis, position); }

    SimulatedControllerEnvironment controllers_;
    // Declared before master_, whose initialiser takes its address. The address text is what leads
    // to the simulated controller.
    logic::CTargetLogicItem target_{"127.0.0.30"};
    logic::CMasterLogicItem* master_ = new logic::CMasterLogicItem(0, &target_, L"");
};

// The starting values are the opposite of the expected answers, 1 to 0 and 0 to 1, so each answer
// must have been written. 0x5A marks the cases in which the flag has to stay untouched, with or
// without a failure code.
TEST_F(ExportChassisTest, IsFactoryFreshAsksTheChassisOnTheTarget) {
    const struct {
        const char* what;
        std::int32_t slave;
        std::uint8_t before;
        std::int32_t result;
        std::uint8_t after;
    } cases[] = {
        {"a module in slot 9", Chassis(kUsedChassis), 1, 0, 0},
        {"slot 9 empty", Chassis(kFreshChassis), 0, 0, 1},
        {"not a chassis: unchanged", Slave(kHarnwick, kStation8, kStation), 0x5A, 0, 0x5A},
        {"not on the segment: the target's failure", Chassis(kEmptyPosition), 0x5A, kQeRpcNotFound, 0x5A},
    };
    for (const auto& c : cases) {
        std::uint8_t fresh = c.before;
        EXPECT_EQ(c.result, IsFactoryFresh(c.slave, &fresh)) << c.what;
        EXPECT_EQ(c.after, fresh) << c.what;
    }
}

// None of these slaves can be asked on a target, so the flag must keep its 0x5A. The offline
// adapter has a code of its own here, whereas GetModuleList answers it with the bad-item code.
TEST_F(ExportChassisTest, IsFactoryFreshNeedsASlaveUnderAMasterOnARealAdapter) {
    auto* offline = new logic::CMasterLogicItem(logic::OfflineAdapterIndex, &target_, L"Offline");
    // Lives on the stack because it has no parent that would delete it.
    logic::CSlaveLogicItem alone(logic::MakeSlaveInfo(kChassisVendor, kFirstChassis, 1, 0, L"", 1), nullptr, L"");
    const struct {
        const char* what;
        std::int32_t slave;
        std::int32_t result;
    } cases[] = {
        {"under the offline adapter", Slave(kChassisVendor, kFirstChassis, kFreshChassis, offline), kOfflineAdapter},
        {"a slave without a master", logic::ToLogicItemPtr(&alone), kBadItem},
        {"a master", logic::ToLogicItemPtr(master_), kBadItem},
        {"null", 0, kBadItem},
    };
    for (const auto& c : cases) {
        std::uint8_t fresh = 0x5A;
        EXPECT_EQ(c.result, IsFactoryFresh(c.slave, &fresh)) << c.what;
        EXPECT_EQ(0x5A, fresh) << c.what;
    }
}

// Entry i stands for slot i + 1, and an empty slot gives 0 in both lists. Product 0x9201 appears
// in slot 1 of the first chassis with vendor 0x1C47 and in slot 4 of the second chassis with
// vendor 716, so the page's vendor id depends on the device and not only on the module.
TEST_F(ExportChassisTest, GetModuleListFillsTheEntriesOfSlotsOneToEight) {
    const struct {
        const char* what;
        std::int32_t slave;
        Entries vendors;
        Entries products;
    } cases[] = {
        // Out of the factory state the modules run through the FPGA. Slots 0, 9 and 12 are not
        // listed; the maker's modules go by the page's vendor id, others by their id's low 16
        // bits; a negative product code by its magnitude.
        {"a chassis with a module in slot 9", Chassis(kUsedChassis), {0x1C47, 0, 0x0539, 0, 0, 0, 0, 0xA3C0},
         {0x9201, 0, 0xFFFE, 0, 0, 0, 0, 0x0301}},
        {"a chassis in the factory state", Chassis(kFreshChassis), {0, 0x1C47, 0, 0, 0, 0, 0, 0},
         {0, 0x9202, 0, 0, 0, 0, 0, 0}},
        {"the device whose modules keep their vendor id",
         Slave(kChassisVendor, kSecondChassis, kSecondChassisPosition), {0, 0, 0, 716, 0, 0, 0, 0},
         {0, 0, 0, 0x9201, 0, 0, 0, 0}},
        {"a station of another maker", Slave(kHarnwick, kStation8, kStation), {0xA3C0, 0, 0, 0, 0, 0, 0, 0},
         {0x0301, 0, 0, 0, 0, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        // A fresh owner for each case; the arrays made by the call belong to the caller and are
        // released through it.
        HostHandles handles;
        HostHandle vendors = nullptr;
        HostHandle products = nullptr;
        EXPECT_EQ(0, GetModuleList(c.slave, &vendors, &products)) << c.what;
        ASSERT_NE(nullptr, handles.Adopt(vendors)) << c.what;
        ASSERT_NE(nullptr, handles.Adopt(products)) << c.what;
        EXPECT_EQ(c.vendors, HostHandles::Elements<std::uint16_t>(vendors)) << c.what;
        EXPECT_EQ(c.products, HostHandles::Elements<std::uint16_t>(products)) << c.what;
    }
}

TEST_F(ExportChassisTest, GetModuleListKeepsLargerArraysAndGrowsSmallerOnes) {
    HostHandles handles;
    // Twelve entries: the count stays, entries 8 to 11 are not touched.
    HostHandle vendors = handles.Array(Entries{9, 9, 9, 9, 9, 9, 9, 9, 10, 11, 12, 13});
    // Three entries: grown to eight.
    HostHandle products = handles.Array(Entries{7, 7, 7});
    // The handles are remembered because the page keeps using them: an array may be resized behind
    // its handle, but the handle must not be replaced.
    const HostHandle heldVendors = vendors;
    const HostHandle heldProducts = products;
    EXPECT_EQ(0, GetModuleList(Chassis(kFreshChassis), &vendors, &products));
    EXPECT_EQ(heldVendors, vendors);
    EXPECT_EQ(heldProducts, products);
    // All of the first eight entries are rewritten, so the old 9s turn into 0 for empty slots,
    // while 10 to 13 remain.
    EXPECT_EQ((Entries{0, 0x1C47, 0, 0, 0, 0, 0, 0, 10, 11, 12, 13}), HostHandles::Elements<std::uint16_t>(vendors));
    EXPECT_EQ((Entries{0, 0x9202, 0, 0, 0, 0, 0, 0}), HostHandles::Elements<std::uint16_t>(products));

    // A negative count: a new array in the place.
    HostHandle negative = handles.Array(Entries{1});
    // The count is spoiled after the array is made, giving a handle that is valid but whose size
    // makes no sense.
    HostHandles::Count(negative, -1);
    HostHandle place = negative;
    HostHandle others = nullptr;
    EXPECT_EQ(0, GetModuleList(Chassis(kFreshChassis), &place, &others));
    // The new array needs an owner of its own; the one with the negative count still belongs to
    // handles, although place no longer points to it.
    handles.Adopt(place);
    handles.Adopt(others);
    EXPECT_NE(negative, place);
    EXPECT_EQ(8, HostHandles::Count(place));
}

// On failure the page must find its handles as they were: the vendor handle keeps its value and
// the product handle stays null.
TEST_F(ExportChassisTest, GetModuleListHandsOutNothingOnFailure) {
    auto* offline = new logic::CMasterLogicItem(logic::OfflineAdapterIndex, &target_, L"Offline");
    logic::CSlaveLogicItem alone(logic::MakeSlaveInfo(kChassisVendor, kFirstChassis, 1, 0, L"", 1), nullptr, L"");
    unsigned char strayBlock[4] = {};
    // A handle to a block on the stack that the handle functions did not allocate, so the attempt
    // to resize it fails. Its zero bytes read as an element count of 0.
    unsigned char* strayMaster = strayBlock;
    const struct {
        const char* what;
        std::int32_t slave;
        HostHandle vendors;
        std::int32_t result;
    } cases[] = {
        {"not on the segment", Chassis(kEmptyPosition), nullptr, kQeRpcNotFound},
        // The target has no adapter 256 to ask.
        {"under the offline adapter", Slave(kChassisVendor, kFirstChassis, kFreshChassis, offline), nullptr,
         kBadItem},
        {"a slave without a master", logic::ToLogicItemPtr(&alone), nullptr, kBadItem},
        {"null", 0, nullptr, kBadItem},
        {"a vendor array that cannot be sized", Chassis(kFreshChassis), &strayMaster, E_OUTOFMEMORY},
    };
    for (const auto& c : cases) {
        HostHandle vendors = c.vendors;
        HostHandle products = nullptr;
        EXPECT_EQ(c.result, GetModuleList(c.slave, &vendors, &products)) << c.what;
        EXPECT_EQ(c.vendors, vendors) << c.what;
        EXPECT_EQ(nullptr, products) << c.what << ": a new array made on the way is not handed out";
    }
    // The failed call must not have written a count or an entry into the start of the block.
    EXPECT_EQ(0, strayBlock[0]);
}

} // namespace
} // namespace provider_test
