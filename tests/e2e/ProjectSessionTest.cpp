// A project opened through the loaded module, as the host opens it.

#include "HostProject.h"
#include "HostProjectItem.h"
#include "HostResults.h"
#include "HostSession.h"

#include "E2eSupport.h"
#include "support/TemporaryFolder.h"

#include <host/ProjectProvider.h>
#include <host/ProviderFramework.h>

#include <gtest/gtest.h>

#include <objbase.h>

#include <fstream>
#include <iterator>

namespace {

// Binary mode keeps the line ends as they lie on disk, so a comparison of two files is one of
// exact bytes. A file that cannot be opened reads as empty text.
std::string FileBytes(const std::wstring& path) {
    std::ifstream file(path.c_str(), std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

class ProjectSessionTest : public testing::Test {
protected:
    void SetUp() override {
        std::wstring error;
        ASSERT_EQ(S_OK, session_.LoadModule(e2e::kModule, error)) << std::string(error.begin(), error.end());
    }

    // Needs an open project, because Project() is null without one; at() throws for a position
    // past the last top item.
    HostProjectItem& TopItem(size_t index) const { return *session_.Project()->Root()->Children().at(index).Get(); }

    HostSession session_;
};

TEST_F(ProjectSessionTest, EveryRealTimeTargetIsLinkedToALogicItemThatIsNeverSaved) {
    std::wstring error;
    ASSERT_EQ(S_OK, session_.OpenProject(e2e::DataFile(L"two-targets.xml"), error));

    const HostProperty* first = TopItem(0).Bag()->Find(L"_logicItemPtr");
    const HostProperty* second = TopItem(1).Bag()->Find(L"_logicItemPtr");
    ASSERT_NE(nullptr, first);
    ASSERT_NE(nullptr, second);
    // The link is a number in the item's bag that is marked as not persistent, which is why the
    // byte comparison at the end can hold. The two targets must get different numbers, since the
    // number is all that tells one logic item from another.
    EXPECT_EQ(HostProperty::Type::Int32, first->type);
    EXPECT_FALSE(first->persist);
    EXPECT_NE(0, first->number);
    EXPECT_NE(first->number, second->number);
    // An item of a type the provider does not know gets no link.
    EXPECT_EQ(nullptr, TopItem(2).Bag()->Find(L"_logicItemPtr"));

    const paxum::test::TemporaryFolder folder;
    const std::wstring saved = folder.Path() + L"\\saved.xml";
    ASSERT_EQ(S_OK, session_.SaveProject(saved, error));
    EXPECT_EQ(FileBytes(e2e::DataFile(L"two-targets.xml")), FileBytes(saved));
}

// What the deployment asks of the site to find the provider that deploys an item's type: the
// project's provider GUIDs, and the provider object of each.
TEST_F(ProjectSessionTest, TheSiteNamesTheModulesProviderAndHandsItOut) {
    std::wstring error;
    ASSERT_EQ(S_OK, session_.OpenProject(e2e::DataFile(L"two-targets.xml"), error));
    IzrProviderSite* const site = session_.Project();
    GUID* providers = nullptr;
    ULONG count = 0;
    ASSERT_EQ(S_OK, site->GetProviderGuids(&providers, &count));
    ASSERT_EQ(1u, count);
    // The GUID is copied out before the array goes, because the caller owns the array and frees it
    // with the task allocator.
    const GUID provider = providers[0];
    ::CoTaskMemFree(providers);
    constexpr GUID kModuleProvider = {0x785D6F61, 0x0860, 0x4416, {0xAF, 0xD4, 0xBB, 0x88, 0x9C, 0x5A, 0xAA, 0x64}};
    EXPECT_TRUE(::IsEqualGUID(kModuleProvider, provider));

    IUnknown* object = nullptr;
    ASSERT_EQ(S_OK, site->GetProviderObject(provider, &object));
    IovAssemblyDeployment* deployment = nullptr;
    // A failed expectation here does not end the test, so the provider object is still released
    // below.
    EXPECT_EQ(S_OK, object->QueryInterface(__uuidof(IovAssemblyDeployment), reinterpret_cast<void**>(&deployment)));
    if (deployment != nullptr) {
        deployment->Release();
    }
    object->Release();
    // The pointer still holds the address of the object just released, so the null check after
    // this call proves that a failed lookup clears it.
    EXPECT_EQ(kHostNotFound, site->GetProviderObject(GUID_NULL, &object));
    EXPECT_EQ(nullptr, object);
}

TEST_F(ProjectSessionTest, AProjectFileThatCannotBeReadOpensNothingAndSaysWhy) {
    const paxum::test::TemporaryFolder folder;
    const std::wstring broken = folder.Path() + L"\\broken.xml";
    std::ofstream(broken.c_str()) << "<project version=\"1\">\n  <item type=\"{65C03125-DF71-4D3D-B4EF-78B43D8C9BA4}\">\n";
    std::wstring error;
    EXPECT_NE(S_OK, session_.OpenProject(broken, error));
    EXPECT_EQ(nullptr, session_.Project());
    EXPECT_EQ(0u, error.find(broken + L":2:")) << std::string(error.begin(), error.end());

    // The session is still usable for a good file.
    EXPECT_EQ(S_OK, session_.OpenProject(e2e::DataFile(L"two-targets.xml"), error));
}

TEST_F(ProjectSessionTest, AModuleThatCannotBeLoadedIsNamedWithTheSystemsReason) {
    // A session of its own, as the fixture's session already has a module and a provider.
    HostSession other;
    std::wstring error;
    // ERROR_MOD_NOT_FOUND is 126, or 0x7E, which as an HRESULT becomes the 0x8007007E that the
    // message ends with.
    EXPECT_EQ(HRESULT_FROM_WIN32(ERROR_MOD_NOT_FOUND), other.LoadModule(L"no-such-provider.zrx", error));
    EXPECT_EQ(0u, error.find(L"no-such-provider.zrx: cannot load the module: 0x8007007E"));
    EXPECT_EQ(nullptr, other.Provider());
}

} // namespace
