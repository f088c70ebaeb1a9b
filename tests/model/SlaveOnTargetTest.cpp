/*
 * Lets slaves ask a controller which modules sit in their slots, which PDO records a chassis has,
 * and whether the slave or module exists there at all. The fixture points an environment variable
 * at a folder of controller files, and each address constant selects one of them. A Segment joins
 * such an address to a master, and slaves added under it reach the controller through that master.
 * The position in a slave's identity decides which device of the controller answers, so it has to
 * agree with the data file.
 */
#include "SimulatedControllers.h"
#include "SlaveProfiles.h"
#include "TestLogicItem.h"

#include "model/CMasterLogicItem.h"
#include "model/CModuleLogicItem.h"
#include "model/CSlaveLogicItem.h"
#include "model/CTargetLogicItem.h"
#include "model/LogicResult.h"

#include <rpc/EcatRpcClient.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace qx::ecat::configurator::logic;
using namespace qx::test::model;

namespace {

// data/controllers/127.0.0.20.xml: position 0 the coupler (server id 1000), 1 a chassis with
// modules in slots 1 and 9 (1001), 2 a modular station not added on the server, 3 a chassis
// with modules in slots 1 and 2.
constexpr char kSlaveSegment[] = "127.0.0.20";
// A chassis whose first PDO upload asks for room for 300 records.
constexpr char kUploadNeedsMoreRoom[] = "127.0.0.21";
// A chassis with 256 PDO records, one more than the first upload has room for.
constexpr char kMoreRecordsThanFirstRoom[] = "127.0.0.22";
// A chassis whose detections and PDO upload report 1000 entries, whatever room they were given.
constexpr char kInflatedChassisCounts[] = "127.0.0.23";

// The test profiles, and targets that answer from the test controllers.
class SlaveOnTarget : public ModelProfileTest {
protected:
    void SetUp() override {
        ModelProfileTest::SetUp();
        // The empty wide literal in front makes the compiler join the narrow path macro to it as
        // one wide string.
        const std::wstring folder = std::wstring(L"" PAXUM_TEST_DATA_DIR) + L"/controllers";
        // The variable belongs to the whole process, so TearDown has to remove it or later tests
        // would still see this folder. GoogleTest runs TearDown even when this assertion fails.
        ASSERT_TRUE(SetEnvironmentVariableW(kControllerFolderVariable, folder.c_str()));
    }
    void TearDown() override { SetEnvironmentVariableW(kControllerFolderVariable, nullptr); }
};

// One target with one master. Items made with new are handed their parent and are not deleted
// here, so pointers from Add must not be used after the segment is gone.
struct Segment {
    explicit Segment(const char* address) : target(address) {}
    // Has to stay declared before master: members are initialised in declaration order, and master
    // is constructed with the address of target.
    CTargetLogicItem target;
    CMasterLogicItem* master = new CMasterLogicItem(0, &target, L"");
    CSlaveLogicItem* Add(const SlaveInfo& identity, const wchar_t* name = L"") {
        return new CSlaveLogicItem(identity, master, name);
    }
};

} // namespace

TEST_F(SlaveOnTarget, ModulesAreDetectedInBothModes) {
    Segment segment(kSlaveSegment);
    segment.Add(HarnwickIdentity(kCoupler, 0));
    CSlaveLogicItem* chassis = segment.Add(ChassisVendorIdentity(kChassis, 1));
    std::vector<DetectedModuleRecord> records;
    std::vector<std::uint16_t> slots;

    ASSERT_EQ(LogicOk, chassis->DetectModules(false, records, slots));
    ASSERT_EQ(2u, records.size());
    EXPECT_EQ((std::vector<std::uint16_t>{1, 9}), slots);
    EXPECT_EQ(716u, records[0].vendorId);
    EXPECT_EQ(0x9201u, records[0].productCode);

    // The same vectors are used again and shrink from two entries to one, so a detection replaces
    // earlier results. The other mode reports slot 2 instead of 1 and 9.
    ASSERT_EQ(LogicOk, chassis->DetectModules(true, records, slots));
    ASSERT_EQ(1u, records.size());
    EXPECT_EQ((std::vector<std::uint16_t>{2}), slots);
    EXPECT_EQ(0x9202u, records[0].productCode);
}

TEST_F(SlaveOnTarget, ASlaveThatIsNotModularDetectsNothingWithoutAsking) {
    // No server answers here, so any call would fail.
    Segment segment(kUnreachable);
    CSlaveLogicItem* coupler = segment.Add(HarnwickIdentity(kCoupler, 0));
    // Filled beforehand, so that the empty vectors below prove they were cleared rather than just
    // left alone.
    std::vector<DetectedModuleRecord> records(3);
    std::vector<std::uint16_t> slots(3);
    EXPECT_EQ(LogicOk, coupler->DetectModules(false, records, slots));
    EXPECT_TRUE(records.empty());
    EXPECT_TRUE(slots.empty());

    // The counterpart: a modular slave does ask, and here that fails. It shows that the coupler's
    // LogicOk came without a call.
    CSlaveLogicItem* station = segment.Add(HarnwickIdentity(kStation8, 2));
    EXPECT_EQ(kQeRpcServerUnreachable, station->DetectModules(false, records, slots));
    // Without a parent there is no master to ask through, which gives a code of its own rather
    // than a connection error.
    CSlaveLogicItem alone(HarnwickIdentity(kStation8), nullptr, L"");
    EXPECT_EQ(LogicNotAvailable, alone.DetectModules(false, records, slots));
}

TEST_F(SlaveOnTarget, TheFactoryStateLooksAtSlotNine) {
    Segment segment(kSlaveSegment);
    CSlaveLogicItem* used = segment.Add(ChassisVendorIdentity(kChassis, 1));
    CSlaveLogicItem* fresh = segment.Add(ChassisVendorIdentity(kChassis, 3));
    CSlaveLogicItem* station = segment.Add(HarnwickIdentity(kStation8, 2));

    // Set to the opposite of the expected answer before each call. The chassis at position 1 has a
    // module in slot 9 and so is not fresh; the one at position 3 has modules in slots 1 and 2
    // only and is.
    bool answer = true;
    EXPECT_EQ(LogicOk, used->IsFactoryFresh(answer));
    EXPECT_FALSE(answer);
    answer = false;
    EXPECT_EQ(LogicOk, fresh->IsFactoryFresh(answer));
    EXPECT_TRUE(answer);
    // A modular slave that is not a chassis gets LogicOk without an answer being written. Both
    // start values are tried because one alone could agree by chance. Callers must therefore
    // initialise the flag themselves.
    for (const bool before : {false, true}) {
        answer = before;
        EXPECT_EQ(LogicOk, station->IsFactoryFresh(answer));
        EXPECT_EQ(before, answer);
    }
    // A chassis at an empty position: the failure, with the answer untouched.
    CSlaveLogicItem* missing = segment.Add(ChassisVendorIdentity(kChassis, 7));
    answer = true;
    EXPECT_EQ(kQeRpcNotFound, missing->IsFactoryFresh(answer));
    EXPECT_TRUE(answer);
}

TEST_F(SlaveOnTarget, ModulesAreFoundInTheirSlots) {
    Segment segment(kSlaveSegment);
    CSlaveLogicItem* station = segment.Add(HarnwickIdentity(kStation8, 2));
    // The three modules share one identity, so their answers can differ only through what the
    // controller reports for slots 1, 2 and 3. That the station is not added on the server does
    // not stop the look-up.
    CModuleLogicItem* present = station->CreateModuleForSlot({0, kHarnwick, kDigitalInputs, 1, 0}, 1);
    CModuleLogicItem* otherProduct = station->CreateModuleForSlot({0, kHarnwick, kDigitalInputs, 1, 0}, 2);
    CModuleLogicItem* emptySlot = station->CreateModuleForSlot({0, kHarnwick, kDigitalInputs, 1, 0}, 3);
    ASSERT_NE(nullptr, present);
    ASSERT_NE(nullptr, otherProduct);
    ASSERT_NE(nullptr, emptySlot);
    EXPECT_TRUE(station->IsModuleOnTarget(*present));
    EXPECT_FALSE(station->IsModuleOnTarget(*otherProduct));
    EXPECT_FALSE(station->IsModuleOnTarget(*emptySlot));
    bool exists = false;
    // The module's own query separates the outcome of the call from the answer: the result is a
    // code and the flag says whether it is there.
    EXPECT_EQ(LogicOk, present->ExistsOnTarget(exists));
    EXPECT_TRUE(exists);
}

TEST_F(SlaveOnTarget, TheChassisPDOsAreUploaded) {
    Segment segment(kSlaveSegment);
    CSlaveLogicItem* chassis = segment.Add(ChassisVendorIdentity(kChassis, 1));
    ASSERT_EQ(LogicOk, chassis->UploadChassisPDOs());
    const std::vector<ChassisPDORecord> records = chassis->GetChassisPDOs();
    ASSERT_EQ(3u, records.size());
    EXPECT_EQ(std::wstring(L"AI 1"), records[0].name);
    EXPECT_EQ(std::wstring(L"DO 1"), records[2].name);
    // The module code is decimal 9301, while the product codes of detected modules are compared in
    // hexadecimal.
    EXPECT_EQ(9301u, records[2].moduleCode);

    // Another slave has none, and asks nobody.
    CSlaveLogicItem* coupler = segment.Add(HarnwickIdentity(kCoupler, 0));
    EXPECT_EQ(LogicOk, coupler->UploadChassisPDOs());
    EXPECT_TRUE(coupler->GetChassisPDOs().empty());

    // A failing upload leaves no records of an earlier one.
    chassis->SetPositionAddress(6);
    // The controller has no slave at position 6, so the item that just held three records now
    // fails and must end up with none.
    EXPECT_EQ(kQeRpcNotFound, chassis->UploadChassisPDOs());
    EXPECT_TRUE(chassis->GetChassisPDOs().empty());
}

TEST_F(SlaveOnTarget, AnUploadThatNeedsMoreRoomIsAskedOnceMore) {
    Segment segment(kUploadNeedsMoreRoom);
    CSlaveLogicItem* chassis = segment.Add(ChassisVendorIdentity(kChassis, 0));
    ASSERT_EQ(LogicOk, chassis->UploadChassisPDOs());
    const std::vector<ChassisPDORecord> records = chassis->GetChassisPDOs();
    // The controller asked for room for 300 records and then delivered two. The list has the
    // delivered length, not that of the room.
    ASSERT_EQ(2u, records.size());
    EXPECT_EQ(std::wstring(L"AI 2"), records[1].name);

    // The server itself refuses a room that is too small: only a second call with the room it
    // reported gets every record.
    Segment full(kMoreRecordsThanFirstRoom);
    CSlaveLogicItem* large = full.Add(ChassisVendorIdentity(kChassis, 0));
    ASSERT_EQ(LogicOk, large->UploadChassisPDOs());
    const std::vector<ChassisPDORecord> all = large->GetChassisPDOs();
    // 256 records against a first room of 255. The last one, AI 256, is exactly the record that
    // the first call could not have held.
    ASSERT_EQ(256u, all.size());
    EXPECT_EQ(std::wstring(L"AI 256"), all[255].name);
}

TEST_F(SlaveOnTarget, CountsBeyondTheRoomGivenAreNotBelieved) {
    // The detections have room for 256 modules and the upload for 255 records: a count of
    // 1000 gives no more entries than that, and the ones the server wrote come first.
    Segment segment(kInflatedChassisCounts);
    CSlaveLogicItem* chassis = segment.Add(ChassisVendorIdentity(kChassis, 0));
    std::vector<DetectedModuleRecord> records;
    std::vector<std::uint16_t> slots;
    // The modes fill the first entries differently: slot 3 comes first in one and slot 1 in the
    // other, with product 0x9202 at index 0 or 1. Both are cut from 1000 to 256 entries.
    for (const bool fpgaMode : {false, true}) {
        ASSERT_EQ(LogicOk, chassis->DetectModules(fpgaMode, records, slots)) << fpgaMode;
        EXPECT_EQ(256u, records.size()) << fpgaMode;
        ASSERT_EQ(256u, slots.size()) << fpgaMode;
        EXPECT_EQ(fpgaMode ? 3 : 1, slots[0]) << fpgaMode;
        EXPECT_EQ(0x9202u, records[fpgaMode ? 0 : 1].productCode) << fpgaMode;
    }

    ASSERT_EQ(LogicOk, chassis->UploadChassisPDOs());
    const std::vector<ChassisPDORecord> uploaded = chassis->GetChassisPDOs();
    // Here the room is 255, so 1000 is cut to that. The first two records carry the server's data.
    ASSERT_EQ(255u, uploaded.size());
    EXPECT_EQ(std::wstring(L"AI 1"), uploaded[0].name);
    EXPECT_EQ(std::wstring(L"DO 1"), uploaded[1].name);
    EXPECT_EQ(9301u, uploaded[1].moduleCode);
}

TEST_F(SlaveOnTarget, TheSlaveIsFoundByItsIdentityAndByItsName) {
    Segment segment(kSlaveSegment);
    CSlaveLogicItem* coupler = segment.Add(HarnwickIdentity(kCoupler, 0));
    CSlaveLogicItem* chassis = segment.Add(ChassisVendorIdentity(kChassis, 1));
    CSlaveLogicItem* notAdded = segment.Add(MakeSlaveInfo(kHarnwick, kStation8, 1, 5, L"", 2));
    // Add passed an empty name, so the slave has been given one. The search by name further down
    // relies on it being the name the controller has for slave 1001.
    EXPECT_EQ(L"Device2", Exact(chassis->GetName()));

    std::uint32_t id = 0;
    EXPECT_EQ(LogicOk, coupler->FindOnTarget(id));
    EXPECT_EQ(1000u, id);
    EXPECT_EQ(LogicOk, chassis->FindOnTarget(id));
    EXPECT_EQ(1001u, id);
    // A marker that shows a failed look-up leaves the id as it was, so callers must look at the
    // result before they use the id.
    id = 55;
    EXPECT_EQ(LogicInvalidArgument, notAdded->FindOnTarget(id));
    EXPECT_EQ(55u, id);
    // Another serial number is another device.
    coupler->GetIdentity().serialNumber = 9;
    // GetIdentity gives access to the slave's own data, so the assignment changed the slave
    // itself. Serial numbers count in this look-up, although CreateSlave ignores them.
    EXPECT_EQ(LogicInvalidArgument, coupler->FindOnTarget(id));

    EXPECT_EQ(LogicOk, chassis->SearchOnTargetByName(id));
    EXPECT_EQ(1001u, id);
    // The server's slave of that name sits at another position.
    chassis->Rename(L"Device");
    // Two different failures: a name that exists at another position gives LogicInvalidArgument,
    // while a name the controller does not know passes on the server's own not-found code.
    EXPECT_EQ(LogicInvalidArgument, chassis->SearchOnTargetByName(id));
    chassis->Rename(L"Nobody");
    EXPECT_EQ(kQeRpcNotFound, chassis->SearchOnTargetByName(id));

    bool exists = false;
    // The slave is still called Nobody at this point, so existence does not depend on the name.
    // Position 3 also holds a chassis and answers yes.
    EXPECT_EQ(LogicOk, chassis->ExistsOnTarget(exists));
    EXPECT_TRUE(exists);
    chassis->SetPositionAddress(3);
    EXPECT_EQ(LogicOk, chassis->ExistsOnTarget(exists));
    EXPECT_TRUE(exists);
    chassis->SetPositionAddress(9);
    // An empty position is an answer, not an error: LogicOk with false.
    EXPECT_EQ(LogicOk, chassis->ExistsOnTarget(exists));
    EXPECT_FALSE(exists);
}

TEST_F(SlaveOnTarget, LookUpsNeedAProfileAndAMaster) {
    Segment segment(kSlaveSegment);
    // A vendor without a profile. The look-ups give up although the controller itself could be
    // reached.
    CSlaveLogicItem* unknown = segment.Add(MakeSlaveInfo(0x777, 1, 1, 0, L"", 0));
    std::uint32_t id = 0;
    EXPECT_EQ(LogicNotAvailable, unknown->FindOnTarget(id));
    EXPECT_EQ(LogicNotAvailable, unknown->SearchOnTargetByName(id));
    CSlaveLogicItem alone(HarnwickIdentity(kCoupler), nullptr, L"");
    EXPECT_EQ(LogicNotAvailable, alone.FindOnTarget(id));
    EXPECT_EQ(LogicNotAvailable, alone.SearchOnTargetByName(id));
    bool exists = true;
    // Without a master ExistsOnTarget does not fail like the two look-ups but answers no. The flag
    // starts as true to show that it is written.
    EXPECT_EQ(LogicOk, alone.ExistsOnTarget(exists));
    EXPECT_FALSE(exists);
}
