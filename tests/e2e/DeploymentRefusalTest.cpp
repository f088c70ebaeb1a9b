// A deployment, an upload and a compare through the loaded module while the task allocator refuses the
// first, second, third ... request of the operation: each ends with a failure or with exactly
// what an undisturbed run gives (the files, the differences and their texts), leaves only whole
// items and no block behind.

#include "DeploySupport.h"
#include "HostIOVariableService.h"

#include "support/MallocSpy.h"
#include "support/RefusalLoop.h"
#include "support/TaskAllocatorRefusals.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using e2e::Narrow;

// The target of deploy-bus.xml alone, as before a first upload.
const char kEmptyLine[] =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<project version=\"1\">\n"
    "  <item type=\"{65C03125-DF71-4D3D-B4EF-78B43D8C9BA4}\" name=\"Line Controller\" "
    "id=\"{0F6C2A93-47D1-4E8B-A5C2-93E17B4D6F08}\">\n"
    "    <property key=\"alias.value\" type=\"text\" value=\"127.0.0.6\"/>\n  </item>\n</project>\n";

// Every item below the item but the host's I/O variables, one line each: its path, whether an
// item object stands for it and whether it is linked to a logic item.
void Describe(const HostProjectItem& item, const std::wstring& path, std::vector<std::string>& lines) {
    for (const auto& child : item.Children()) {
        if (IsEqualGUID(child->Type(), kHostIOVariableType)) {
            continue;
        }
        const std::wstring below = path + L"/" + child->Name();
        LONG link = 0;
        const bool linked = child->Bag()->GetInt32(L"_logicItemPtr", &link) == S_OK && link != 0;
        lines.push_back(Narrow(below) + (child->ItemObject() != nullptr && linked ? " whole" : " half-made"));
        Describe(*child.Get(), below, lines);
    }
}

class DeploymentRefusalTest : public e2e::DeploySession {
protected:
    std::vector<std::string> Items() const {
        std::vector<std::string> lines;
        Describe(*session_.Project()->Root(), L"", lines);
        return lines;
    }
    // The project file again, with the module kept loaded (what it keeps for the process stays).
    void Reload(const std::string& projectText) {
        session_.CloseProject();
        project_ = folder_.Write(L"project.xml", projectText);
        std::wstring error;
        ASSERT_EQ(S_OK, session_.OpenProject(project_, error)) << Narrow(error);
        RegisterImages();
    }
    static std::vector<std::string> Findings(const std::vector<HostDeployFinding>& findings) {
        std::vector<std::string> lines;
        for (const HostDeployFinding& finding : findings) {
            lines.push_back(Narrow(finding.itemPath) + ": " + Narrow(finding.message));
        }
        return lines;
    }
};

TEST_F(DeploymentRefusalTest, ABuildThatRunsOutOfTaskMemoryFailsOrGivesTheSameFiles) {
    Open(L"deploy-bus.xml");
    const std::wstring whole = DeployTo(L"Line Controller", L"whole");

    qx::test::MallocSpyRegistration spy;
    // Once more while the spy watches: what a build keeps in the items (their property texts)
    // is then the spy's to count, and a round that replaces it leaves as many blocks as before.
    DeployTo(L"Line Controller", L"watched");
    qx::test::TaskAllocatorRefusals refusals(*spy);
    qx::test::RefusalLoop loop(refusals);
    while (loop.NextRound()) {
        HostComPtr<DeploymentAssembly> assembly;
        std::vector<HostDeployFinding> conflicts;
        std::wstring error;
        const HRESULT result = loop.Run([&] { return Build(L"Line Controller", assembly, conflicts, error); });
        if (result != S_OK) {
            EXPECT_TRUE(loop.Refused()) << loop << ": " << Narrow(error);
            // A check that could not be made is a conflict of its item: the build stops as well.
            EXPECT_TRUE(FAILED(result) || (result == S_FALSE && !conflicts.empty())) << loop << std::hex << result;
            for (const HostDeployFinding& conflict : conflicts) {
                EXPECT_FALSE(conflict.message.empty()) << loop << ": " << Narrow(conflict.itemPath);
            }
        } else {
            const std::wstring out = folder_.Path() + L"\\round";
            BSTR reason = nullptr;
            ASSERT_EQ(S_OK, assembly->WriteToFolder(out.c_str(), &reason)) << loop << Narrow(e2e::Taken(reason));
            for (const wchar_t* file : {L"manifest.txt", L"ECATMaster__1.xml", L"ECATSlave__1__3.xml",
                                        L"ECATModule__1__3__2.xml"}) {
                EXPECT_TRUE(e2e::FileBytes(whole + L"\\" + file) == e2e::FileBytes(out + L"\\" + file))
                    << loop << ": " << Narrow(file) << " differs";
            }
        }
        assembly.Reset();
        for (const std::string& line : Items()) {
            EXPECT_NE(std::string::npos, line.find(" whole")) << loop << ": " << line;
        }
        session_.Project()->ReleaseDetachedObjects();
        if (HasFailure()) {
            break;
        }
    }
    EXPECT_LT(0u, loop.RefusedRounds());
}

TEST_F(DeploymentRefusalTest, AnUploadThatRunsOutOfTaskMemoryFailsWithWholeItemsOrUploadsEverything) {
    // The bus without its first coupler and the terminals under it: a master, a modular coupler and
    // its module keep the rounds of the loop few.
    const std::string bus = e2e::FileBytes(e2e::DataFile(L"deploy-bus.xml"));
    const std::string slave = "      <item type=\"{597AA874";
    const size_t first = bus.find(slave);
    const size_t second = bus.find(slave, first + 1);
    ASSERT_NE(std::string::npos, second);
    Reload(bus.substr(0, first) + bus.substr(second));
    const std::wstring deployed = DeployTo(L"Line Controller", L"deployed");
    Reload(kEmptyLine);
    std::wstring error;
    ASSERT_EQ(S_OK, Upload(L"Line Controller", deployed, error)) << Narrow(error);
    const std::vector<std::string> uploaded = Items();
    ASSERT_EQ(4u, uploaded.size());
    // Closed before the spy watches: a free under the spy of what was made before it upsets Wine's
    // task allocator.
    session_.CloseProject();

    qx::test::MallocSpyRegistration spy;
    qx::test::TaskAllocatorRefusals refusals(*spy);
    qx::test::RefusalLoop loop(refusals);
    while (loop.NextRound()) {
        Reload(kEmptyLine);
        const HRESULT result = loop.Run([&] { return Upload(L"Line Controller", deployed, error); });
        const std::vector<std::string> items = Items();
        if (result != S_OK) {
            EXPECT_TRUE(loop.Refused()) << loop << ": " << Narrow(error);
            EXPECT_TRUE(FAILED(result)) << loop << ": " << std::hex << result;
            for (const std::string& line : items) {
                EXPECT_NE(std::string::npos, line.find(" whole")) << loop << ": " << line;
            }
        } else {
            EXPECT_EQ(uploaded, items) << loop;
        }
        session_.CloseProject();
        if (HasFailure()) {
            break;
        }
    }
    EXPECT_LT(0u, loop.RefusedRounds());
}

TEST_F(DeploymentRefusalTest, ACompareThatRunsOutOfTaskMemoryFailsOrFindsTheSameDifferences) {
    Open(L"deploy-bus.xml");
    const std::wstring deployed = DeployTo(L"Line Controller", L"deployed");
    std::string changed = e2e::FileBytes(e2e::DataFile(L"deploy-bus.xml"));
    const std::string from = "<property key=\"ECAT.Name\" type=\"text\" value=\"Line Master\"/>";
    ASSERT_NE(std::string::npos, changed.find(from));
    changed.replace(changed.find(from), from.size(),
                    from + "\n      <property key=\"ECAT.Master.CyclicPercentage\" type=\"uint32\" value=\"70\"/>");
    Reload(changed);

    HostComPtr<DeploymentAssembly> assembly;
    std::wstring error;
    ASSERT_EQ(S_OK, framework_.OpenFolder(deployed, assembly, error)) << Narrow(error);
    HostProjectItem* const target = Item({L"Line Controller"});
    ASSERT_NE(nullptr, target);
    const auto compare = [&](std::vector<HostDeployFinding>& differences) {
        std::vector<HostDeployFinding> resolutions;
        HostDeployment deployment(*session_.Project(), *session_.Provider(), framework_);
        return deployment.Compare(*target, *assembly.Get(), L"", differences, resolutions, error);
    };
    std::vector<HostDeployFinding> expected;
    ASSERT_EQ(S_OK, compare(expected)) << Narrow(error);
    ASSERT_FALSE(expected.empty());

    qx::test::MallocSpyRegistration spy;
    // Once more while the spy watches, as for the build.
    std::vector<HostDeployFinding> watched;
    ASSERT_EQ(S_OK, compare(watched)) << Narrow(error);
    qx::test::TaskAllocatorRefusals refusals(*spy);
    qx::test::RefusalLoop loop(refusals);
    while (loop.NextRound()) {
        std::vector<HostDeployFinding> differences;
        const HRESULT result = loop.Run([&] { return compare(differences); });
        if (result != S_OK) {
            EXPECT_TRUE(loop.Refused()) << loop << ": " << Narrow(error);
            EXPECT_TRUE(FAILED(result)) << loop << ": " << std::hex << result;
        } else {
            EXPECT_EQ(Findings(expected), Findings(differences)) << loop;
        }
        for (const std::string& line : Items()) {
            EXPECT_NE(std::string::npos, line.find(" whole")) << loop << ": " << line;
        }
        session_.Project()->ReleaseDetachedObjects();
        if (HasFailure()) {
            break;
        }
    }
    EXPECT_LT(0u, loop.RefusedRounds());
}

} // namespace
