// Damaged deployed folders read back through the deployment framework and the loaded module:
// each copy of the manifest or of a slave's document is refused with a line, or uploaded; either
// way nothing crashes and the project holds whole items only.

#include "DeploySupport.h"
#include "HostIOVariableService.h"

#include "support/Mutation.h"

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

// Whether every item below the item but the host's I/O variables has its item object and its
// logic item.
bool AllWhole(const HostProjectItem& item) {
    for (const auto& child : item.Children()) {
        if (IsEqualGUID(child->Type(), kHostIOVariableType)) {
            continue;
        }
        LONG link = 0;
        if (child->ItemObject() == nullptr || child->Bag()->GetInt32(L"_logicItemPtr", &link) != S_OK ||
            link == 0 || !AllWhole(*child.Get())) {
            return false;
        }
    }
    return true;
}

class DeployedFolderMutationTest : public e2e::DeploySession {
protected:
    struct Outcome {
        unsigned uploaded = 0;
        unsigned refused = 0;
    };

    // Uploads each damaged copy of the deployed folder's file into a fresh emptied project.
    Outcome UploadEveryCopy(const std::wstring& deployed, const wchar_t* file, unsigned count, std::uint32_t seed) {
        const std::string original = e2e::FileBytes(deployed + L"\\" + file);
        Outcome outcome;
        const auto copies = qx::test::MutatedCopies(original, count, seed);
        for (std::size_t index = 0; index < copies.size(); ++index) {
            SCOPED_TRACE(testing::Message() << Narrow(file) << ", copy " << index);
            folder_.Write(std::wstring(L"deployed\\") + file, copies[index]);
            session_.CloseProject();
            project_ = folder_.Write(L"project.xml", kEmptyLine);
            std::wstring error;
            EXPECT_EQ(S_OK, session_.OpenProject(project_, error)) << Narrow(error);
            if (Upload(L"Line Controller", deployed, error) == S_OK) {
                ++outcome.uploaded;
            } else {
                ++outcome.refused;
                EXPECT_FALSE(error.empty());
            }
            EXPECT_TRUE(AllWhole(*session_.Project()->Root())) << "a half-made item after the upload";
            if (testing::Test::HasFailure()) {
                break;
            }
        }
        folder_.Write(std::wstring(L"deployed\\") + file, original);
        return outcome;
    }
};

TEST_F(DeployedFolderMutationTest, DamagedManifestsAndDocumentsAreRefusedOrUploadedWhole) {
    Open(L"deploy-bus.xml");
    const std::wstring deployed = DeployTo(L"Line Controller", L"deployed");
    const struct {
        const wchar_t* file;
        std::uint32_t seed;
    } cases[] = {{L"manifest.txt", 0x3A11u}, {L"ECATSlave__1__3.xml", 0x5E7Fu}};
    for (const auto& c : cases) {
        const Outcome outcome = UploadEveryCopy(deployed, c.file, 500, c.seed);
        // A damaged manifest or document is refused in most copies; some (a changed value) read.
        EXPECT_LT(0u, outcome.refused) << Narrow(c.file);
        if (HasFailure()) {
            return;
        }
    }
}

} // namespace
