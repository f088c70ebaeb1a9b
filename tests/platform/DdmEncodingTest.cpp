// Files as vendors and editors write them: single-byte code pages, no encoding declaration,
// document type lines, UTF-16 with broken surrogates; and the rules that keep the process safe.
#include "DdmTestLibrary.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

using namespace ddmtest;

namespace {

std::string Coupler(uint32_t vendorId, const std::string& prologue, const std::string& name) {
    return prologue + "<EtherCATInfo><Vendor><Id>" + std::to_string(vendorId) +
           "</Id><Name>Enc</Name></Vendor><Descriptions><Devices><Device Physics=\"YY\">"
           "<Type ProductCode=\"1\" RevisionNo=\"1\">ENC</Type><Name>" +
           name + "</Name></Device></Devices></Descriptions></EtherCATInfo>";
}

// Validates a single file by its path. The call itself succeeds even for a file that is refused:
// the verdict is in the record's status and the explanation in outText.
ProfileValidationRecord Validated(ConfDDManager& manager, const std::wstring& path) {
    ProfileValidationRecord record;
    // Zeroed first, because wcsncpy adds no terminating null when the path fills all 511
    // characters.
    std::memset(&record, 0, sizeof record);
    wcsncpy(record.profileName, path.c_str(), 511);
    EXPECT_EQ(kDDOk, manager.ValidateProfiles(&record, 1));
    return record;
}

// UTF-16LE with a byte-order mark.
std::string Utf16File(const std::u16string& text) {
    std::string bytes = "\xFF\xFE";
    // Units are written low byte first and exactly as given, unpaired surrogates included, which
    // the surrogate test needs.
    for (const char16_t unit : text) {
        bytes.push_back(static_cast<char>(unit & 0xFF));
        bytes.push_back(static_cast<char>(unit >> 8));
    }
    return bytes;
}

} // namespace

TEST(DdmEncodings, SingleByteFilesGiveTheirNamesExactly) {
    // Some byte strings are split in two, as in the degree sign before C: a hexadecimal escape
    // takes in every hex digit that follows, so C would become part of the byte. Byte 0x9A in
    // windows-1250 and 0xB9 in ISO-8859-2 both give U+0161. An XML declaration without an encoding
    // counts as saying nothing, and undeclared bytes that are valid UTF-8 stay UTF-8: C2 B0 gives
    // one degree sign, not two characters.
    struct Case {
        uint32_t vendorId;
        std::string file;
        const wchar_t* name;
    };
    // 0x80 is the euro sign in windows-1252 but a control character in ISO-8859-1.
    const Case cases[] = {
        {0xD01, Coupler(0xD01, "<?xml version=\"1.0\" encoding=\"windows-1252\"?>", "20\xB0" "C \xE4 \xB5s \x80"),
         L"20\u00b0C \u00e4 \u00b5s \u20ac"},
        {0xD02, Coupler(0xD02, "<?xml version=\"1.0\" encoding=\"Windows-1250\"?>", "\x9A" "ablona"), L"\u0161ablona"},
        {0xD03, Coupler(0xD03, "<?xml version='1.0' encoding='iso-8859-2'?>", "\xB9"), L"\u0161"},
        {0xD04, Coupler(0xD04, "", "Mess\xB5" "bereich \xB0"), L"Mess\u00b5bereich \u00b0"},
        {0xD05, Coupler(0xD05, "<?xml version=\"1.0\"?>", "K\xFC" "hler \x80"), L"K\u00fchler \u20ac"},
        {0xD06, Coupler(0xD06, "", "20\xC2\xB0" "C"), L"20\u00b0C"},
    };
    DdmLibrary library;
    ManagerPtr manager = library.Create();
    TemporaryFolder folder;
    for (const Case& c : cases) {
        // The id is decimal in the file name: 0xD04 gives Enc3332.xml, which the validations at
        // the end rely on.
        folder.Write(L"Enc" + std::to_wstring(c.vendorId) + L".xml", c.file);
    }
    // Set after all files are written, so that one scan finds them all.
    ASSERT_EQ(kDDOk, manager->SetProfileFolders(folder.Path().c_str(), nullptr));
    for (const Case& c : cases) {
        ProfilePtr profile = FindSlave(*manager, c.vendorId, 1, 1);
        ASSERT_NE(nullptr, profile) << c.vendorId;
        EXPECT_EQ(c.name, TextProperty(*profile, kDDPropertyDescription)) << c.vendorId;
    }
    // Only the files that say nothing are read in a code page of their own choosing, and the
    // validation says so.
    EXPECT_EQ(L"Enc (vendor id 0x00000D04): 1 device, 0 modules; no encoding is declared and the bytes are not "
              L"UTF-8: read as windows-1252",
              std::wstring(Validated(*manager, folder.Path() + L"\\Enc3332.xml").outText));
    // This file declares nothing either, but its bytes are UTF-8, so the note about windows-1252
    // is absent.
    EXPECT_EQ(L"Enc (vendor id 0x00000D06): 1 device, 0 modules",
              std::wstring(Validated(*manager, folder.Path() + L"\\Enc3334.xml").outText));
}

TEST(DdmEncodings, RefusesWhatNoCodePageReads) {
    struct Case {
        std::string file;
        const wchar_t* reason;
    };
    // A lone 0xB0 is a continuation byte and cannot start a UTF-8 character. In the last case
    // windows-1252 would accept that byte but then meet a wrong end tag, so both readings fail,
    // and the message must be that of the UTF-8 attempt.
    const Case cases[] = {
        // A file that says UTF-8 is held to it.
        {Coupler(0xD07, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>", "\xB0"), L"line 1: not well-formed (invalid token)"},
        {Coupler(0xD07, "<?xml version=\"1.0\" encoding=\"x-unheard-of\"?>", "x"), L"line 1: unknown encoding"},
        // Shift-JIS is no single-byte code page.
        {Coupler(0xD07, "<?xml version=\"1.0\" encoding=\"windows-932\"?>", "x"), L"line 1: unknown encoding"},
        // Not UTF-8, and not windows-1252 either: the first reading's fault is the one told.
        {Coupler(0xD07, "", "\xB0</Nam>"), L"line 1: not well-formed (invalid token)"},
    };
    DdmLibrary library;
    ManagerPtr manager = library.Create();
    TemporaryFolder folder;
    // The folder is still empty here. Each case then overwrites the same file, and the catalog
    // learns of it through the rescan.
    ASSERT_EQ(kDDOk, manager->SetProfileFolders(folder.Path().c_str(), nullptr));
    for (const Case& c : cases) {
        folder.Write(L"Refused.xml", c.file);
        // Validation opens the file by its path, so it gives its verdict before the catalog has
        // been rescanned.
        const ProfileValidationRecord record = Validated(*manager, folder.Path() + L"\\Refused.xml");
        EXPECT_EQ(kDDNotADescription, record.status) << c.file;
        EXPECT_STREQ(c.reason, record.outText) << c.file;
        // Without the rescan the look-up below would answer from the earlier state of the folder
        // and prove nothing about this case.
        ASSERT_EQ(kDDOk, manager->RescanProfiles());
        EXPECT_EQ(nullptr, FindSlave(*manager, 0xD07, 1, 1)) << c.file;
    }
}

TEST(DdmEncodings, Utf16SurrogatesMustPair) {
    const std::u16string head = u"<?xml version=\"1.0\" encoding=\"UTF-16\"?>\n<EtherCATInfo><Vendor><Id>3336</Id>"
                                u"</Vendor><Descriptions><Devices>\n<Device><Type ProductCode=\"1\" RevisionNo=\"1\">"
                                u"U16</Type><Name>";
    const std::u16string tail = u"</Name></Device></Devices></Descriptions></EtherCATInfo>";
    struct Case {
        std::u16string name;
        int32_t status;
        const wchar_t* text;
    };
    // A proper pair, a high surrogate alone, a low one alone, and a high one followed by a proper
    // pair, where the first must not be skipped in favour of the pair. The single halves are built
    // from numbers because a universal character name in a literal cannot denote a surrogate.
    const Case cases[] = {
        {u"A\U0001F321B", kDDOk, L"Unnamed vendor (vendor id 0x00000D08): 1 device, 0 modules"},
        {std::u16string(u"A") + char16_t(0xD83C) + u"B", kDDNotADescription, L"line 3: an unpaired UTF-16 surrogate"},
        {std::u16string(u"A") + char16_t(0xDF21) + u"B", kDDNotADescription, L"line 3: an unpaired UTF-16 surrogate"},
        {std::u16string(u"A") + char16_t(0xD83C) + char16_t(0xD83C) + char16_t(0xDF21), kDDNotADescription,
         L"line 3: an unpaired UTF-16 surrogate"},
    };
    DdmLibrary library;
    ManagerPtr manager = library.Create();
    TemporaryFolder folder;
    ASSERT_EQ(kDDOk, manager->SetProfileFolders(folder.Path().c_str(), nullptr));
    for (const Case& c : cases) {
        folder.Write(L"Wide.xml", Utf16File(head + c.name + tail));
        const ProfileValidationRecord record = Validated(*manager, folder.Path() + L"\\Wide.xml");
        EXPECT_EQ(c.status, record.status);
        EXPECT_STREQ(c.text, record.outText);
        ASSERT_EQ(kDDOk, manager->RescanProfiles());
        ProfilePtr profile = FindSlave(*manager, 0xD08, 1, 1);
        // Validation and catalog must agree: what the one accepts the other lists, and what it
        // refuses is not found.
        EXPECT_EQ(c.status == kDDOk, profile != nullptr);
        if (profile) {
            EXPECT_EQ(L"A\U0001F321B", TextProperty(*profile, kDDPropertyDescription));
        }
    }
}

TEST(DdmSafety, DocumentTypeLinesThatLoadNothingAreRead) {
    // The ampersand entity is predefined in XML, so it must work without a declaration and
    // whatever the document type line says.
    const std::string body = "<EtherCATInfo><Vendor><Id>#xD09</Id><Name>Doc</Name></Vendor><Descriptions><Devices>"
                             "<Device><Type ProductCode=\"1\" RevisionNo=\"1\">DOC</Type><Name>&amp; more</Name>"
                             "</Device></Devices></Descriptions></EtherCATInfo>";
    // Uses an entity that is not predefined. Whether it is declared, and how, depends on the line
    // put in front.
    const std::string withEntity = "<EtherCATInfo><Vendor><Id>#xD09</Id></Vendor><Descriptions><Devices><Device>"
                                   "<Type ProductCode=\"1\" RevisionNo=\"1\">DOC</Type><Name>&x;</Name></Device>"
                                   "</Devices></Descriptions></EtherCATInfo>";
    struct Case {
        std::string file;
        int32_t status;
        const wchar_t* text;
    };
    const wchar_t* const read = L"Doc (vendor id 0x00000D09): 1 device, 0 modules";
    // A bare document type and an internal element declaration load nothing and are accepted.
    // External identifiers are refused whether or not an entity is used, and entity declarations
    // are refused even when the replacement text is given in place. The last case shows the plain
    // fault of an entity that nobody declared.
    const Case cases[] = {
        {"<!DOCTYPE EtherCATInfo>" + body, kDDOk, read},
        {"<?xml version=\"1.0\"?>\n<!DOCTYPE EtherCATInfo [<!ELEMENT EtherCATInfo ANY>]>" + body, kDDOk, read},
        {"<!DOCTYPE EtherCATInfo SYSTEM \"EtherCATInfo.dtd\">" + body, kDDNotADescription,
         L"line 1: an external document type is not loaded"},
        {"<!DOCTYPE EtherCATInfo PUBLIC \"-//X//Info\" \"info.dtd\">" + body, kDDNotADescription,
         L"line 1: an external document type is not loaded"},
        {"<!DOCTYPE EtherCATInfo [<!ENTITY x \"text\">]>" + withEntity, kDDNotADescription,
         L"line 1: an entity declaration is not read"},
        {"<!DOCTYPE EtherCATInfo [<!ENTITY x SYSTEM \"other.xml\">]>" + withEntity, kDDNotADescription,
         L"line 1: an entity declaration is not read"},
        // A parameter entity is never expanded: what it would declare stays undeclared.
        {"<!DOCTYPE EtherCATInfo [<!ENTITY % p \"<!ENTITY x 'y'>\"> %p;]>" + withEntity, kDDNotADescription,
         L"line 1: undefined entity"},
        {"<!DOCTYPE EtherCATInfo>" + withEntity, kDDNotADescription, L"line 1: undefined entity"},
    };
    DdmLibrary library;
    ManagerPtr manager = library.Create();
    TemporaryFolder folder;
    ASSERT_EQ(kDDOk, manager->SetProfileFolders(folder.Path().c_str(), nullptr));
    for (const Case& c : cases) {
        folder.Write(L"Doc.xml", c.file);
        const ProfileValidationRecord record = Validated(*manager, folder.Path() + L"\\Doc.xml");
        EXPECT_EQ(c.status, record.status) << c.file;
        EXPECT_STREQ(c.text, record.outText) << c.file;
        // The same file name is used again for each case, so the catalog has to read the folder
        // anew.
        ASSERT_EQ(kDDOk, manager->RescanProfiles());
        ProfilePtr profile = FindSlave(*manager, 0xD09, 1, 1);
        // Stops at the first disagreement, with the file's text as the message.
        ASSERT_EQ(c.status == kDDOk, profile != nullptr) << c.file;
        if (profile) {
            EXPECT_EQ(L"& more", TextProperty(*profile, kDDPropertyDescription));
        }
    }
}

TEST(DdmSafety, AFileOverTheSizeLimitIsNotRead) {
    DdmLibrary library;
    ManagerPtr manager = library.Create();
    TemporaryFolder folder;
    // A complete description that would be accepted at its normal size, so the size is the only
    // reason to refuse it.
    const std::wstring path = folder.Write(L"Huge.xml", Coupler(0xD0A, "", "huge"));
    {
        // Sparse: the size is past the limit without writing it.
        HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        // The calls below need a valid handle, so the test stops here if the file cannot be
        // opened.
        ASSERT_NE(INVALID_HANDLE_VALUE, file);
        LARGE_INTEGER end{};
        // One byte more than 256 MiB, 268435457 in all: the smallest size that is over the limit.
        end.QuadPart = 256ll * 1024 * 1024 + 1;
        EXPECT_TRUE(SetFilePointerEx(file, end, nullptr, FILE_BEGIN));
        EXPECT_TRUE(SetEndOfFile(file));
        // The file was opened without sharing. It must be closed before the manager scans the
        // folder, or the scan could not open it and would miss the device for the wrong reason.
        CloseHandle(file);
    }
    ASSERT_EQ(kDDOk, manager->SetProfileFolders(folder.Path().c_str(), nullptr));
    EXPECT_EQ(nullptr, FindSlave(*manager, 0xD0A, 1, 1));
    const ProfileValidationRecord record = Validated(*manager, path);
    EXPECT_EQ(kDDNotADescription, record.status);
    // The text matters more than the status here. The zero bytes behind the description would also
    // make it malformed, with the same status, but only the size check gives this reason.
    EXPECT_STREQ(L"the file is too large", record.outText);
}
