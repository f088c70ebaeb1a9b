// Deployment as the host runs it against the loaded module: the checks and their conflicts,
// the package entries with their files, and the framework library that the module needs.

#include "DeploySupport.h"
#include "HostRelatedItemsService.h"
#include "HostResultText.h"
#include "OvhostRun.h"

#include <host/Deployment.h>

#include <gtest/gtest.h>

#include <objbase.h>

#include <string>
#include <vector>

namespace {

using e2e::Narrow;
using e2e::Taken;

// Takes a fixture project from opening to the result of its deployment and compares that with
// literal expectations. A test opens a project, calls Build with the target's name and then reads
// either the assembly or the conflicts: S_OK comes with an assembly, S_FALSE with conflicts and no
// assembly. ReadEntries copies an assembly into plain EntryFields, so that it can be compared by
// index with a table or with a second assembly. The last test goes through the ovhost command line
// instead of the fixture's own session and checks its output, exit code and folder.
const wchar_t kTarget[] = L"{D532FE0C-786E-4EFA-BE34-0CC1692B653A}";
// What GetKind answers for a master, a slave and a module. These differ from the GUIDs inside the
// item paths below, so the two sets cannot be swapped.
const wchar_t kMasterKind[] = L"{2688DE69-E3F9-4F1F-B27C-1B07E772975F}";
const wchar_t kSlaveKind[] = L"{E63B9F4E-E9DE-48EF-A4FD-4719FC9B9BAE}";
const wchar_t kModuleKind[] = L"{657EF9AD-1774-448C-A4A2-518F0CD142E4}";
// A path grows by one "/:/key__{GUID}" segment for each level. The master's key is its ID, 1; a
// slave's is its address, so the coupler at address 0 and the modular coupler at address 3 differ
// only in "0__" and "3__" and share one GUID.
const std::wstring kMasterPath = std::wstring(kTarget) + L"/:/1__{930930C7-8CCC-4DD5-B8BF-A75A93EFD48E}";
const std::wstring kCouplerPath = kMasterPath + L"/:/0__{597AA874-DB67-4CBB-919A-B0F023951241}";
const std::wstring kModularPath = kMasterPath + L"/:/3__{597AA874-DB67-4CBB-919A-B0F023951241}";

// The common tail of both missing-profile messages. It starts with the full stop because the tests
// append it straight after an address or slot number, as in "address 5" or "slot 2".
const std::string kImportProfiles =
    ". Either remove the item from the project, or import the device profile by right-clicking the master "
    "item and selecting \"Utilities>>Import Device Profiles\" from the short-cut menu.";

std::wstring GuidText(const GUID& guid) {
    // The braced form takes 38 characters and a terminating NUL, 39 in all, so 40 is enough.
    // StringFromGUID2 writes upper-case digits, which is why the kind constants above are in upper
    // case too.
    wchar_t text[40] = {};
    ::StringFromGUID2(guid, text, 40);
    return text;
}

// What a test reads of one entry.
struct EntryFields {
    std::wstring file;
    std::wstring kind;
    std::wstring itemPath;
    std::wstring parentPath;
    std::wstring displayName;
    std::wstring checksum;
    // Holds raw UTF-16, zero bytes included, so its length comes from size() and never from a
    // terminator.
    std::string bytes;
};

// Copies one entry out of the assembly, so the result stays valid after the entry is released. The
// checks are EXPECT because gtest's ASSERT macros cannot be used in a function that returns a
// value; without an entry the fields come back empty and the test is already marked as failed.
EntryFields ReadEntry(DeploymentAssembly& assembly, ULONG index) {
    EntryFields fields;
    HostComPtr<DeploymentPackageEntry> entry;
    EXPECT_EQ(S_OK, assembly.GetEntry(index, entry.Receive()));
    if (!entry) {
        return fields;
    }
    // One variable serves all five getters: Taken copies each string and frees it before the next
    // call overwrites the pointer.
    BSTR text = nullptr;
    entry->GetFileName(&text);
    fields.file = Taken(text);
    entry->GetItemPath(&text);
    fields.itemPath = Taken(text);
    entry->GetParentPath(&text);
    fields.parentPath = Taken(text);
    entry->GetDisplayName(&text);
    fields.displayName = Taken(text);
    entry->GetChecksum(&text);
    fields.checksum = Taken(text);
    GUID kind{};
    entry->GetKind(&kind);
    fields.kind = GuidText(kind);
    // The buffer is task memory that belongs to the caller. It is copied with its explicit count,
    // as the zero bytes of UTF-16 would end a C string early, and freed only after the copy.
    BYTE* bytes = nullptr;
    ULONG count = 0;
    EXPECT_EQ(S_OK, entry->GetBytes(&bytes, &count));
    fields.bytes.assign(reinterpret_cast<const char*>(bytes), count);
    ::CoTaskMemFree(bytes);
    return fields;
}

std::vector<EntryFields> ReadEntries(DeploymentAssembly& assembly) {
    // Stays 0 if the count cannot be read, so the loop is skipped and the result is empty.
    ULONG count = 0;
    EXPECT_EQ(S_OK, assembly.GetEntryCount(&count));
    std::vector<EntryFields> entries;
    for (ULONG i = 0; i < count; ++i) {
        entries.push_back(ReadEntry(assembly, i));
    }
    return entries;
}

// The UTF-16 document as its ASCII characters (the fixtures use no others).
std::string DocumentText(const std::string& bytes) {
    std::string text;
    // Starts at 2 to skip the byte-order mark, then takes the low byte of each little-endian pair:
    // FF FE 3C 00 3F 00 gives "<?". The test on i + 1 leaves out an odd last byte.
    for (size_t i = 2; i + 1 < bytes.size(); i += 2) {
        text += bytes[i];
    }
    return text;
}

// Adds nothing to the base but a suite name of its own. The base's SetUp has already loaded the
// framework and the module when a test body starts, so a test that wants another module must close
// the session first.
class DeploySessionTest : public e2e::DeploySession {};

// The file name is made of the keys from the master downwards: the module in slot 2 of the slave
// at address 3 under master 1 is ECATModule__1__3__2.xml.
TEST_F(DeploySessionTest, EveryDeviceIsOneEntryNamedByItsKeysWithItsPathsNameAndChecksum) {
    Open(L"deploy-bus.xml");
    HostComPtr<DeploymentAssembly> assembly;
    std::vector<HostDeployFinding> conflicts;
    std::wstring error;
    ASSERT_EQ(S_OK, Build(L"Line Controller", assembly, conflicts, error)) << Narrow(error);
    // The order of the rows is part of the expectation, because entries are compared by index: the
    // master first, then the slaves by address, with the module after its slave.
    const struct {
        const wchar_t* file;
        const wchar_t* kind;
        std::wstring itemPath;
        std::wstring parentPath;
        const wchar_t* displayName;
    } expected[] = {
        {L"ECATMaster__1.xml", kMasterKind, kMasterPath, kTarget, L"Line Master (ID:1)"},
        {L"ECATSlave__1__0.xml", kSlaveKind, kCouplerPath, kMasterPath, L"Coupler (Address 0, VF-C10)"},
        // An E-bus slave's key chain runs through its logic parent, the master; its path through
        // its project parent, the coupler.
        {L"ECATSlave__1__1.xml", kSlaveKind, kCouplerPath + L"/:/1__{3F1EC7A2-05CB-48A0-A327-4DBC8C38C7A3}",
         kCouplerPath, L"Inputs (Address 1, VF-D04)"},
        {L"ECATSlave__1__2.xml", kSlaveKind, kCouplerPath + L"/:/2__{3F1EC7A2-05CB-48A0-A327-4DBC8C38C7A3}",
         kCouplerPath, L"Outputs (Address 2, VF-A42)"},
        {L"ECATSlave__1__3.xml", kSlaveKind, kModularPath, kMasterPath, L"Modular Coupler (Address 3, TS-M20)"},
        {L"ECATModule__1__3__2.xml", kModuleKind, kModularPath + L"/:/2__{148C421A-8A71-4535-ABAF-9149CA719D05}",
         kModularPath, L"Inputs (Slot 2, TS-DI8)"},
    };
    const std::vector<EntryFields> entries = ReadEntries(*assembly.Get());
    // Stops the test on a different count; the loop below would otherwise index past the end of
    // the table.
    ASSERT_EQ(std::size(expected), entries.size());
    for (size_t i = 0; i < entries.size(); ++i) {
        const EntryFields& entry = entries[i];
        SCOPED_TRACE(Narrow(expected[i].file));
        EXPECT_EQ(expected[i].file, entry.file);
        EXPECT_EQ(expected[i].kind, entry.kind);
        EXPECT_EQ(expected[i].itemPath, entry.itemPath);
        EXPECT_EQ(expected[i].parentPath, entry.parentPath);
        EXPECT_EQ(expected[i].displayName, entry.displayName);
        EXPECT_FALSE(entry.checksum.empty());
        // npos means that every character is a digit. An empty text would give npos as well, which
        // is why emptiness is checked separately before.
        EXPECT_EQ(std::wstring::npos, entry.checksum.find_first_not_of(L"0123456789"));
        // UTF-16 little-endian after its byte-order mark, without a terminating NUL.
        ASSERT_GE(entry.bytes.size(), 4u);
        // The length check before this keeps both substr calls within the bytes: two for the mark
        // and at least one more character.
        EXPECT_EQ("\xFF\xFE", entry.bytes.substr(0, 2));
        EXPECT_EQ(0u, entry.bytes.size() % 2);
        // The two zero bytes are built by count, since a "\0\0" literal would be read as an empty
        // string.
        EXPECT_NE(std::string(2, '\0'), entry.bytes.substr(entry.bytes.size() - 2));
        // Position 0, not merely found: the declaration must open the document, with the root item
        // on the very next line.
        EXPECT_EQ(0u, DocumentText(entry.bytes).find("<?xml version = \"1.0\" encoding = \"UTF-16\" ?>\n<Item Name="));
    }
    // A master's document holds the master alone; the module of an ordinary modular slave has
    // its own file, not a place in its slave's.
    const std::string master = DocumentText(entries[0].bytes);
    // Kept as a position so that the next search can start just behind it; a second "<Item " would
    // be a child item inside the master's document.
    const size_t root = master.find("<Item Name=\"Line Master\" Type=\"ECATMaster\" Revision=\"00000001\">");
    ASSERT_NE(std::string::npos, root);
    EXPECT_EQ(std::string::npos, master.find("<Item ", root + 1));
    EXPECT_EQ(std::string::npos, DocumentText(entries[4].bytes).find("Type=\"ECATModule\""));
    EXPECT_NE(std::string::npos, DocumentText(entries[5].bytes).find("<Item Name=\"Inputs\" Type=\"ECATModule\""));
}

TEST_F(DeploySessionTest, AnEntryCarriesThePathsOfTheItemsTheHostRelatesToIt) {
    Open(L"deploy-bus.xml");
    HostProjectItem* const module = Item({L"Line Controller", L"Line Master", L"Modular Coupler", L"Inputs"});
    HostProjectItem* const coupler = Item({L"Line Controller", L"Line Master", L"Coupler"});
    HostProjectItem* const master = Item({L"Line Controller", L"Line Master"});
    ASSERT_NE(nullptr, module);
    // The relations are made before Build, which is when the entries get their paths. The coupler
    // is related first and the master second, and the expectation below relies on that order.
    session_.Project()->RelatedItems().Relate(module->Id(), coupler->Id());
    session_.Project()->RelatedItems().Relate(module->Id(), master->Id());
    HostComPtr<DeploymentAssembly> assembly;
    std::vector<HostDeployFinding> conflicts;
    std::wstring error;
    ASSERT_EQ(S_OK, Build(L"Line Controller", assembly, conflicts, error)) << Narrow(error);
    // Looks an entry up by its item path and collects its related paths in index order. If no
    // entry is found the count stays 0 and the list is empty, so it is the check on FindEntry that
    // tells a missing entry from one without relations.
    const auto relatedPaths = [&assembly](const std::wstring& path) {
        std::vector<std::wstring> related;
        HostComPtr<DeploymentPackageEntry> entry;
        EXPECT_EQ(S_OK, assembly->FindEntry(path.c_str(), entry.Receive()));
        ULONG count = 0;
        if (entry) {
            EXPECT_EQ(S_OK, entry->GetRelatedPathCount(&count));
        }
        for (ULONG i = 0; i < count; ++i) {
            BSTR text = nullptr;
            EXPECT_EQ(S_OK, entry->GetRelatedPath(i, &text));
            related.push_back(Taken(text));
        }
        return related;
    };
    // The extra parentheses keep the comma inside the braces from splitting the macro's arguments.
    EXPECT_EQ((std::vector<std::wstring>{kCouplerPath, kMasterPath}),
              relatedPaths(kModularPath + L"/:/2__{148C421A-8A71-4535-ABAF-9149CA719D05}"));
    // An item the host relates nothing to carries no related paths.
    EXPECT_EQ(std::vector<std::wstring>{}, relatedPaths(kMasterPath));
}

// Compares two assemblies, the one the module filled and the one the framework read from disk, and
// then the files themselves with the bytes of the first.
TEST_F(DeploySessionTest, AWrittenFolderReadsBackIntoEntriesWithEveryField) {
    Open(L"deploy-bus.xml");
    HostComPtr<DeploymentAssembly> assembly;
    std::vector<HostDeployFinding> conflicts;
    std::wstring error;
    ASSERT_EQ(S_OK, Build(L"Line Controller", assembly, conflicts, error)) << Narrow(error);
    const std::wstring out = folder_.Path() + L"\\deployed";
    BSTR reason = nullptr;
    ASSERT_EQ(S_OK, assembly->WriteToFolder(out.c_str(), &reason)) << Narrow(Taken(reason));
    HostComPtr<DeploymentAssembly> read;
    ASSERT_EQ(S_OK, framework_.OpenFolder(out, read, error)) << Narrow(error);
    const std::vector<EntryFields> written = ReadEntries(*assembly.Get());
    const std::vector<EntryFields> back = ReadEntries(*read.Get());
    // Both lists are indexed together below, so a difference in size has to end the test here.
    ASSERT_EQ(written.size(), back.size());
    for (size_t i = 0; i < written.size(); ++i) {
        SCOPED_TRACE(Narrow(written[i].file));
        EXPECT_EQ(written[i].file, back[i].file);
        EXPECT_EQ(written[i].kind, back[i].kind);
        EXPECT_EQ(written[i].itemPath, back[i].itemPath);
        EXPECT_EQ(written[i].parentPath, back[i].parentPath);
        EXPECT_EQ(written[i].displayName, back[i].displayName);
        EXPECT_EQ(written[i].checksum, back[i].checksum);
        EXPECT_EQ(written[i].bytes, back[i].bytes);
        // The files are the bytes exactly as the module handed them over.
        EXPECT_EQ(written[i].bytes, e2e::FileBytes(out + L"\\" + written[i].file));
    }
}

TEST_F(DeploySessionTest, ChecksReportTheirConflictsAndNothingIsWritten) {
    const std::string coupler0 = "<property key=\"ECAT.Slave.PositionAddress\" type=\"uint32\" value=\"3\"/>";
    // Each case breaks one thing in a project: from and to replace the first match in the fixture,
    // with an empty from leaving it as it is, and unlink names the item, level by level below the
    // project's root, whose link is cleared.
    const struct {
        const char* name;
        const wchar_t* fixture;
        const wchar_t* target;
        std::string from;
        std::string to;
        std::vector<std::wstring> unlink;
        const char* itemPath;
        std::string message;
    } cases[] = {
        {"slave without profile", L"slave-bus.xml", L"Bus Controller", "", "", {},
         "Bus Controller/EtherCAT Master/Spare", "No profile was found for the slave device at address 5" + kImportProfiles},
        {"module without profile", L"modular-bus.xml", L"Bus Controller", "", "", {},
         "Bus Controller/EtherCAT Master/Modular Coupler/Spare",
         "No profile was found for the module on the slave device at the address 0: slot 2" + kImportProfiles},
        {"master adapter not on the controller", L"deploy-bus.xml", L"Line Controller", "127.0.0.6", "127.0.0.3", {},
         "Line Controller/Line Master",
         "The EtherCAT master adapter does not exist on the target controller. There are three possible reasons: \n"
         "1:The QX-Paxum for EtherCAT software is not installed on the target: Use Syntravo (SYX) to install the "
         "software. \n2:No adapter is configured for EtherCAT: Configure the adapter in Syntravo (SYX), and make "
         "sure one of the Ethernet adapters is configured to EtherCAT mode.\n3:Offline adapter: Go to the "
         "properties page and change the adapter to an existing adapter or remove the master item from the "
         "project tree, and try again."},
        {"adapter redundant to another master", L"deploy-bus.xml", L"Line Controller", "127.0.0.6", "127.0.0.7", {},
         "Line Controller/Line Master",
         "The adapter has been configured as the redundant adapter of master (ID:2). You can disable the "
         "redundancy of that master or select another redundant adapter."},
        {"dangling link", L"deploy-bus.xml", L"Line Controller", "", "",
         {L"Line Controller", L"Line Master", L"Modular Coupler"}, "Line Controller/Line Master/Modular Coupler",
         "The item is not linked to its EtherCAT configuration. Close the project and open it again."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // SetUp or the case before has left a module loaded. Closing and loading again gives each
        // case a fresh session, so that no conflict can stem from an earlier project.
        session_.Close();
        std::wstring error;
        ASSERT_EQ(S_OK, session_.LoadModule(e2e::kModule, error)) << Narrow(error);
        Open(c.fixture, c.from, c.to);
        if (!c.unlink.empty()) {
            HostProjectItem* const item = Item(c.unlink);
            ASSERT_NE(nullptr, item);
            // Clears the stored link to the logic item. This has to come after Open, which creates
            // the item, and before Build, which checks it.
            ASSERT_EQ(S_OK, item->Bag()->SetInt32(L"_logicItemPtr", 0x10, 0));
        }
        HostComPtr<DeploymentAssembly> assembly;
        std::vector<HostDeployFinding> conflicts;
        // S_FALSE is a success code, so SUCCEEDED would not tell this outcome from a finished
        // build; the exact value is compared.
        EXPECT_EQ(S_FALSE, Build(c.target, assembly, conflicts, error)) << Narrow(error);
        EXPECT_FALSE(assembly);
        // Exactly one conflict also shows that the other items of the fixture pass their checks.
        ASSERT_EQ(1u, conflicts.size());
        EXPECT_EQ(c.itemPath, Narrow(conflicts[0].itemPath));
        EXPECT_EQ(c.message, Narrow(conflicts[0].message));
    }
}

TEST_F(DeploySessionTest, AChassisWithItsProfileReportsItsFirstModuleThatFailsItsCheck) {
    // The module beside the profiles of the maker's chassis models; its Modrix modules have none.
    wchar_t exe[MAX_PATH] = {};
    // The call fills the buffer and returns its length before the constructor copies from it, so
    // one statement is enough.
    std::wstring module(exe, ::GetModuleFileNameW(nullptr, exe, MAX_PATH));
    module = module.substr(0, module.find_last_of(L"\\/") + 1) + L"chassis-profile-module\\paxumecat.zrx";
    session_.Close();
    std::wstring error;
    ASSERT_EQ(S_OK, session_.LoadModule(module, error)) << Narrow(error);
    Open(L"chassis.xml");
    HostComPtr<DeploymentAssembly> assembly;
    std::vector<HostDeployFinding> conflicts;
    EXPECT_EQ(S_FALSE, Build(L"Chassis Controller", assembly, conflicts, error)) << Narrow(error);
    // Only findings on the chassis itself are collected; conflicts of other items, such as its
    // modules, do not count here.
    std::vector<std::string> chassis;
    for (const HostDeployFinding& conflict : conflicts) {
        if (conflict.itemPath == L"Chassis Controller/EtherCAT Master/Chassis") {
            chassis.push_back(Narrow(conflict.message));
        }
    }
    // "Analog In" in slot 1 comes first among the chassis' modules; the later ones are not
    // reported for the chassis.
    ASSERT_EQ(1u, chassis.size());
    EXPECT_EQ("No profile was found for the module on the slave device at the address 0: slot 1" + kImportProfiles,
              chassis[0]);
}

TEST_F(DeploySessionTest, WithoutTheFrameworkLibraryTheBuildFails) {
    // Profiles, but no DeploymentFramework folder: the module cannot make a single entry.
    installer_.SetString(L"QXSHAREDDIR", e2e::DataFile(L"profiles"));
    Open(L"deploy-bus.xml");
    HostComPtr<DeploymentAssembly> assembly;
    std::vector<HostDeployFinding> conflicts;
    std::wstring error;
    // A failure and not S_FALSE: conflicts describe items that fail a check, whereas here the
    // files cannot be made, so the reason comes in error and the list stays empty.
    EXPECT_EQ(E_FAIL, Build(L"Line Controller", assembly, conflicts, error));
    EXPECT_EQ(L"the items cannot be written: " + HostResultText(E_FAIL), error);
    EXPECT_TRUE(conflicts.empty());
    EXPECT_FALSE(assembly);
}

TEST_F(DeploySessionTest, OvhostDeployWritesTheFolderOrPrintsTheConflicts) {
    const std::wstring out = folder_.Path() + L"\\out";
    const std::wstring good = folder_.Write(L"good.xml", e2e::FileBytes(e2e::DataFile(L"deploy-bus.xml")));
    // The paths and the target's name are quoted because they may contain spaces, as "Line
    // Controller" does.
    const auto deployed = e2e::RunOvhost(L"deploy \"" + good + L"\" \"Line Controller\" --out \"" + out + L"\"");
    EXPECT_EQ(0u, deployed.exitCode) << deployed.err;
    EXPECT_EQ("", deployed.err);
    // One line for each entry, with two spaces between file and display name, in the order of the
    // assembly, followed by the total.
    EXPECT_EQ("ECATMaster__1.xml  Line Master (ID:1)\n"
              "ECATSlave__1__0.xml  Coupler (Address 0, VF-C10)\n"
              "ECATSlave__1__1.xml  Inputs (Address 1, VF-D04)\n"
              "ECATSlave__1__2.xml  Outputs (Address 2, VF-A42)\n"
              "ECATSlave__1__3.xml  Modular Coupler (Address 3, TS-M20)\n"
              "ECATModule__1__3__2.xml  Inputs (Slot 2, TS-DI8)\n"
              "Line Controller: 6 entries deployed to " + Narrow(out) + "\n",
              deployed.out);
    // The manifest is written beside the six entries but is neither listed nor counted in the
    // output.
    EXPECT_FALSE(e2e::FileBytes(out + L"\\manifest.txt").empty());

    const std::wstring refused = folder_.Path() + L"\\refused";
    const std::wstring bad = folder_.Write(L"bad.xml", e2e::FileBytes(e2e::DataFile(L"slave-bus.xml")));
    const auto conflicted = e2e::RunOvhost(L"deploy \"" + bad + L"\" \"Bus Controller\" --out \"" + refused + L"\"");
    // A refused deployment ends with 1, with the conflicts on standard output and only the summary
    // on standard error.
    EXPECT_EQ(1u, conflicted.exitCode);
    EXPECT_EQ("Bus Controller/EtherCAT Master/Spare: No profile was found for the slave device at address 5" +
                  kImportProfiles + "\n",
              conflicted.out);
    EXPECT_EQ("ovhost: Bus Controller: 1 conflict(s); nothing was deployed\n", conflicted.err);
    // This value means that the path does not exist: the output folder itself must not have been
    // created.
    EXPECT_EQ(INVALID_FILE_ATTRIBUTES, ::GetFileAttributesW(refused.c_str()));
}

} // namespace
