// A deployment through the loaded module while the task allocator refuses the first, second,
// third ... request of the build: each ends with a failure or with exactly the files of an
// undisturbed run, leaves only whole items and no block behind.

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

} // namespace
