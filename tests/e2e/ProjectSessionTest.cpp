// A project opened through the loaded module, as the host opens it.

#include "HostProjectItem.h"
#include "HostSession.h"

#include "E2eSupport.h"
#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

namespace {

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
    HostSession other;
    std::wstring error;
    EXPECT_EQ(HRESULT_FROM_WIN32(ERROR_MOD_NOT_FOUND), other.LoadModule(L"no-such-provider.zrx", error));
    EXPECT_EQ(0u, error.find(L"no-such-provider.zrx: cannot load the module: 0x8007007E"));
    EXPECT_EQ(nullptr, other.Provider());
}

} // namespace
