// Discovery copies through the loaded module while task memory runs out: the first, second,
// third ... request of the listing and the copy is refused, either that one alone (the copy may go
// on past it) or it and every one after it. Each round ends with a failure or with everything
// copied, never a crash; every item left is whole (bound to its item object and linked to a
// logic item), listed once, and saves and opens again into the same items; nothing leaks.

#include "HostItemPath.h"
#include "HostProject.h"
#include "HostProjectItem.h"
#include "HostPropertyBag.h"
#include "HostSession.h"

#include "DiscoverySupport.h"
#include "E2eSupport.h"
#include "support/MallocSpy.h"
#include "support/RefusalLoop.h"
#include "support/TaskAllocatorRefusals.h"
#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {

class DiscoveryRefusalTest : public testing::Test {
protected:
    void SetUp() override {
        ::SetEnvironmentVariableW(L"QXECATRPC_CONTROLLER_DIR", e2e::DataFile(L"controllers").c_str());
        e2e::WriteProgressPrograms(folder_);
        std::wstring error;
        ASSERT_EQ(S_OK, session_.LoadModule(e2e::DiscoveryModule(), error)) << e2e::Narrow(error);
    }
    void TearDown() override {
        session_.Close();
        ::SetEnvironmentVariableW(L"QXECATRPC_CONTROLLER_DIR", nullptr);
    }

    HostProjectItem* Item(const wchar_t* path) const {
        std::wstring error;
        HostProjectItem* const item = FindItemByPath(*session_.Project(), path, error);
        EXPECT_NE(nullptr, item) << e2e::Narrow(error);
        return item;
    }
    void PointAt(const wchar_t* target, const wchar_t* address) const {
        if (HostProjectItem* const item = Item(target)) {
            ASSERT_EQ(S_OK, item->Bag()->SetText(L"alias.value", address, 1));
        }
    }
    // The project's items, sorted: a copy that recovered from a refusal may have added siblings in
    // another order.
    std::vector<std::string> Items() const {
        std::vector<std::string> items;
        e2e::DescribeItems(*session_.Project()->Root(), L"", items);
        std::sort(items.begin(), items.end());
        return items;
    }
    // A fresh copy of the fixture, opened and made ready for the copy by prepare.
    void OpenPrepared(const wchar_t* fixture, const std::function<void()>& prepare) {
        project_ = folder_.Write(L"project.xml", e2e::FileBytes(e2e::DataFile(fixture)));
        std::wstring error;
        ASSERT_EQ(S_OK, session_.OpenProject(project_, error)) << e2e::Narrow(error);
        prepare();
    }
    HRESULT CopyUnder(const wchar_t* parent, const std::wstring& chosen) {
        HostProjectItem* const item = Item(parent);
        return item != nullptr ? e2e::CopyRows(*session_.Provider(), *item, chosen) : E_UNEXPECTED;
    }

    // The project saves and opens again into the same items.
    template <typename Round>
    void ExpectSavedAndReopenedAs(const std::vector<std::string>& items, const Round& round) {
        std::wstring error;
        EXPECT_EQ(S_OK, session_.SaveProject(project_, error)) << round << ": " << e2e::Narrow(error);
        EXPECT_EQ(S_OK, session_.OpenProject(project_, error)) << round << ": " << e2e::Narrow(error);
        EXPECT_EQ(items, Items()) << round;
    }

    // The copy of the rows whose key holds chosen (every copyable row for an empty one) under
    // parent, in a prepared copy of the fixture, with each kind of refusal.
    void ExpectWholeItemsWhenRefused(const wchar_t* fixture, const std::function<void()>& prepare,
                                     const wchar_t* parent, const std::wstring& chosen) {
        OpenPrepared(fixture, prepare);
        ASSERT_EQ(S_OK, CopyUnder(parent, chosen));
        const std::vector<std::string> whole = Items();
        ExpectSavedAndReopenedAs(whole, "undisturbed");
        // Closed before the spy watches: a free under the spy of what was made before it upsets
        // Wine's task allocator.
        session_.CloseProject();

        qx::test::MallocSpyRegistration spy;
        // Once more while the spy watches: what the module keeps once made (the device catalog, the
        // controller's description) is made before the first round counts its blocks.
        OpenPrepared(fixture, prepare);
        ASSERT_EQ(S_OK, CopyUnder(parent, chosen));
        session_.CloseProject();
        for (const qx::test::Refuse which : {qx::test::Refuse::FromTheFirstOn, qx::test::Refuse::TheFirstOnly}) {
            SCOPED_TRACE(which == qx::test::Refuse::TheFirstOnly ? "one request refused" : "every request refused");
            qx::test::TaskAllocatorRefusals refusals(*spy, which);
            qx::test::RefusalLoop loop(refusals);
            while (loop.NextRound()) {
                OpenPrepared(fixture, prepare);
                const std::vector<std::string> before = Items();
                const HRESULT result = loop.Run([&] { return CopyUnder(parent, chosen); });
                const std::vector<std::string> items = Items();
                e2e::ExpectWholeItems(items);
                if (!loop.Refused() || result == S_OK) {
                    EXPECT_EQ(S_OK, result) << loop;
                    EXPECT_EQ(whole, items) << loop;
                } else {
                    // A copier that could not be made lists nothing (S_FALSE) and nothing is
                    // copied; a failure keeps what was made before it, and after it when the copy
                    // could go on. Devices after one that stayed out take the default names it
                    // left free.
                    EXPECT_TRUE(result == S_FALSE || FAILED(result)) << loop << ": " << std::hex << result;
                    if (result == S_FALSE) {
                        EXPECT_EQ(before, items) << loop;
                    }
                    EXPECT_GE(std::max(whole.size(), before.size()), items.size()) << loop;
                    for (const std::string& line : items) {
                        EXPECT_EQ(1, std::count(items.begin(), items.end(), line)) << loop << ": " << line;
                    }
                }
                ExpectSavedAndReopenedAs(items, loop);
                session_.CloseProject();
                if (HasFailure()) {
                    return;
                }
            }
            EXPECT_LT(0u, loop.RefusedRounds());
        }
    }

    paxum::test::TemporaryFolder folder_;
    std::wstring project_;
    HostSession session_;
};

TEST_F(DiscoveryRefusalTest, AWholeControllerCopy) {
    ExpectWholeItemsWhenRefused(
        L"empty-target.xml", [&] { PointAt(L"Controller", L"127.0.0.26"); }, L"Controller", L"");
}

TEST_F(DiscoveryRefusalTest, ASlaveCopy) {
    // The drive at position 4 of the bus, behind the coupler and terminal already in the project.
    ExpectWholeItemsWhenRefused(
        L"discovery-bus.xml", [] {}, L"Bus Controller/EtherCAT Master", L"(Address 4)");
}

TEST_F(DiscoveryRefusalTest, AModuleCopyThatReplacesAndAdds) {
    // The modular device's slot 2 holds another module than the one found there, slot 5 none.
    ExpectWholeItemsWhenRefused(
        L"discovery-targets.xml",
        [&] {
            ASSERT_EQ(S_OK, CopyUnder(L"Controller", L"(ID:0)"));
            PointAt(L"Controller", L"127.0.0.19");
        },
        L"Controller/EtherCAT Master/Device4", L"");
}

} // namespace
