// ValidateDeviceProfiles: the page's clusters to the manager's records and back.

#include "HostHandles.h"

#include "provider/ExportProfiles.h"
#include "provider/ExportedFunctions.h"
#include "support/HeapRefusals.h"
#include "support/RefusalLoop.h"

#include <ddm/DeviceDescriptionManager.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace provider_test {
namespace {

using qx::ecat::configurator::ov::ProfileValidationCluster;
using qx::ecat::configurator::ov::ValidateProfilesWith;

// Runs the cluster validation against a scripted manager and, in the last test, through the export
// itself. Each test packs clusters into an array handle, makes the call and reads the array again,
// because the answers are written into the clusters in place. Clusters start with status 99 and
// flag 9, which no script hands out, so a field that was passed over can be told from an answered
// one. A text handle that the call makes belongs to the test afterwards and has to be adopted,
// while one that the test put into the cluster is already owned.
constexpr std::int32_t kNotAvailable = static_cast<std::int32_t>(0x80054400);
constexpr std::int32_t kOutOfMemory = static_cast<std::int32_t>(0x80054401);
constexpr std::int32_t kBadArray = static_cast<std::int32_t>(0x80054406);

// A manager that only validates: it keeps the names it was handed and answers each record from
// its script (by the record's place), a status of 0 with an out text and a flag.
class ValidatingManager final : public ConfDDManager {
public:
    // outText is kept as a bare pointer and read at each validation, so it has to outlive the
    // manager and may not be null; the tests use literals.
    struct Answer {
        std::int32_t status;
        const wchar_t* outText;
        std::uint8_t flag;
    };

    // The result is returned whatever the script says, so a manager can fill its records and still
    // fail. The script may be shorter than the records it meets.
    explicit ValidatingManager(std::vector<Answer> answers, std::int32_t result = 0)
        : answers_(std::move(answers)), result_(result) {}

    // Holds the names of the latest validation only, one for each record in record order, also for
    // records beyond the script.
    std::vector<std::wstring> names;

    // The tests keep the manager on the stack, so the count is a constant and Release deletes
    // nothing.
    uint32_t QX_DDM_CALL AddRef() override { return 1; }
    uint32_t QX_DDM_CALL Release() override { return 1; }
    int32_t QX_DDM_CALL FindSlaveProfile(SlaveInfo, DeviceProfile** profile) override { return None(profile); }
    int32_t QX_DDM_CALL FindModuleProfile(uint32_t, uint32_t, const wchar_t*, uint32_t,
                                          DeviceProfile** profile) override {
        return None(profile);
    }
    int32_t QX_DDM_CALL GetVendors(uint32_t, DDVendorRecord*, uint32_t* count) override { return Empty(count); }
    int32_t QX_DDM_CALL GetGroups(uint32_t, uint32_t, DDGroupRecord*, uint32_t* count) override {
        return Empty(count);
    }
    int32_t QX_DDM_CALL GetDevices(uint32_t, const DDGroupRecord*, uint32_t, uint32_t, DDDeviceRecord*,
                                   uint32_t* count) override {
        return Empty(count);
    }
    int32_t QX_DDM_CALL GetSlotGroupModules(uint32_t, const DDDeviceRecord*, const DDSlotGroupRecord*, uint32_t,
                                            DDModuleRecord*, uint32_t* count) override {
        return Empty(count);
    }
    int32_t QX_DDM_CALL GetModuleCodes(uint32_t, const DDDeviceRecord*, uint32_t, uint32_t*,
                                       uint32_t* count) override {
        return Empty(count);
    }
    int32_t QX_DDM_CALL GetSlotGroups(uint32_t, const DDDeviceRecord*, uint32_t, DDSlotGroupRecord*,
                                      uint32_t* count) override {
        return Empty(count);
    }
    int32_t QX_DDM_CALL SetProfileFolders(const wchar_t*, const wchar_t*) override { return 0; }
    int32_t QX_DDM_CALL RescanProfiles() override { return 0; }
    // A record beyond the script keeps what the caller put into it. With three answers and four
    // records, the fourth comes back with the caller's own status, text and flag, which shows how
    // the records were prepared.
    int32_t QX_DDM_CALL ValidateProfiles(ProfileValidationRecord* records, uint32_t count) override {
        names.clear();
        for (uint32_t i = 0; i < count; ++i) {
            names.push_back(records[i].profileName);
            if (i < answers_.size()) {
                records[i].status = answers_[i].status;
                wcscpy(records[i].outText, answers_[i].outText);
                records[i].flag = answers_[i].flag;
            }
        }
        return result_;
    }

private:
    // A failing lookup also clears the out pointer, so a caller that looks only at the pointer
    // finds no profile either.
    static int32_t None(DeviceProfile** profile) {
        *profile = nullptr;
        return -1;
    }
    // Answers success with nothing listed, so a list query on this manager ends as an empty list
    // and not as an error.
    static int32_t Empty(uint32_t* count) {
        *count = 0;
        return 0;
    }

    std::vector<Answer> answers_;
    std::int32_t result_;
};

using ExportProfilesTest = ExportTest;

TEST_F(ExportProfilesTest, EachClusterGoesToTheManagerAndTakesItsAnswer) {
    // The second answer pairs a failing status with a text and a flag: the text must not reach the
    // cluster, but the status and the flag must. The fourth cluster has no answer here.
    ValidatingManager manager({{0, L"Velmark: 3 devices", 1}, {-5, L"ignored", 1}, {0, L"", 0}});
    HostHandles handles;
    const HostHandle keptText = handles.String("kept");
    const HostHandle sizedText = handles.String("a text longer than the answer");
    // 600 bytes whose first x stands right after the 511th byte, so a cut one byte too late would
    // show as an x in the name that the manager keeps.
    const std::string longName = std::string(511, 'n') + std::string(89, 'x');
    HostHandle clusters = handles.Array(std::vector<ProfileValidationCluster>{
        {handles.String(Ansi(L"Velm\u00E4rk.xml")), nullptr, 99, 9},
        // A status other than 0 leaves the out text as it was.
        {handles.String("broken.xml"), keptText, 99, 9},
        // At most 511 bytes of a name are handed on; a cluster without a name hands the empty one.
        {handles.String(longName), sizedText, 99, 9},
    });
    // The elements hold handles, not texts, so the longer array refers to the same strings as the
    // first one. Each string is still owned once, and both arrays are disposed of at the end.
    std::vector<ProfileValidationCluster> withoutName = HostHandles::Elements<ProfileValidationCluster>(clusters);
    withoutName.push_back({nullptr, nullptr, 99, 9});
    clusters = handles.Array(withoutName);

    EXPECT_EQ(0, ValidateProfilesWith(&manager, &clusters));
    // The manager sees wide names though the clusters hold ANSI bytes. The first name comes back
    // unchanged only where the ANSI code page has its umlaut.
    EXPECT_EQ((std::vector<std::wstring>{L"Velm\u00E4rk.xml", L"broken.xml", std::wstring(511, L'n'), L""}),
              manager.names);
    const std::vector<ProfileValidationCluster> answered = HostHandles::Elements<ProfileValidationCluster>(clusters);
    ASSERT_EQ(4u, answered.size());
    // This cluster came with a null text, so the call made the handle, and nobody else would
    // dispose of it.
    handles.Adopt(answered[0].outText);
    EXPECT_EQ("Velmark: 3 devices", HostHandles::Text(answered[0].outText));
    EXPECT_EQ(0, answered[0].status);
    EXPECT_EQ(1, answered[0].flag);
    // Both the handle and its bytes are compared, since a text written in place would leave the
    // handle the same.
    EXPECT_EQ(keptText, answered[1].outText);
    EXPECT_EQ("kept", HostHandles::Text(keptText));
    EXPECT_EQ(-5, answered[1].status);
    EXPECT_EQ(1, answered[1].flag);
    // A cluster's out handle is sized in place.
    EXPECT_EQ(sizedText, answered[2].outText);
    // An empty answer with status 0 is still an answer: the old text shrinks to a count of 0 and
    // is not kept.
    EXPECT_EQ("", HostHandles::Text(sizedText));
    EXPECT_EQ(0, answered[2].flag);
    // The fourth record's status is the one the manager left: 0, with an empty text.
    handles.Adopt(answered[3].outText);
    EXPECT_EQ(0, answered[3].status);
    EXPECT_EQ("", HostHandles::Text(answered[3].outText));
}

TEST_F(ExportProfilesTest, WhatEndsTheValidationBeforeAnyClusterIsAnswered) {
    HostHandles handles;
    const HostHandle keptText = handles.String("kept");
    const std::vector<ProfileValidationCluster> one = {{handles.String("a.xml"), keptText, 99, 9}};
    // This manager answers its record with status 0 and a text before it returns -7. The cluster
    // must still read 99 and "kept", so records may be copied back only once the manager's result
    // is known to be good.
    ValidatingManager refusing({{0, L"never handed out", 1}}, -7);
    ValidatingManager answering({{0, L"never handed out", 1}});
    HostHandle negative = handles.Array(one);
    // Only the count is overwritten; the element stays behind it, so the refusal has to come from
    // the count itself.
    HostHandles::Count(negative, -1);
    unsigned char* noBlock = nullptr;
    HostHandle missing = nullptr;
    // A handle that is not null but whose block pointer is, which a test of the handle alone would
    // let through.
    HostHandle blockless = &noBlock;
    HostHandle array = handles.Array(one);
    const struct {
        const char* what;
        ConfDDManager* manager;
        HostHandle* clusters;
        std::int32_t result;
    } cases[] = {
        {"the manager's failure", &refusing, &array, -7},
        {"no manager", nullptr, &array, kNotAvailable},
        {"no place", &answering, nullptr, E_POINTER},
        {"no array", &answering, &missing, E_POINTER},
        {"no block", &answering, &blockless, E_POINTER},
        {"a negative count", &answering, &negative, kBadArray},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.result, ValidateProfilesWith(c.manager, c.clusters)) << c.what;
        // The cluster is read from the same array after every row, so a row that changed it fails
        // under its own name. The negative array shares keptText, so the text check covers that
        // row too.
        const ProfileValidationCluster cluster = HostHandles::Elements<ProfileValidationCluster>(array)[0];
        EXPECT_EQ(99, cluster.status) << c.what;
        EXPECT_EQ("kept", HostHandles::Text(keptText)) << c.what;
    }
}

TEST_F(ExportProfilesTest, TheRecordsThatCannotBeHadAnswerOutOfMemory) {
    HostHandles handles;
    HostHandle clusters = handles.Array(std::vector<ProfileValidationCluster>{
        {handles.String("a.xml"), nullptr, 99, 9}, {handles.String("b.xml"), nullptr, 99, 9}});
    qx::test::HeapRefusals refusals;
    qx::test::RefusalLoop loop(refusals);
    // The clusters live across the rounds while the manager is made anew in each, so a refused
    // round must leave them fit for the next call.
    while (loop.NextRound()) {
        // The manager's own blocks end with the round.
        ValidatingManager manager({{0, L"summary", 1}, {0, L"summary", 1}});
        const std::int32_t result = loop.Run([&] { return ValidateProfilesWith(&manager, &clusters); });
        // Runs after refused rounds as well; clusters that got no text hold null, which Adopt
        // passes over.
        for (const ProfileValidationCluster& cluster : HostHandles::Elements<ProfileValidationCluster>(clusters)) {
            handles.Adopt(cluster.outText);
        }
        if (loop.Refused()) {
            EXPECT_EQ(kOutOfMemory, result) << loop;
        } else {
            EXPECT_EQ(0, result);
        }
    }
    // Without a refused round the out-of-memory check above would never have run, and the test
    // would pass while proving nothing.
    EXPECT_LT(0u, loop.RefusedRounds());
}

TEST_F(ExportProfilesTest, TheExportAsksTheProvidersManager) {
    HostHandles handles;
    // The leading wide literal makes the whole joined path wide even if the macro is a narrow one;
    // Ansi then gives the bytes that a cluster's name holds.
    const std::string profile = Ansi(L"" PAXUM_BUS_PROFILE_DIR L"/PaxumECAT/DD/VelmarkTerminals.xml");
    HostHandle clusters = handles.Array(std::vector<ProfileValidationCluster>{
        {handles.String(profile), nullptr, 99, 9}, {handles.String("no such file.xml"), nullptr, 99, 9}});
    EXPECT_EQ(0, ValidateDeviceProfiles(&clusters));
    const std::vector<ProfileValidationCluster> answered = HostHandles::Elements<ProfileValidationCluster>(clusters);
    handles.Adopt(answered[0].outText);
    EXPECT_EQ(0, answered[0].status);
    // Stops the test here, because reading the text of a null handle would crash it.
    ASSERT_NE(nullptr, answered[0].outText);
    EXPECT_FALSE(HostHandles::Text(answered[0].outText).empty());
    // Only a status other than 0 is asked for, not a certain code. The call as a whole still
    // answers 0, so one bad file does not fail the others, and it leaves no text handle behind.
    EXPECT_NE(0, answered[1].status);
    EXPECT_EQ(nullptr, answered[1].outText);
}

} // namespace
} // namespace provider_test
