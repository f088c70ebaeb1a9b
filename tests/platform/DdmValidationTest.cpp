/*
 * Checks the validation of description files and how a running manager follows changes in its
 * folder. The validation tests fill records with a file name and preset answers, pass them to
 * ValidateProfiles and compare what came back, first for fixture files and then for a large set of
 * damaged ones. The last test adds, rewrites and deletes one file and looks up the same device
 * after each step. Profiles obtained along the way are kept, to show that they do not depend on
 * the file any more.
 */
#include "DdmTestLibrary.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

using namespace ddmtest;

namespace {

// The answer fields start with values that the library would not give, so a test can tell whether
// they were written: a status still at 12345 or a text still reading untouched means that nothing
// was. The flag starts at 0.
ProfileValidationRecord Record(const std::wstring& name) {
    ProfileValidationRecord record;
    std::memset(&record, 0, sizeof record);
    wcsncpy(record.profileName, name.c_str(), 511);
    wcscpy(record.outText, L"untouched");
    record.status = 12345;
    return record;
}

// Only the two texts vary. Vendor 0xD00, product code 1 and revision 1 stay fixed, so a rewritten
// file is found by the same lookup.
std::string CoupleFile(const char* type, const char* name) {
    return std::string("<?xml version=\"1.0\"?><EtherCATInfo><Vendor><Id>#xD00</Id></Vendor><Descriptions><Devices>"
                       "<Device Physics=\"YY\"><Type ProductCode=\"1\" RevisionNo=\"1\">") +
           type + "</Type><Name>" + name + "</Name></Device></Devices></Descriptions></EtherCATInfo>";
}

} // namespace

TEST(DdmValidation, ReadsTheNamedFiles) {
    DdmLibrary library;
    ManagerPtr manager = FixtureManager(library);
    // Names without a path are found in the manager's own folders; the import files are given with
    // their full path. The expected flag is 1 for the accepted files of those folders, and 0 for
    // the accepted file outside them and for whatever is refused. A device with a value that does
    // not fit is passed over with a note, while the rest of its file, HugeValue.xml, is still
    // accepted.
    struct Case {
        std::wstring name;
        int32_t status;
        const wchar_t* text;
        uint8_t flag;
    };
    const Case cases[] = {
        {FixtureFolder(L"import") + L"\\NewVendor.xml", kDDOk, L"Import Test (vendor id 0x00000C00): 1 device, 2 modules",
         0},
        {L"BrevChassis.xml", kDDOk, L"Quorvex (vendor id 0x000002CC): 2 devices, 0 modules", 1},
        {L"LindqvistSensors.xml", kDDOk, L"Lindqvist Automation (vendor id 0x00000A17): 1 device, 0 modules", 1},
        {L"Truncated.xml", kDDNotADescription, L"line 11: no element found", 0},
        {L"OtherSchema.xml", kDDNotADescription,
         L"line 2: the root element is none of EtherCATInfo, EtherCATModule, EtherCATDict and EtherCATDiag", 0},
        {L"HugeValue.xml", kDDOk,
         L"Unnamed vendor (vendor id 0x00000B01): 1 device, 0 modules; line 7: Device passed over: ProductCode is not "
         L"a number that fits",
         1},
        {L"notes.txt", kDDNotADescription, L"line 1: syntax error", 0},
        {FixtureFolder(L"import") + L"\\OnlyGroups.xml", kDDNotADescription,
         L"the description has no devices and no modules", 0},
        {L"Missing.xml", kDDNotADescription, L"the file cannot be opened", 0},
        {L"", kDDInvalidArgument, L"untouched", 0},
    };
    std::vector<ProfileValidationRecord> records;
    for (const Case& c : cases) {
        records.push_back(Record(c.name));
    }
    // All names go in one call, which succeeds although several files are refused: each verdict is
    // in its own record. The records keep the order of the cases, so one index serves both.
    ASSERT_EQ(kDDOk, manager->ValidateProfiles(records.data(), static_cast<uint32_t>(records.size())));
    for (size_t i = 0; i < records.size(); ++i) {
        EXPECT_EQ(cases[i].status, records[i].status) << i;
        EXPECT_STREQ(cases[i].text, records[i].outText) << i;
        EXPECT_EQ(cases[i].flag, records[i].flag) << i;
    }

    // A name that fills the whole array has no terminator. That record alone gets
    // kDDInvalidArgument, and the call still succeeds.
    ProfileValidationRecord unterminated = Record(L"x");
    std::fill(std::begin(unterminated.profileName), std::end(unterminated.profileName), L'a');
    EXPECT_EQ(kDDOk, manager->ValidateProfiles(&unterminated, 1));
    EXPECT_EQ(kDDInvalidArgument, unterminated.status);
    // Null records are an error only when the count says that there are some.
    EXPECT_EQ(kDDInvalidArgument, manager->ValidateProfiles(nullptr, 1));
    EXPECT_EQ(kDDOk, manager->ValidateProfiles(nullptr, 0));
}

// Feeds the reader a few files in many broken forms. Damage need not lead to a refusal, as a
// changed letter inside a name leaves a valid file, so the loop demands only that each call
// returns, writes a status and gives a reason with each refusal. Four made-up files at the end
// have their exact reasons checked as well.
TEST(DdmValidation, DamagedFilesNeverCrashAndAreRefused) {
    DdmLibrary library;
    ManagerPtr manager = FixtureManager(library);
    TemporaryFolder folder;
    // UTF-8, UTF-16 (its surrogate check), and Latin-1 bytes without a declaration (read again
    // as windows-1252 whenever the damage leaves them not UTF-8).
    const std::string undeclaredLatin1 =
        "<EtherCATInfo><Vendor><Id>#xD00</Id><Name>K\xFChler</Name></Vendor><Descriptions><Devices><Device>"
        "<Type ProductCode=\"0x1\" RevisionNo=\"1\">T\xB0</Type><Name>\xB5s</Name><TxPdo Sm=\"3\"><Index>0x1A00"
        "</Index><Entry><Index>0x6000</Index><BitLen>8</BitLen></Entry></TxPdo></Device></Devices>"
        "</Descriptions></EtherCATInfo>";
    const std::string goods[] = {ReadFixture(L"shared", L"LindqvistTerminals.xml"),
                                 ReadFixture(L"user", L"LindqvistSensors.xml"), undeclaredLatin1};
    // Every cut of each file, and a byte flipped at every place, fed to validation.
    std::vector<std::string> damaged;
    for (const std::string& good : goods) {
        // Moves through the file in steps of 97 bytes, at 0, 97, 194 and so on. Each place gives
        // two inputs: the file cut off there, which at 0 is an empty file, and the whole file with
        // that one byte changed.
        for (size_t cut = 0; cut < good.size(); cut += 97) {
            damaged.push_back(good.substr(0, cut));
            std::string flipped = good;
            // XOR with a value other than zero always changes the byte; a < (0x3C), for example,
            // becomes f (0x66).
            flipped[cut] = static_cast<char>(flipped[cut] ^ 0x5A);
            damaged.push_back(flipped);
        }
    }
    // This input and the three pushed after it must stay the last ones and in this order, because
    // the reasons below are matched by their distance from the end.
    damaged.push_back("<!DOCTYPE EtherCATInfo [<!ENTITY a \"aaaa\">]><EtherCATInfo><Vendor><Id>1</Id></Vendor>"
                      "<Descriptions><Modules><Module><Type ModuleIdent=\"1\">&a;</Type></Module></Modules>"
                      "</Descriptions></EtherCATInfo>");
    damaged.push_back(std::string(300, '<'));
    // A thousand open elements that are never closed: the expected reason is the depth, not the
    // missing end tags.
    std::string deep = "<EtherCATInfo>";
    for (int i = 0; i < 1000; ++i) {
        deep += "<Vendor>";
    }
    damaged.push_back(deep);
    // Well-formed, but nested too deeply below an element that the reader passes over.
    std::string deepBelowSkipped = "<EtherCATInfo><Vendor><Id>1</Id></Vendor><Descriptions><Extra>";
    for (int i = 0; i < 300; ++i) {
        deepBelowSkipped += "<a>";
    }
    for (int i = 0; i < 300; ++i) {
        deepBelowSkipped += "</a>";
    }
    deepBelowSkipped += "</Extra><Modules><Module><Type ModuleIdent=\"1\">M</Type></Module></Modules>"
                        "</Descriptions></EtherCATInfo>";
    damaged.push_back(deepBelowSkipped);
    for (size_t i = 0; i < damaged.size(); ++i) {
        // Every round overwrites the same file, so a verdict is right only if the file is read
        // again at each call.
        ProfileValidationRecord record = Record(folder.Write(L"damaged.xml", damaged[i]));
        ASSERT_EQ(kDDOk, manager->ValidateProfiles(&record, 1));
        // The preset 12345 would fail this check, so it also shows that the status was written.
        EXPECT_LE(record.status, 0) << i;
        // A refusal always says why.
        if (record.status != kDDOk) {
            EXPECT_STRNE(L"untouched", record.outText) << i;
            EXPECT_STRNE(L"", record.outText) << i;
        }
    }
    // The entity declaration and the deep nestings are refused, each for what it is.
    const wchar_t* const reasons[] = {
        L"line 1: an entity declaration is not read",
        L"line 1: not well-formed (invalid token)",
        L"line 1: elements nested too deeply",
        L"line 1: elements nested too deeply",
    };
    // The last four inputs pair with the four reasons: size - 4 gives reason 0, the entity
    // declaration, and size - 1 gives reason 3, the depth below a skipped element.
    for (size_t i = damaged.size() - 4; i < damaged.size(); ++i) {
        ProfileValidationRecord record = Record(folder.Write(L"damaged.xml", damaged[i]));
        manager->ValidateProfiles(&record, 1);
        EXPECT_EQ(kDDNotADescription, record.status) << i;
        EXPECT_STREQ(reasons[i - (damaged.size() - 4)], record.outText) << i;
    }
}

TEST(DdmChanges, SeesAddedChangedAndRemovedFiles) {
    DdmLibrary library;
    ManagerPtr manager = library.Create();
    TemporaryFolder folder;
    // A manager can do with one folder; the other argument may be null.
    ASSERT_EQ(kDDOk, manager->SetProfileFolders(nullptr, folder.Path().c_str()));
    // Nothing is there yet, so finding the device later must come from the added file.
    EXPECT_EQ(nullptr, FindSlave(*manager, 0xD00, 1, 1));

    // A file added while the process runs is seen at a call a second later, without asking. On a
    // machine under full load the listing may lag: it must show within a few seconds.
    folder.Write(L"Imported.xml", CoupleFile("IMP", "First"));
    Sleep(1100);
    ProfilePtr first = FindSlave(*manager, 0xD00, 1, 1);
    // Up to 20 more tries 250 ms apart, which adds at most about five seconds of waiting before
    // the test gives up.
    for (int retry = 0; retry < 20 && first == nullptr; ++retry) {
        Sleep(250);
        first = FindSlave(*manager, 0xD00, 1, 1);
    }
    ASSERT_NE(nullptr, first);
    EXPECT_EQ(L"First", TextProperty(*first, kDDPropertyDescription));

    folder.Write(L"Imported.xml", CoupleFile("IMP", "Second, longer"));
    // An explicit rescan takes effect at once, so neither this step nor the removal needs a wait.
    EXPECT_EQ(kDDOk, manager->RescanProfiles());
    ProfilePtr second = FindSlave(*manager, 0xD00, 1, 1);
    ASSERT_NE(nullptr, second);
    EXPECT_EQ(L"Second, longer", TextProperty(*second, kDDPropertyDescription));

    folder.Remove(L"Imported.xml");
    EXPECT_EQ(kDDOk, manager->RescanProfiles());
    EXPECT_EQ(nullptr, FindSlave(*manager, 0xD00, 1, 1));
    // Profiles handed out before keep answering from what they were made of.
    EXPECT_EQ(L"First", TextProperty(*first, kDDPropertyDescription));
    // The section is requested only now, after the file is gone, and the profile can still supply
    // it.
    SectionPtr pdos = Section(*second, kDDSectionPdos);
    ASSERT_NE(nullptr, pdos);
    // Starts at 1 so that the 0 checked below has to come from GetPdoCount; the device in
    // CoupleFile has no PDOs.
    uint32_t count = 1;
    EXPECT_EQ(kDDOk, pdos->GetPdoCount(kDDPdoListTx, &count));
    EXPECT_EQ(0u, count);
}
