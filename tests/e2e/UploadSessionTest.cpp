// Upload as the host runs it against the loaded module: deployed folders read back into the
// project, items at deployed paths reloaded, missing ones created; refused folders and
// documents change nothing.

#include "DeploySupport.h"
#include "HostItemPath.h"
#include "HostResultText.h"
#include "OvhostRun.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using e2e::Narrow;

// The target of deploy-bus.xml alone: what a project looks like before its first upload.
const char kEmptyLine[] =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<project version=\"1\">\n"
    "  <item type=\"{65C03125-DF71-4D3D-B4EF-78B43D8C9BA4}\" name=\"Line Controller\" "
    "id=\"{0F6C2A93-47D1-4E8B-A5C2-93E17B4D6F08}\">\n"
    "    <property key=\"alias.value\" type=\"text\" value=\"127.0.0.6\"/>\n  </item>\n</project>\n";

// Every item below the top item as "path  type" lines, depth first.
std::string TreeLines(const HostProjectItem& item) {
    // The item passed in gets no line of its own. A parent comes before its children and siblings
    // keep the project's order, so two equal texts mean the same items in the same order.
    std::string lines;
    for (const auto& child : item.Children()) {
        // StringFromGUID2 writes 38 characters and a terminator, so 40 is enough.
        wchar_t type[40] = {};
        ::StringFromGUID2(child->Type(), type, 40);
        lines += Narrow(ItemPathOf(*child.Get())) + "  " + Narrow(type) + "\n" + TreeLines(*child.Get());
    }
    return lines;
}

// Works line by line and copies each kept line with its newline. The text has to end in a newline,
// as TreeLines writes it, because the next line is taken to start one past the newline found.
std::string WithoutIOVariables(const std::string& lines) {
    std::string kept;
    size_t start = 0;
    while (start < lines.size()) {
        const size_t end = lines.find('\n', start);
        const std::string line = lines.substr(start, end - start + 1);
        if (line.find("{9BA597C5-4996-4622-B9BB-444431834D0D}") == std::string::npos) {
            kept += line;
        }
        start = end + 1;
    }
    return kept;
}

// The tests share one pattern: open a project, deploy it to a folder, reopen another project text,
// upload the folder into it and compare. Reopen takes the project's text, whereas Open takes the
// name of a data file.
class UploadSessionTest : public e2e::DeploySession {};

// Goes through two full rounds. The first upload must rebuild the tree; the deployments after it
// show whether the contents behind the tree came back too.
TEST_F(UploadSessionTest, AnEmptiedProjectGetsTheDeployedDevicesBack) {
    Open(L"deploy-bus.xml");
    // Taken before Reopen, which replaces the project that the tree is read from.
    const std::string deployedTree = WithoutIOVariables(TreeLines(*session_.Project()->Root()));
    const std::wstring first = DeployTo(L"Line Controller", L"first");

    Reopen(kEmptyLine);
    std::wstring error;
    ASSERT_EQ(S_OK, Upload(L"Line Controller", first, error)) << Narrow(error);
    // The same items under the same names, each linked again; the uploaded project's I/O
    // variables are the ones its binding makes.
    EXPECT_EQ(deployedTree, WithoutIOVariables(TreeLines(*session_.Project()->Root())));

    // Deployed once more, the devices give the same documents: keys, PDO choice and init
    // commands came back. The E-bus terminals' I/O entries now carry the names of the I/O
    // variable items that the upload made, so their documents are compared after a second round.
    const std::wstring second = DeployTo(L"Line Controller", L"second");
    // These four documents must already be the same after one round. With the two compared at the
    // end they make up the six that the project deploys.
    for (const wchar_t* file : {L"ECATMaster__1.xml", L"ECATSlave__1__0.xml", L"ECATSlave__1__3.xml",
                                L"ECATModule__1__3__2.xml"}) {
        EXPECT_EQ(e2e::FileBytes(first + L"\\" + file), e2e::FileBytes(second + L"\\" + file)) << Narrow(file);
    }
    // Starts from the bare target again, so that the second upload has to create its items and not
    // just reload those of the first.
    Reopen(kEmptyLine);
    ASSERT_EQ(S_OK, Upload(L"Line Controller", second, error)) << Narrow(error);
    const std::wstring third = DeployTo(L"Line Controller", L"third");
    // The manifest records the documents' byte counts, so equal manifests also cover sizes.
    EXPECT_EQ(e2e::FileBytes(second + L"\\manifest.txt"), e2e::FileBytes(third + L"\\manifest.txt"));
    for (const wchar_t* file : {L"ECATSlave__1__1.xml", L"ECATSlave__1__2.xml"}) {
        EXPECT_EQ(e2e::FileBytes(second + L"\\" + file), e2e::FileBytes(third + L"\\" + file)) << Narrow(file);
    }
}

// The project differs from the deployed one in two values of the master. The upload has to bring
// them back on the existing item, without making a second one.
TEST_F(UploadSessionTest, AnItemAtItsDeployedPathIsReloadedInPlace) {
    Open(L"deploy-bus.xml");
    const std::wstring deployed = DeployTo(L"Line Controller", L"deployed");
    std::string edited = e2e::FileBytes(e2e::DataFile(L"deploy-bus.xml"));
    const std::string from = "<property key=\"ECAT.Name\" type=\"text\" value=\"Line Master\"/>";
    // Only the property changes. The item's own name stays "Line Master", so the item still stands
    // at the deployed path. If the data file lacked the searched text, replace would throw on
    // npos.
    edited.replace(edited.find(from), from.size(),
                   "<property key=\"ECAT.Name\" type=\"text\" value=\"Renamed Master\"/>\n"
                   "      <property key=\"ECAT.Master.CyclicPercentage\" type=\"uint32\" value=\"70\"/>");
    Reopen(edited);
    HostProjectItem* const master = Item({L"Line Controller", L"Line Master"});
    ASSERT_NE(nullptr, master);
    // Copied, because the item is looked up again after the upload and only the id can tell
    // whether it is the same one.
    const GUID id = master->Id();
    std::wstring error;
    ASSERT_EQ(S_OK, Upload(L"Line Controller", deployed, error)) << Narrow(error);
    HostProjectItem* const reloaded = Item({L"Line Controller", L"Line Master"});
    ASSERT_NE(nullptr, reloaded);
    EXPECT_TRUE(IsEqualGUID(id, reloaded->Id()));
    EXPECT_EQ(1u, Item({L"Line Controller"})->Children().size());
    ULONG percentage = 0;
    EXPECT_EQ(S_OK, reloaded->Bag()->GetUInt32(L"ECAT.Master.CyclicPercentage", &percentage));
    // 40 is the deployed value. 70 would mean that the upload kept the edited one.
    EXPECT_EQ(40u, percentage);
}

// The target's type is exchanged for the one that takes a single master. The upload then finds no
// item at the deployed path but has no room for another master either, so it must load into the
// one that is there.
TEST_F(UploadSessionTest, AMasterUnderAOneMasterTargetIsReused) {
    std::string single = e2e::FileBytes(e2e::DataFile(L"deploy-bus.xml"));
    const std::string target = "{65C03125-DF71-4D3D-B4EF-78B43D8C9BA4}";
    single.replace(single.find(target), target.size(), "{52045053-EDC8-4725-8CA1-5D5066C31748}");
    Reopen(single);
    const std::wstring deployed = DeployTo(L"Line Controller", L"deployed");
    // The controller's own master is there on another adapter, so no item stands at the
    // deployed master's path.
    std::string other = single;
    const std::string master = "<property key=\"ECAT.Adapter.Index\" type=\"uint32\" value=\"1\"/>\n"
                               "      <property key=\"ECAT.Name\" type=\"text\" value=\"Line Master\"/>";
    other.replace(other.find(master), master.size(),
                  "<property key=\"ECAT.Adapter.Index\" type=\"uint32\" value=\"256\"/>\n"
                  "      <property key=\"ECAT.Name\" type=\"text\" value=\"Spare Master\"/>");
    // Cuts all slaves out of the master. The last "    </item>" with four spaces is the master's
    // own closing tag, since the controller's has only two; the cut ends just before it, so the
    // XML stays well formed.
    const size_t firstSlave = other.find("      <item type=\"{597AA874");
    const size_t masterEnd = other.rfind("    </item>");
    other.erase(firstSlave, masterEnd - firstSlave);
    Reopen(other);
    // Makes sure the starting point is right: one master, whose id is then followed through the
    // upload.
    ASSERT_EQ(1u, Item({L"Line Controller"})->Children().size());
    const GUID id = Item({L"Line Controller"})->Children()[0]->Id();
    std::wstring error;
    ASSERT_EQ(S_OK, Upload(L"Line Controller", deployed, error)) << Narrow(error);
    const auto& masters = Item({L"Line Controller"})->Children();
    ASSERT_EQ(1u, masters.size());
    // The id is the old one while name and adapter index come from the deployed document: "Line
    // Master" for "Spare Master" and 1 for 256.
    EXPECT_TRUE(IsEqualGUID(id, masters[0]->Id()));
    BSTR name = nullptr;
    EXPECT_EQ(S_OK, masters[0]->Bag()->GetValue(L"ECAT.Name", &name));
    EXPECT_EQ(L"Line Master", e2e::Taken(name));
    ULONG adapter = 0;
    EXPECT_EQ(S_OK, masters[0]->Bag()->GetUInt32(L"ECAT.Adapter.Index", &adapter));
    EXPECT_EQ(1u, adapter);
}

TEST_F(UploadSessionTest, ADocumentOfAnotherRevisionEndsTheUploadAfterTheRecordsBeforeIt) {
    Open(L"deploy-bus.xml");
    const std::wstring deployed = DeployTo(L"Line Controller", L"deployed");
    // The coupler's document says it was written by another revision (the same byte count).
    const std::wstring coupler = deployed + L"\\ECATSlave__1__0.xml";
    std::string bytes = e2e::FileBytes(coupler);
    // The text 00000001 in two-byte characters: eight characters, sixteen bytes. The length is
    // given because the literal contains zero bytes.
    const std::string revision("0\0000\0000\0000\0000\0000\0000\0001\0", 16);
    const size_t at = bytes.find(revision);
    ASSERT_NE(std::string::npos, at);
    // Byte 14 is the low byte of the eighth character, so the revision becomes 00000002. The size
    // stays the same, and the upload gets past the manifest's byte count to the document itself.
    bytes[at + 14] = '2';
    folder_.Write(L"deployed\\ECATSlave__1__0.xml", bytes);

    Reopen(kEmptyLine);
    std::wstring error;
    EXPECT_EQ(static_cast<HRESULT>(0x80054541), Upload(L"Line Controller", deployed, error));
    EXPECT_EQ(L"the upload fails: " + HostResultText(static_cast<HRESULT>(0x80054541)), error);
    // The master came before the coupler and stays; nothing after the coupler was made.
    EXPECT_NE(nullptr, Item({L"Line Controller", L"Line Master"}));
    EXPECT_EQ(nullptr, Item({L"Line Controller", L"Line Master", L"Coupler"}));
}

// Runs the tool as a process on four kinds of damage. Each must end with exit code 1, print
// nothing to standard output and leave the project file byte for byte as it was.
TEST_F(UploadSessionTest, OvhostUploadRefusesDamagedFoldersAndLeavesTheProjectAsItWas) {
    Open(L"deploy-bus.xml");
    const std::wstring deployed = DeployTo(L"Line Controller", L"deployed");
    const std::wstring slave = L"ECATSlave__1__3.xml";
    const std::string good = e2e::FileBytes(deployed + L"\\" + slave);
    const std::string manifest = e2e::FileBytes(deployed + L"\\manifest.txt");
    const std::string count = std::to_string(good.size());
    // The byte count stands between tabs in the manifest. The check makes sure it is there, since
    // withCount searches for the same text.
    ASSERT_NE(std::string::npos, manifest.find("\t" + count + "\t"));
    std::string utf8;
    // Turns the two-byte text into one byte per character, skipping the first two bytes and
    // dropping each high byte.
    for (size_t i = 2; i + 1 < good.size(); i += 2) {
        utf8 += good[i];
    }
    std::string flipped = good;
    // Overwrites one byte, the opening bracket of the first Item tag, so the size still matches
    // the manifest and the damage has to be found in the content.
    flipped[good.find(std::string("<\0I\0t\0e\0m", 9))] = '{';
    // Edits a copy of the manifest. The two extra characters replaced are the tabs, which are put
    // back around the new count.
    const auto withCount = [&](const std::string& text) {
        std::string edited = manifest;
        edited.replace(edited.find("\t" + count + "\t"), count.size() + 2, "\t" + text + "\t");
        return edited;
    };
    // The first two cases disagree with the manifest and are refused before the upload begins. The
    // other two have a matching count, for which the last gets an adjusted manifest, and fail
    // during the upload.
    const struct {
        const char* name;
        std::string file;
        std::string manifest;
        std::string message;
    } cases[] = {
        {"cut", good.substr(0, good.size() / 2), manifest,
         "ovhost: " + Narrow(deployed) + ": refused: " + Narrow(slave) + ": " + std::to_string(good.size() / 2) +
             " bytes, the manifest records " + count + "\n"},
        {"inflated count", good, withCount(std::to_string(good.size() + 100)),
         "ovhost: " + Narrow(deployed) + ": refused: " + Narrow(slave) + ": " + count +
             " bytes, the manifest records " + std::to_string(good.size() + 100) + "\n"},
        {"bytes flipped", flipped, manifest, "ovhost: Line Controller: the upload fails: "},
        {"wrong encoding", utf8, withCount(std::to_string(utf8.size())), "ovhost: Line Controller: the upload fails: "},
    };
    const std::string emptyProject(kEmptyLine);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Both files are written in each case, so nothing of the previous damage is left over.
        folder_.Write(L"deployed\\" + slave, c.file);
        folder_.Write(L"deployed\\manifest.txt", c.manifest);
        const std::wstring project = folder_.Write(L"empty.xml", emptyProject);
        const auto run = e2e::RunOvhost(L"upload \"" + project + L"\" \"Line Controller\" --from \"" + deployed + L"\"");
        EXPECT_EQ(1u, run.exitCode);
        EXPECT_EQ("", run.out);
        // Position 0 means the output starts with the message. For the last two cases the text
        // after it is left open.
        EXPECT_EQ(0u, run.err.find(c.message)) << run.err;
        EXPECT_EQ(emptyProject, e2e::FileBytes(project));
    }
    // The counter-check: with the original files back, the same command succeeds, so the failures
    // above came from the damage and not from the setup.
    folder_.Write(L"deployed\\" + slave, good);
    folder_.Write(L"deployed\\manifest.txt", manifest);
    const std::wstring project = folder_.Write(L"empty.xml", emptyProject);
    const auto run = e2e::RunOvhost(L"upload \"" + project + L"\" \"Line Controller\" --from \"" + deployed + L"\"");
    EXPECT_EQ(0u, run.exitCode) << run.err;
    EXPECT_EQ("Line Controller: 6 entries uploaded from " + Narrow(deployed) + "; " + Narrow(project) + " saved\n",
              run.out);
    // Reads the saved file itself, so the success message is not the only proof that the items
    // arrived.
    EXPECT_NE(std::string::npos, e2e::FileBytes(project).find("name=\"Modular Coupler\""));
}

} // namespace
