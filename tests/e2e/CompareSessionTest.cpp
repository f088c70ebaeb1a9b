// The compare as the host runs it against the loaded module: each item of the project and of
// the deployment once, the differences through the host's diff service with the module's
// texts, and the resolutions the user chose handed back to the host.

#include "DeploySupport.h"
#include "HostResultText.h"
#include "OvhostRun.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using e2e::Narrow;

// Runs the host's deployment compare end to end, through the fixture and, in the last test,
// through the ovhost command line. DeployTo writes out whichever project is open at that moment,
// so the order of Open, Reopen and DeployTo decides which side of the compare lacks an item or
// holds another setting. The fixture's Compare then sets the deployed folder against the project
// now open and returns differences, applied resolutions and item labels, whose texts, paths and
// order the tests pin. The project variants are cut from one XML text, so both sides agree except
// where a test edits them.
const std::string kMasterName = "<property key=\"ECAT.Name\" type=\"text\" value=\"Line Master\"/>";

// deploy-bus.xml without the item that starts with the opening text (and its children).
std::string Without(std::string project, const std::string& opening) {
    // A miss fails the test but hands the text back uncut, so the erase below is not reached with
    // npos as its start.
    const size_t start = project.find(opening);
    EXPECT_NE(std::string::npos, start) << opening;
    if (start == std::string::npos) {
        return project;
    }
    // The indentation tells the item's own closing tag from those of its children: for an item
    // indented by six spaces, a closing tag at eight does not match. The item must therefore close
    // on a line of its own, indented like its opening tag.
    const std::string indent = project.substr(project.rfind('\n', start) + 1, start - project.rfind('\n', start) - 1);
    const std::string closing = "\n" + indent + "</item>\n";
    const size_t end = project.find(closing, start) + closing.size();
    // The erase starts at the tag and not at its line, so the item's indentation stays behind and
    // joins that of the next line, which is only white space between elements.
    return project.erase(start, end - start);
}

const std::string kOutputsItem = "<item type=\"{3F1EC7A2-05CB-48A0-A327-4DBC8C38C7A3}\" name=\"Outputs\"";
const std::string kModularItem = "<item type=\"{597AA874-DB67-4CBB-919A-B0F023951241}\" name=\"Modular Coupler\"";

class CompareSessionTest : public e2e::DeploySession {
protected:
    // The project side is whatever the session has open when this runs, and from is the folder of
    // an earlier DeployTo. Failures are recorded with their error text and also returned, so
    // callers assert on the result before they look at the lists.
    HRESULT Compare(const std::wstring& from, const std::wstring& resolution, std::vector<HostDeployFinding>& differences,
                    std::vector<HostDeployFinding>& resolutions, std::vector<std::wstring>& labels) {
        std::wstring error;
        HostComPtr<DeploymentAssembly> deployed;
        EXPECT_EQ(S_OK, framework_.OpenFolder(from, deployed, error)) << Narrow(error);
        // EXPECT_EQ does not leave the method, so a folder that did not open has to be stopped
        // here before deployed is dereferenced.
        if (!deployed) {
            return E_FAIL;
        }
        HostDeployment deployment(*session_.Project(), *session_.Provider(), framework_);
        const HRESULT compared = deployment.Compare(*Item({L"Line Controller"}), *deployed.Get(), resolution,
                                                    differences, resolutions, error);
        EXPECT_EQ(S_OK, compared) << Narrow(error);
        labels = deployment.Descriptions();
        return compared;
    }

    // The unedited project text; tests derive their variants from it and the last one compares a
    // file with it byte for byte.
    const std::string bus_ = e2e::FileBytes(e2e::DataFile(L"deploy-bus.xml"));
};

TEST_F(CompareSessionTest, AnUnchangedProjectHasNoDifferencesAndListsEachItemOnce) {
    Open(L"deploy-bus.xml");
    const std::wstring deployed = DeployTo(L"Line Controller", L"deployed");
    std::vector<HostDeployFinding> differences;
    std::vector<HostDeployFinding> resolutions;
    std::vector<std::wstring> labels;
    ASSERT_EQ(S_OK, Compare(deployed, L"", differences, resolutions, labels));
    EXPECT_TRUE(differences.empty());
    EXPECT_TRUE(resolutions.empty());
    const std::vector<std::wstring> expected = {
        L"Line Master (ID:1)",          L"Coupler (Address 0, VF-C10)",        L"Inputs (Address 1, VF-D04)",
        L"Outputs (Address 2, VF-A42)", L"Modular Coupler (Address 3, TS-M20)", L"Inputs (Slot 2, TS-DI8)",
    };
    EXPECT_EQ(expected, labels);
}

TEST_F(CompareSessionTest, AChangedSettingAnUndeployedSlaveAndSlavesOnlyOnTheTargetEachGiveTheirText) {
    // The deployment is made without Outputs and the project is then reopened without the Modular
    // Coupler, so one compare meets an item missing on either side as well as a changed setting.
    Reopen(Without(bus_, kOutputsItem));
    const std::wstring deployed = DeployTo(L"Line Controller", L"deployed");
    std::string changed = Without(bus_, kModularItem);
    // The name property is replaced by itself plus a new line, which puts 70 % into the project
    // only; the deployment already made still reports 40 %.
    changed.replace(changed.find(kMasterName), kMasterName.size(),
                    kMasterName + "\n      <property key=\"ECAT.Master.CyclicPercentage\" type=\"uint32\" value=\"70\"/>");
    Reopen(changed);
    std::vector<HostDeployFinding> differences;
    std::vector<HostDeployFinding> resolutions;
    std::vector<std::wstring> labels;
    ASSERT_EQ(S_OK, Compare(deployed, L"", differences, resolutions, labels));
    // Items that exist in the project are named by their path, while items found only on the
    // target have no project path and appear under their deployed label.
    const struct {
        const char* item;
        const char* message;
    } expected[] = {
        {"Line Controller/Line Master",
         "The EtherCAT Cyclic Data Bandwidth differs. \nProject setting: 70 %\nTarget setting: 40 %\n\n"},
        {"Line Controller/Line Master/Coupler/Outputs", "The item is in the project but not deployed on the target."},
        {"Modular Coupler (Address 3, TS-M20)", "The item is deployed on the target but not in the project."},
        {"Inputs (Slot 2, TS-DI8)", "The item is deployed on the target but not in the project."},
    };
    // The sizes must agree before the loop, because it indexes expected by the position in
    // differences.
    ASSERT_EQ(std::size(expected), differences.size());
    for (size_t i = 0; i < differences.size(); ++i) {
        EXPECT_EQ(expected[i].item, Narrow(differences[i].itemPath)) << i;
        EXPECT_EQ(expected[i].message, Narrow(differences[i].message)) << i;
    }
}

TEST_F(CompareSessionTest, TheChosenResolutionReachesTheHostsContext) {
    // One deployment without the Modular Coupler serves all the cases; the full project is
    // reopened afterwards, so the coupler and its Inputs child are the two differences each time.
    Reopen(Without(bus_, kModularItem));
    const std::wstring deployed = DeployTo(L"Line Controller", L"deployed");
    Reopen(bus_);
    const struct {
        const wchar_t* resolution;
        const char* applied;
    } cases[] = {
        {L"{C987A08D-4860-46CC-BA18-2498A2563E48}", "context method 13"},
        {L"{4b35baff-88bf-4e32-8465-29f1922f2fcd}", "context method 14"},
        {L"{9226437F-3404-42a8-AFE8-C0FCD3F1088A}", "context method 15"},
        {L"{00000000-0000-0000-0000-000000000000}", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(Narrow(c.resolution));
        std::vector<HostDeployFinding> differences;
        std::vector<HostDeployFinding> resolutions;
        std::vector<std::wstring> labels;
        ASSERT_EQ(S_OK, Compare(deployed, c.resolution, differences, resolutions, labels));
        ASSERT_EQ(2u, differences.size());
        // A null applied marks a resolution that leads to no call on the host: the two differences
        // are still found, but nothing is resolved.
        if (c.applied == nullptr) {
            EXPECT_TRUE(resolutions.empty());
            continue;
        }
        ASSERT_EQ(2u, resolutions.size());
        EXPECT_EQ("Line Controller/Line Master/Modular Coupler", Narrow(resolutions[0].itemPath));
        EXPECT_EQ("Line Controller/Line Master/Modular Coupler/Inputs", Narrow(resolutions[1].itemPath));
        EXPECT_EQ(c.applied, Narrow(resolutions[0].message));
        EXPECT_EQ(c.applied, Narrow(resolutions[1].message));
    }
}

TEST_F(CompareSessionTest, ADeployedDocumentThatDoesNotReadIsReportedAsSuch) {
    Open(L"deploy-bus.xml");
    const std::wstring deployed = DeployTo(L"Line Controller", L"deployed");
    // The master's document loses its end, and its checksum no longer matches.
    const std::wstring master = deployed + L"\\ECATMaster__1.xml";
    const std::string bytes = e2e::FileBytes(master);
    const std::string cut = bytes.substr(0, bytes.size() - 20);
    folder_.Write(L"deployed\\ECATMaster__1.xml", cut);
    std::string manifest = e2e::FileBytes(deployed + L"\\manifest.txt");
    // The tabs make the length match as a whole field. A document of 1000 bytes, for example, has
    // its 1000 replaced by 980, so the manifest's length agrees with the shortened file.
    const std::string count = "\t" + std::to_string(bytes.size()) + "\t";
    manifest.replace(manifest.find(count), count.size(), "\t" + std::to_string(cut.size()) + "\t");
    // This position is looked up after the length was replaced, since a length with fewer digits
    // shifts the text behind it. The checksum runs from the first tab after the label to the end
    // of the line.
    const size_t checksum = manifest.find("\t", manifest.find("Line Master (ID:1)")) + 1;
    manifest.replace(checksum, manifest.find('\n', checksum) - checksum, "1");
    folder_.Write(L"deployed\\manifest.txt", manifest);

    std::vector<HostDeployFinding> differences;
    std::vector<HostDeployFinding> resolutions;
    std::vector<std::wstring> labels;
    // A document that cannot be read is a finding on its item, not a failure of the compare, so
    // the result is still S_OK.
    ASSERT_EQ(S_OK, Compare(deployed, L"", differences, resolutions, labels));
    ASSERT_EQ(1u, differences.size());
    EXPECT_EQ("Line Controller/Line Master", Narrow(differences[0].itemPath));
    // Position 0 means the message starts with this text; the error code that follows is left
    // open.
    EXPECT_EQ(0u, Narrow(differences[0].message).find("The configuration deployed on the target cannot be read (0x"))
        << Narrow(differences[0].message);
}

TEST_F(CompareSessionTest, OvhostComparePrintsOneLinePerDifference) {
    Reopen(Without(bus_, kModularItem));
    const std::wstring deployed = DeployTo(L"Line Controller", L"deployed");
    const std::wstring project = folder_.Write(L"full.xml", bus_);
    // The GUID is the first one of the resolution test with some letters in lower case, and it
    // must lead to the same context method 13.
    const auto run = e2e::RunOvhost(L"compare \"" + project + L"\" \"Line Controller\" --with \"" + deployed +
                                    L"\" --resolve {C987A08D-4860-46cc-BA18-2498A2563E48}");
    // Differences do not count as an error: the exit code stays 0 and they go to the standard
    // output only.
    EXPECT_EQ(0u, run.exitCode) << run.err;
    EXPECT_EQ("", run.err);
    EXPECT_EQ("Line Controller/Line Master/Modular Coupler: The item is in the project but not deployed on the target.\n"
              "Line Controller/Line Master/Modular Coupler/Inputs: The item is in the project but not deployed on the "
              "target.\n"
              "Line Controller/Line Master/Modular Coupler: resolved (context method 13)\n"
              "Line Controller/Line Master/Modular Coupler/Inputs: resolved (context method 13)\n"
              "Line Controller: 2 difference(s) with " + Narrow(deployed) + "\n",
              run.out);
    // Even with a resolution given, the command leaves the project file as it was.
    EXPECT_EQ(bus_, e2e::FileBytes(project));
}

} // namespace
