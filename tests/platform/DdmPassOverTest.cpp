// What the manager passes over inside a file instead of losing the whole file, what it tells
// about it, and files that could not be read at first.
#include "DdmTestLibrary.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

using namespace ddmtest;

namespace {

// Validates one path, a file or a folder, and returns the record the manager filled in. The
// expectation covers the call alone: for a refused file the call still gives kDDOk, and the
// verdict stands in the record's status and outText.
ProfileValidationRecord Validated(ConfDDManager& manager, const std::wstring& path) {
    ProfileValidationRecord record;
    std::memset(&record, 0, sizeof record);
    // wcsncpy writes no terminator when it stops at its limit; the zeroed record provides it.
    wcsncpy(record.profileName, path.c_str(), 511);
    EXPECT_EQ(kDDOk, manager.ValidateProfiles(&record, 1));
    return record;
}

uint32_t PdoCount(ProfileSection& section, uint32_t list) {
    // The odd start value exposes a call that reports success without writing the count, which a
    // start of 0 could hide.
    uint32_t count = 0xEEEE;
    EXPECT_EQ(kDDOk, section.GetPdoCount(list, &count));
    return count;
}

// The report is taken from the library and not from a manager. Both totals are written through the
// pointers on the way, next to the notes that ListAll collects.
std::vector<DDProfileNoteRecord> Notes(const DdmLibrary& library, uint32_t* read, uint32_t* refused) {
    return ListAll<DDProfileNoteRecord>(
        [&](uint32_t capacity, DDProfileNoteRecord* buffer, uint32_t* count) {
            return library.Report()(read, refused, capacity, buffer, count);
        });
}

std::wstring FileName(const wchar_t* path) {
    const std::wstring text(path);
    // Either kind of slash ends the folder part. Without one, find_last_of gives npos, and npos +
    // 1 wraps to 0, so the whole text is returned.
    return text.substr(text.find_last_of(L"\\/") + 1);
}

} // namespace

TEST(DdmPassOver, ANumberThatDoesNotFitPassesOverItsElementOnly) {
    const std::string file = "<?xml version=\"1.0\"?>\n"
                             "<EtherCATInfo><Vendor><Id>0xD30</Id><Name>Numbers</Name></Vendor><Descriptions><Devices>\n"
                             "<Device Physics=\"YY\"><Type ProductCode=\"0x1A\" RevisionNo=\"0X2\">HEX</Type>\n"
                             "<TxPdo Sm=\"3\"><Index>0x1A00</Index><Name>In</Name>\n"
                             "<Entry><Index>0x6000</Index><SubIndex>1</SubIndex><BitLen>8</BitLen><Name>Kept</Name></Entry>\n"
                             "<Entry><Index>0x16000</Index><SubIndex>2</SubIndex><BitLen>8</BitLen><Name>Wide</Name></Entry>\n"
                             "</TxPdo>\n"
                             "<RxPdo Sm=\"300\"><Index>#x1600</Index><Name>Out</Name></RxPdo>\n"
                             "<RxPdo Sm=\"2\"><Index>#x1601</Index><Name>Out 2</Name></RxPdo>\n"
                             "</Device>\n"
                             "<Device Physics=\"YY\"><Type ProductCode=\"2\" RevisionNo=\"#x1FFFFFFFF\">WIDE</Type></Device>\n"
                             "<Device Physics=\"YY\"><Type RevisionNo=\"1\">NOCODE</Type></Device>\n"
                             "<Device><Type ProductCode=\"3\" RevisionNo=\"1\">LCID</Type><Name LcId=\"70000000000\">"
                             "Bad</Name><Name LcId=\"1031\">Gut</Name></Device>\n"
                             "</Devices></Descriptions></EtherCATInfo>\n";
    DdmLibrary library;
    ManagerPtr manager = library.Create();
    TemporaryFolder folder;
    const std::wstring path = folder.Write(L"Numbers.xml", file);
    ASSERT_EQ(kDDOk, manager->SetProfileFolders(folder.Path().c_str(), nullptr));

    // The file writes this device as 0x1A and 0X2, so both spellings of the prefix are read as
    // hexadecimal, next to #x and plain decimal elsewhere in the text.
    ProfilePtr device = FindSlave(*manager, 0xD30, 0x1A, 2);
    ASSERT_NE(nullptr, device);
    // The device with the 33-bit revision must be gone altogether, not kept under revision 0.
    EXPECT_EQ(nullptr, FindSlave(*manager, 0xD30, 2, 0));
    ProfilePtr named = FindSlave(*manager, 0xD30, 3, 1);
    ASSERT_NE(nullptr, named);
    // Only the name with the bad language number is lost; the device stays and takes its
    // description from the name that follows.
    EXPECT_EQ(L"Gut", TextProperty(*named, kDDPropertyDescription));
    SectionPtr pdos = Section(*device, kDDSectionPdos);
    ASSERT_NE(nullptr, pdos);
    // The Tx PDO survives the loss of one of its entries, while the Rx PDO with the bad Sm is
    // dropped whole and leaves one of two.
    ASSERT_EQ(1u, PdoCount(*pdos, kDDPdoListTx));
    ASSERT_EQ(1u, PdoCount(*pdos, kDDPdoListRx));
    DeviceProfile* raw = nullptr;
    ASSERT_EQ(kDDOk, pdos->GetPdo(0, kDDPdoListTx, &raw));
    // The smart pointer takes the object over, which frees raw to receive the next one.
    ProfilePtr input(raw);
    EXPECT_EQ(0x1A00, NumberProperty(*input, kDDPropertyPdoIndex));
    EXPECT_EQ(1, NumberProperty(*input, kDDPropertyPdoEntryCount));
    ASSERT_EQ(kDDOk, input->GetChild(0, &raw));
    ProfilePtr entry(raw);
    // Cut to 16 bits, 0x16000 would also read 0x6000, so the entry count and the name Kept are
    // what prove that the right entry was left.
    EXPECT_EQ(0x6000, NumberProperty(*entry, kDDPropertyObjectIndex));
    EXPECT_EQ(L"Kept", TextProperty(*entry, kDDPropertyEntryName));
    // Positions count the PDOs that were kept: 0x1601 is second in the file but stands at 0.
    ASSERT_EQ(kDDOk, pdos->GetPdo(0, kDDPdoListRx, &raw));
    ProfilePtr output(raw);
    EXPECT_EQ(0x1601, NumberProperty(*output, kDDPropertyPdoIndex));

    // Two of the four devices remain, HEX and LCID. For a single file the text opens with the
    // vendor and gives bare line numbers; for a folder, as below, it opens with the file totals
    // and puts the file name before each line.
    EXPECT_EQ(L"Numbers (vendor id 0x00000D30): 2 devices, 0 modules; line 6: Entry passed over: Entry Index is not a "
              L"number that fits; line 8: RxPdo passed over: Sm is not a number that fits; line 11: Device passed "
              L"over: RevisionNo is not a number that fits; line 12: Device passed over: its Type has no ProductCode; line 13: "
              L"Name passed over: LcId is not a number that fits",
              std::wstring(Validated(*manager, path).outText));
    EXPECT_EQ(L"1 file read, 0 refused; Numbers.xml line 6: Entry passed over: Entry Index is not a number that "
              L"fits; Numbers.xml line 8: RxPdo passed over: Sm is not a number that fits; Numbers.xml line 11: "
              L"Device passed over: RevisionNo is not a number that fits; Numbers.xml line 12: Device passed over: "
              L"its Type has no ProductCode; Numbers.xml line 13: Name passed over: LcId is not a number that fits",
              std::wstring(Validated(*manager, folder.Path()).outText));

    // The file has been validated twice by now, yet the report still counts it once and holds five
    // notes: validating adds nothing to it.
    uint32_t read = 0;
    uint32_t refused = 0;
    const std::vector<DDProfileNoteRecord> notes = Notes(library, &read, &refused);
    EXPECT_EQ(1u, read);
    EXPECT_EQ(0u, refused);
    const std::pair<uint32_t, const wchar_t*> expected[] = {
        {6, L"Entry passed over: Entry Index is not a number that fits"},
        {8, L"RxPdo passed over: Sm is not a number that fits"},
        {11, L"Device passed over: RevisionNo is not a number that fits"},
        {12, L"Device passed over: its Type has no ProductCode"},
        {13, L"Name passed over: LcId is not a number that fits"},
    };
    // The loop indexes expected by the position of the note, so the sizes must agree first.
    ASSERT_EQ(std::size(expected), notes.size());
    for (size_t i = 0; i < notes.size(); ++i) {
        EXPECT_EQ(L"Numbers.xml", FileName(notes[i].file)) << i;
        EXPECT_EQ(static_cast<uint32_t>(kDDNotePassedOver), notes[i].kind) << i;
        EXPECT_EQ(expected[i].first, notes[i].line) << i;
        EXPECT_STREQ(expected[i].second, notes[i].reason) << i;
    }
}

// Devices are looked up under their file's vendor id, so an id that does not fit costs the whole
// file, although the device inside is well formed.
TEST(DdmPassOver, AVendorIdThatDoesNotFitRefusesTheFile) {
    DdmLibrary library;
    ManagerPtr manager = library.Create();
    TemporaryFolder folder;
    const std::wstring path =
        folder.Write(L"Vendor.xml", "<EtherCATInfo>\n<Vendor><Id>0x1FFFFFFFF</Id></Vendor><Descriptions><Devices>"
                                    "<Device><Type ProductCode=\"1\" RevisionNo=\"1\">V</Type></Device>"
                                    "</Devices></Descriptions></EtherCATInfo>");
    // Setting the folder succeeds even though its one file is refused; the refusal shows up in the
    // report.
    ASSERT_EQ(kDDOk, manager->SetProfileFolders(folder.Path().c_str(), nullptr));
    // Starting at 9 proves that both totals are written, including the one that becomes 0.
    uint32_t read = 9;
    uint32_t refused = 9;
    const std::vector<DDProfileNoteRecord> notes = Notes(library, &read, &refused);
    EXPECT_EQ(0u, read);
    EXPECT_EQ(1u, refused);
    ASSERT_EQ(1u, notes.size());
    EXPECT_EQ(static_cast<uint32_t>(kDDNoteRefusedFile), notes[0].kind);
    EXPECT_EQ(2u, notes[0].line);
    EXPECT_STREQ(L"Vendor Id is not a number that fits", notes[0].reason);
    EXPECT_EQ(path, std::wstring(notes[0].file));
    const ProfileValidationRecord record = Validated(*manager, path);
    // Asked about alone, the refused file gives its reason as the status and text of the record,
    // without the file name.
    EXPECT_EQ(kDDNotADescription, record.status);
    EXPECT_STREQ(L"line 2: Vendor Id is not a number that fits", record.outText);
    // The second file is added after the folder was set, and no rescan follows. Validating the
    // folder still counts it, so validation looks at the folder as it is now.
    folder.Write(L"Good.xml", "<EtherCATInfo><Vendor><Id>1</Id></Vendor><Descriptions><Devices><Device>"
                              "<Type ProductCode=\"1\" RevisionNo=\"1\">G</Type></Device></Devices>"
                              "</Descriptions></EtherCATInfo>");
    const ProfileValidationRecord whole = Validated(*manager, folder.Path());
    // One refused file does not spoil the status of the folder.
    EXPECT_EQ(kDDOk, whole.status);
    EXPECT_STREQ(L"1 file read, 1 refused; Vendor.xml line 2: Vendor Id is not a number that fits", whole.outText);

    uint32_t count = 0;
    // A capacity of 1 needs a buffer to write to, and a count must be given even when nothing else
    // is asked for.
    EXPECT_EQ(kDDInvalidArgument, library.Report()(nullptr, nullptr, 1, nullptr, &count));
    EXPECT_EQ(kDDInvalidArgument, library.Report()(nullptr, nullptr, 0, nullptr, nullptr));
}

// A key longer than the field that carries it back could never be matched: what holds it is
// passed over, and one that fits is matched in full.
TEST(DdmPassOver, LongKeysMatchInFullOrArePassedOver) {
    // Each pair stands on both sides of a limit: 255 and 256 characters for a group type, 1023 and
    // 1024 for an object type.
    const std::string fits(255, 'g');
    const std::string tooLong(256, 'h');
    const std::string objectType(1023, 't');
    const std::string objectTypeTooLong(1024, 'u');
    const std::string file =
        "<EtherCATInfo><Vendor><Id>#xD31</Id><Name>Keys</Name></Vendor><Descriptions><Devices>\n"
        "<Device><Type ProductCode=\"1\" RevisionNo=\"1\">FITS</Type><GroupType>" + fits + "</GroupType>"
        "<Profile><Dictionary><Objects>\n"
        "<Object><Index>#x2000</Index><Type>" + objectType + "</Type><Info><DefaultValue>7</DefaultValue></Info></Object>\n"
        "<Object><Index>#x2001</Index><Type>" + objectTypeTooLong + "</Type><Info><DefaultValue>8</DefaultValue></Info></Object>\n"
        "</Objects></Dictionary></Profile></Device>\n"
        "<Device><Type ProductCode=\"2\" RevisionNo=\"1\">LONG</Type><GroupType>" + tooLong + "</GroupType></Device>\n"
        "</Devices></Descriptions></EtherCATInfo>";
    DdmLibrary library;
    ManagerPtr manager = library.Create();
    TemporaryFolder folder;
    const std::wstring path = folder.Write(L"Keys.xml", file);
    ASSERT_EQ(kDDOk, manager->SetProfileFolders(folder.Path().c_str(), nullptr));

    const std::vector<DDVendorRecord> vendors =
        ListAll<DDVendorRecord>([&](auto... list) { return manager->GetVendors(list...); });
    ASSERT_EQ(1u, vendors.size());
    // The device that was passed over is missing from the vendor's count too, and its group type
    // makes no group.
    EXPECT_EQ(1u, vendors[0].deviceCount);
    const std::vector<DDGroupRecord> groups =
        ListAll<DDGroupRecord>([&](auto... list) { return manager->GetGroups(0xD31, list...); });
    ASSERT_EQ(1u, groups.size());
    EXPECT_EQ(std::wstring(fits.begin(), fits.end()), groups[0].groupType);
    // The group record goes back in as received, so finding the device shows that a key of 255
    // characters survives the round trip.
    const std::vector<DDDeviceRecord> devices =
        ListAll<DDDeviceRecord>([&](auto... list) { return manager->GetDevices(0xD31, &groups[0], 0, list...); });
    ASSERT_EQ(1u, devices.size());
    EXPECT_EQ(1u, devices[0].productCode);
    EXPECT_EQ(nullptr, FindSlave(*manager, 0xD31, 2, 1));

    ProfilePtr device = FindSlave(*manager, 0xD31, 1, 1);
    ASSERT_NE(nullptr, device);
    EXPECT_EQ(0x2000, NumberProperty(*device, kDDPropertyObjectIndex, {0}));
    // With the second object passed over, position 1 holds nothing and the helper answers -1.
    EXPECT_EQ(-1, NumberProperty(*device, kDDPropertyObjectIndex, {1}));
    const std::wstring type(objectType.begin(), objectType.end());
    // This property takes its key as the address of a text, carried in a 32-bit index value. The
    // address must therefore fit 32 bits, and type must stay alive until the call has returned.
    const uint32_t index = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(type.c_str()));
    uint32_t values[2] = {0, 0};
    // Capacity goes in as the room in values and comes back as the number of defaults found. The
    // one match is the 7 of object 0x2000; the 8 belonged to the object that was passed over.
    uint32_t capacity = 2;
    EXPECT_EQ(kDDOk, device->GetProperty(kDDPropertyObjectDefaults, 1, &index, nullptr, &capacity, values));
    EXPECT_EQ(1u, capacity);
    EXPECT_EQ(7u, values[0]);

    EXPECT_EQ(L"Keys (vendor id 0x00000D31): 1 device, 0 modules; line 4: Object passed over: its Type is longer "
              L"than 1023 characters; line 6: Device passed over: its GroupType is longer than 255 characters",
              std::wstring(Validated(*manager, path).outText));
}

TEST(DdmChanges, AFileThatCouldNotBeReadIsTriedAgain) {
    DdmLibrary library;
    ManagerPtr manager = library.Create();
    TemporaryFolder folder;
    const std::wstring path =
        folder.Write(L"Locked.xml", "<EtherCATInfo><Vendor><Id>#xD32</Id></Vendor><Descriptions><Devices><Device>"
                                    "<Type ProductCode=\"1\" RevisionNo=\"1\">L</Type></Device></Devices>"
                                    "</Descriptions></EtherCATInfo>");
    // Another program holds the file without sharing it; its name, size and time stay the same.
    HANDLE lock = CreateFileW(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, lock);
    ASSERT_EQ(kDDOk, manager->SetProfileFolders(folder.Path().c_str(), nullptr));
    EXPECT_EQ(nullptr, FindSlave(*manager, 0xD32, 1, 1));
    uint32_t read = 9;
    uint32_t refused = 9;
    std::vector<DDProfileNoteRecord> notes = Notes(library, &read, &refused);
    EXPECT_EQ(0u, read);
    EXPECT_EQ(1u, refused);
    ASSERT_EQ(1u, notes.size());
    EXPECT_STREQ(L"the file cannot be opened", notes[0].reason);
    EXPECT_EQ(0u, notes[0].line);

    CloseHandle(lock);
    // Nothing about the file has changed except that it can be opened. Comparing name, size and
    // time alone would keep the failed result, so a file that could not be read has to be tried
    // again.
    ASSERT_EQ(kDDOk, manager->RescanProfiles());
    EXPECT_NE(nullptr, FindSlave(*manager, 0xD32, 1, 1));
    notes = Notes(library, &read, &refused);
    EXPECT_EQ(1u, read);
    EXPECT_EQ(0u, refused);
    // The note from the failed attempt goes away once the file has been read.
    EXPECT_TRUE(notes.empty());

    // Setting the same folder again looks at it again as well.
    lock = CreateFileW(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, lock);
    // Two null folders leave no profiles, so the device is gone. Setting the folder again while
    // the file is locked must not bring back what was read from it earlier.
    ASSERT_EQ(kDDOk, manager->SetProfileFolders(nullptr, nullptr));
    EXPECT_EQ(nullptr, FindSlave(*manager, 0xD32, 1, 1));
    ASSERT_EQ(kDDOk, manager->SetProfileFolders(folder.Path().c_str(), nullptr));
    EXPECT_EQ(nullptr, FindSlave(*manager, 0xD32, 1, 1));
    CloseHandle(lock);
    // The folder is the one already set, so this call must not be skipped as a repeat.
    ASSERT_EQ(kDDOk, manager->SetProfileFolders(folder.Path().c_str(), nullptr));
    EXPECT_NE(nullptr, FindSlave(*manager, 0xD32, 1, 1));
}
