// Descriptions that keep part of themselves in other files: object dictionaries in dictionary
// files, modules in module files named by InfoReference and offered by class; and the files of
// a folder that are no device descriptions.
#include "DdmTestLibrary.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

using namespace ddmtest;

namespace {

// Has to equal the #xD40 vendor id written into Drives.xml below, since the drive lookups go
// through it.
constexpr uint32_t kVendor = 0xD40;

// wcsncpy adds no terminator when it stops at its limit of 511 characters, so the closing NUL
// comes from clearing the record first. The result checked here is that of the call alone; whether
// the file was accepted stands in the status and outText of the returned record.
ProfileValidationRecord Validated(ConfDDManager& manager, const std::wstring& path) {
    ProfileValidationRecord record;
    std::memset(&record, 0, sizeof record);
    wcsncpy(record.profileName, path.c_str(), 511);
    EXPECT_EQ(kDDOk, manager.ValidateProfiles(&record, 1));
    return record;
}

std::string Drive(uint32_t productCode, const std::string& dictionaryFile) {
    return "<Device Physics=\"YY\"><Type ProductCode=\"" + std::to_string(productCode) +
           "\" RevisionNo=\"1\">DRV</Type><Name>Drive</Name><Profile><DictionaryFile>" + dictionaryFile +
           "</DictionaryFile></Profile></Device>\n";
}

// Asks for index 0, 1, 2 and so on until NumberProperty answers -1, which marks the end of the
// list. The values are kept as int64_t so that no 32-bit object index can be mistaken for that -1.
// A drive without objects gives an empty list, and so does one whose first query fails for another
// reason.
std::vector<int64_t> ObjectIndices(DeviceProfile& profile) {
    std::vector<int64_t> indices;
    for (uint32_t n = 0;; ++n) {
        const int64_t index = NumberProperty(profile, kDDPropertyObjectIndex, {n});
        if (index < 0) {
            return indices;
        }
        indices.push_back(index);
    }
}

// Reads the default values of the object whose data type has the given name; the name goes in by
// its address, as the one index of the property. Capacity counts values here, not bytes: 8 go in
// as room, and the number delivered comes back, so DT1C32 with two sub-items shrinks the vector
// from 8 to 2. A failed query gives an empty vector.
std::vector<uint32_t> Defaults(DeviceProfile& profile, const wchar_t* objectType) {
    std::vector<uint32_t> values(8, 0xEEEEEEEE);
    uint32_t capacity = 8;
    const uint32_t index = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(objectType));
    if (profile.GetProperty(kDDPropertyObjectDefaults, 1, &index, nullptr, &capacity, values.data()) != kDDOk) {
        return {};
    }
    values.resize(capacity);
    return values;
}

// Sets the two fields that tell the device apart and leaves the rest zero. The vendor is not part
// of the query; GetModuleCodes takes it as an argument of its own.
DDDeviceRecord DeviceQuery(uint32_t productCode, uint32_t revision) {
    DDDeviceRecord record;
    std::memset(&record, 0, sizeof record);
    record.productCode = productCode;
    record.revisionNumber = revision;
    return record;
}

} // namespace

// Four drives differ in the dictionary they name: 1 and 2 share a good one, 3 names a file that
// does not exist yet, and 4 names a file of the wrong kind. The first two must get the same
// objects, the other two must stay in the catalog without any, and the reports must name both
// failed references.
TEST(DdmReferencedFiles, DrivesTakeTheirObjectsFromTheDictionaryFile) {
    const std::string drives = "<?xml version=\"1.0\"?>\n<EtherCATInfo><Vendor><Id>#xD40</Id><Name>Drives</Name></Vendor>"
                               "<Descriptions><Devices>\n" +
                               Drive(1, "Drive_Dict.xml") + Drive(2, "Drive_Dict.xml") +
                               Drive(3, "Missing_Dict.xml") + Drive(4, "Diagnosis.xml") +
                               "</Devices></Descriptions></EtherCATInfo>\n";
    // One object of each form of default: 0x1000 carries a single DefaultData byte string, 0x1C32
    // carries a DefaultValue in each of two sub-items, one decimal and one hexadecimal.
    const std::string dictionary =
        "<?xml version=\"1.0\"?>\n<EtherCATDict><Dictionary><DataTypes><DataType><Name>UDINT</Name></DataType>"
        "</DataTypes><Objects>\n"
        "<Object><Index>#x1000</Index><Name>Device type</Name><Type>UDINT</Type><Info><DefaultData>92010200"
        "</DefaultData></Info></Object>\n"
        "<Object><Index>#x1C32</Index><Name>SM output parameter</Name><Type>DT1C32</Type><Info>"
        "<SubItem><Info><DefaultValue>2</DefaultValue></Info></SubItem>"
        "<SubItem><Info><DefaultValue>0x1</DefaultValue></Info></SubItem></Info></Object>\n"
        "</Objects></Dictionary></EtherCATDict>\n";
    const std::string diagnosis = "<?xml version=\"1.0\"?>\n<EtherCATDiag><Messages><Message Id=\"1\"/></Messages>"
                                  "</EtherCATDiag>\n";
    // Declared before the manager and the profiles so that it is destroyed after them: their
    // release runs code of the DLL, which must still be loaded then.
    DdmLibrary library;
    ManagerPtr manager = library.Create();
    TemporaryFolder folder;
    folder.Write(L"Drives.xml", drives);
    folder.Write(L"Drive_Dict.xml", dictionary);
    folder.Write(L"Diagnosis.xml", diagnosis);
    ASSERT_EQ(kDDOk, manager->SetProfileFolders(folder.Path().c_str(), nullptr));

    for (const uint32_t productCode : {1u, 2u}) {
        ProfilePtr drive = FindSlave(*manager, kVendor, productCode, 1);
        ASSERT_NE(nullptr, drive) << productCode;
        EXPECT_EQ((std::vector<int64_t>{0x1000, 0x1C32}), ObjectIndices(*drive)) << productCode;
        EXPECT_EQ(L"DT1C32", TextProperty(*drive, kDDPropertyDataType, nullptr, 512, {1}));
        // The two sub-item defaults in file order: 2 and 0x1 become {2, 1}.
        EXPECT_EQ((std::vector<uint32_t>{2, 1}), Defaults(*drive, L"DT1C32"));
        // DefaultData is a string of bytes with the lowest first: 92 01 02 00 reads as 0x00020192.
        // The single value of a plain object comes back as a list of one.
        EXPECT_EQ((std::vector<uint32_t>{0x00020192}), Defaults(*drive, L"UDINT"));
    }
    // A dictionary that cannot be used costs a drive its objects, not its place in the catalog, so
    // the lookup must still succeed.
    for (const uint32_t productCode : {3u, 4u}) {
        ProfilePtr drive = FindSlave(*manager, kVendor, productCode, 1);
        ASSERT_NE(nullptr, drive) << productCode;
        EXPECT_TRUE(ObjectIndices(*drive).empty()) << productCode;
    }
    // Neither the dictionary nor the diagnosis file is a vendor of the catalog.
    const std::vector<DDVendorRecord> vendors =
        ListAll<DDVendorRecord>([&](auto... list) { return manager->GetVendors(list...); });
    ASSERT_EQ(1u, vendors.size());
    // The drives with failed references count too, which makes four.
    EXPECT_EQ(4u, vendors[0].deviceCount);

    struct Case {
        const wchar_t* name;
        int32_t status;
        const wchar_t* text;
    };
    // The same findings seen file by file and then for the whole folder. Validated alone, the
    // dictionary and the diagnosis file are answered with kDDNotADescription, yet in the folder's
    // report they count among the 3 files read and not as refused. An unusable reference leaves
    // the status of Drives.xml at kDDOk and only adds to its text.
    const Case cases[] = {
        {L"Drives.xml", kDDOk,
         L"Drives (vendor id 0x00000D40): 4 devices, 0 modules; DictionaryFile Missing_Dict.xml: the file cannot be "
         L"opened; DictionaryFile Diagnosis.xml: the file is no dictionary file"},
        {L"Drive_Dict.xml", kDDNotADescription, L"a dictionary file: its objects are read for the descriptions that name it"},
        {L"Diagnosis.xml", kDDNotADescription, L"a diagnosis file: nothing of it is in the catalog"},
        {L"", kDDOk,
         L"3 files read, 0 refused; Diagnosis.xml a diagnosis file: nothing of it is in the catalog; Drive_Dict.xml a "
         L"dictionary file: its objects are read for the descriptions that name it; Drives.xml DictionaryFile "
         L"Missing_Dict.xml: the file cannot be opened; Drives.xml DictionaryFile Diagnosis.xml: the file is no "
         L"dictionary file"},
    };
    for (const Case& c : cases) {
        // The empty name stands for the folder itself, which asks for the report on all its files.
        const std::wstring path = *c.name != L'\0' ? folder.Path() + L"\\" + c.name : folder.Path();
        const ProfileValidationRecord record = Validated(*manager, path);
        EXPECT_EQ(c.status, record.status) << path;
        EXPECT_STREQ(c.text, record.outText) << path;
    }

    // A dictionary file written later is read at the next scan, and the drive gets its objects.
    folder.Write(L"Missing_Dict.xml", dictionary);
    ASSERT_EQ(kDDOk, manager->RescanProfiles());
    // Looked up anew after the rescan; drive 3 was without objects in the loop above.
    ProfilePtr late = FindSlave(*manager, kVendor, 3, 1);
    ASSERT_NE(nullptr, late);
    EXPECT_EQ((std::vector<int64_t>{0x1000, 0x1C32}), ObjectIndices(*late));
}

// The coupler has one slot that names a module by ident and two that name a class, one of them a
// class without modules. The modules come from a file outside the profile folder, so the test also
// removes and restores that file to see the catalog follow it.
TEST(DdmReferencedFiles, ModulesOfAModuleFileAreOfferedInTheCouplersSlots) {
    DdmLibrary library;
    ManagerPtr manager = library.Create();
    TemporaryFolder profiles;
    TemporaryFolder elsewhere;
    // Takes the last part of the path. Without a separator find_last_of gives npos, and npos + 1
    // wraps to 0, which keeps the whole string.
    const std::wstring elsewhereName = elsewhere.Path().substr(elsewhere.Path().find_last_of(L"\\/") + 1);
    // Narrows character by character, which keeps a folder name intact only while it is ASCII. The
    // reference built from it climbs one level with .. and so needs both temporary folders to have
    // the same parent.
    const std::string moduleFolder(elsewhereName.begin(), elsewhereName.end());
    // The module file lies beside the profile folder, not in it: only the reference finds it.
    const std::string coupler =
        "<?xml version=\"1.0\"?>\n<EtherCATInfo><Vendor><Id>#xD41</Id><Name>Modular</Name></Vendor>"
        "<Descriptions><InfoReference>..\\" + moduleFolder + "\\Modules.xml</InfoReference>"
        "<InfoReference>Absent_Modules.xml</InfoReference><Devices>\n"
        "<Device Physics=\"YY\"><Type ProductCode=\"7\" RevisionNo=\"1\">MC</Type><Name>Coupler</Name><Slots>"
        "<Slot><Name>Slot 1</Name><ModuleIdent>#x100</ModuleIdent></Slot>"
        "<Slot><Name>Slot 2</Name><ModuleClass>AI</ModuleClass></Slot>"
        "<Slot><Name>Slot 3</Name><ModuleClass>Nothing \xC3\xA4</ModuleClass></Slot>"
        "</Slots></Device>\n</Devices></Descriptions></EtherCATInfo>\n";
    // The literal is split after \xB1 because a hex escape takes in every hex digit that follows;
    // unsplit, the 10 of "10 V" would become part of the escape.
    const std::string modules =
        "<?xml version=\"1.0\"?>\n<EtherCATModule><Vendor><Id>#xD41</Id><Name>Modular</Name></Vendor><Modules>\n"
        "<Module><Type ModuleIdent=\"#x100\" ModuleClass=\"DI\">DI8</Type><Name>8 digital inputs</Name></Module>\n"
        "<Module><Type ModuleIdent=\"#x200\" ModuleClass=\"AI\">AI2</Type><Name>2 analog inputs \xC2\xB1" "10 V</Name>"
        "</Module>\n"
        "<Module><Type ModuleIdent=\"#x201\" ModuleClass=\"AI\">AI4</Type><Name>4 analog inputs</Name></Module>\n"
        "<Module><Type ModuleIdent=\"#x300\" ModuleClass=\"AO\">AO2</Type><Name>2 analog outputs</Name></Module>\n"
        "</Modules></EtherCATModule>\n";
    profiles.Write(L"Coupler.xml", coupler);
    elsewhere.Write(L"Modules.xml", modules);
    ASSERT_EQ(kDDOk, manager->SetProfileFolders(profiles.Path().c_str(), nullptr));

    const DDDeviceRecord device = DeviceQuery(7, 1);
    // Slot 1 gives 0x100 by ident, slot 2 gives 0x200 and 0x201 by their class AI, and slot 3
    // gives nothing. 0x300 has class AO, which no slot asks for, so it is not offered.
    EXPECT_EQ((std::vector<uint32_t>{0x100, 0x200, 0x201}),
              ListAll<uint32_t>([&](auto... list) { return manager->GetModuleCodes(0xD41, &device, list...); }));
    // All four modules can be found by vendor and ident, 0x300 included: a lookup does not depend
    // on what a slot accepts.
    const std::pair<uint32_t, const wchar_t*> offered[] = {
        {0x100, L"8 digital inputs"}, {0x200, L"2 analog inputs \u00b110 V"}, {0x201, L"4 analog inputs"},
        {0x300, L"2 analog outputs"}};
    for (const auto& [ident, name] : offered) {
        ProfilePtr module = FindModule(*manager, 0xD41, ident);
        ASSERT_NE(nullptr, module) << ident;
        EXPECT_EQ(name, TextProperty(*module, kDDPropertyDescription)) << ident;
    }
    const std::vector<DDVendorRecord> vendors =
        ListAll<DDVendorRecord>([&](auto... list) { return manager->GetVendors(list...); });
    ASSERT_EQ(1u, vendors.size());
    EXPECT_EQ(1u, vendors[0].deviceCount);
    EXPECT_EQ(4u, vendors[0].moduleCount);

    // The report on Coupler.xml counts 0 modules although the vendor has 4, because those stand in
    // the module file and not in this one. The class is reported with its character decoded from
    // UTF-8.
    EXPECT_STREQ(L"Modular (vendor id 0x00000D41): 1 device, 0 modules; InfoReference Absent_Modules.xml: the file "
                 L"cannot be opened; ModuleClass Nothing \u00e4: the vendor has no module of that class",
                 Validated(*manager, profiles.Path() + L"\\Coupler.xml").outText);

    // The module file is followed where it lies: gone, its modules are gone; back, they are back.
    elsewhere.Remove(L"Modules.xml");
    ASSERT_EQ(kDDOk, manager->RescanProfiles());
    EXPECT_EQ(nullptr, FindModule(*manager, 0xD41, 0x200));
    // 0x100 is still offered because slot 1 names the ident itself, while the class of slot 2 has
    // no modules left to resolve to.
    EXPECT_EQ((std::vector<uint32_t>{0x100}),
              ListAll<uint32_t>([&](auto... list) { return manager->GetModuleCodes(0xD41, &device, list...); }));
    elsewhere.Write(L"Modules.xml", modules);
    ASSERT_EQ(kDDOk, manager->RescanProfiles());
    EXPECT_NE(nullptr, FindModule(*manager, 0xD41, 0x200));
}

// Here no description refers to the module file; lying in the profile folder is enough for its
// module to be found under the vendor the file names. The module has no ModuleClass, and the file
// has no XML declaration; neither is required.
TEST(DdmReferencedFiles, AModuleFileInTheFolderIsIndexedUnderItsVendor) {
    DdmLibrary library;
    ManagerPtr manager = library.Create();
    TemporaryFolder folder;
    folder.Write(L"Extra_Modules.xml",
                 "<EtherCATModule><Vendor><Id>#xD42</Id><Name>Extra</Name></Vendor><Modules>"
                 "<Module><Type ModuleIdent=\"#x10\">X1</Type><Name>Extra module</Name></Module>"
                 "</Modules></EtherCATModule>");
    ASSERT_EQ(kDDOk, manager->SetProfileFolders(folder.Path().c_str(), nullptr));
    ProfilePtr module = FindModule(*manager, 0xD42, 0x10);
    ASSERT_NE(nullptr, module);
    // The text of the Type element is the type name; the Name element would answer
    // kDDPropertyDescription.
    EXPECT_EQ(L"X1", TextProperty(*module, kDDPropertyTypeName));
    EXPECT_STREQ(L"Extra (vendor id 0x00000D42): 0 devices, 1 module",
                 Validated(*manager, folder.Path() + L"\\Extra_Modules.xml").outText);
}
