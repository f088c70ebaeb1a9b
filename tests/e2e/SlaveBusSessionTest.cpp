// A project with a bus of slaves opened through the loaded module, with the device profiles of
// the installer's shared folder: every slave is linked, what older projects lack is written
// back, and a save after a reopen gives the same bytes.

#include "HostProject.h"
#include "HostProjectItem.h"
#include "HostPropertyBag.h"
#include "HostSession.h"

#include "E2eSupport.h"
#include "OvhostRun.h"
#include "support/ScopedRegistryKey.h"
#include "support/TemporaryFolder.h"

#include <host/DeviceItemInfo.h>
#include <host/IOVariables.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

// Binary mode leaves line ends untouched, so equal strings mean equal files byte for byte. A file
// that cannot be opened gives an empty string and no error, which is why the tests assert the
// result of a save before they compare its file.
std::string FileBytes(const std::wstring& path) {
    std::ifstream file(path.c_str(), std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// Casts each wide character to a char, so text outside ASCII is not kept. That is enough here
// because the result goes into failure messages.
std::string Narrow(const std::wstring& text) {
    return std::string(text.begin(), text.end());
}

// The installer's shared folder names the fixture profiles for the whole test, also for ovhost
// started from it (the registry is the prefix's).
class SlaveBusSessionTest : public testing::Test {
protected:
    // The registry value is set before the module is loaded, so the profiles' folder is known from
    // the load on. A failed ASSERT here keeps the test body from running.
    void SetUp() override {
        installer_.SetString(L"QXSHAREDDIR", e2e::DataFile(L"profiles"));
        std::wstring error;
        ASSERT_EQ(S_OK, session_.LoadModule(e2e::kModule, error)) << Narrow(error);
    }

    // The item at the path of names below the project's top item.
    HostProjectItem* Item(const std::vector<std::wstring>& names) const {
        // Walks down one level per name, starting at the children of the top item, so an empty
        // path returns the top item itself. A name that is not found records a failure without
        // ending the test and returns null; callers therefore check the pointer before they use
        // it.
        HostProjectItem* item = session_.Project()->Root();
        for (const std::wstring& name : names) {
            HostProjectItem* next = nullptr;
            for (const auto& child : item->Children()) {
                if (child->Name() == name) {
                    // The loop goes on after a match, so among siblings of the same name the last
                    // one is taken.
                    next = child.Get();
                }
            }
            EXPECT_NE(nullptr, next) << Narrow(name);
            if (next == nullptr) {
                return nullptr;
            }
            item = next;
        }
        return item;
    }

    // Declared before session_ and so destroyed after it: the registry value stays in place for as
    // long as the session lives.
    paxum::test::ScopedRegistryKey installer_{HKEY_LOCAL_MACHINE, L"Software\\Quorvex\\Common\\Installer"};
    HostSession session_;
};

// The common start of the slaves' paths. The top item is not named, since Item begins with its
// children.
const std::vector<std::wstring> kMaster = {L"Bus Controller", L"EtherCAT Master"};

// The path is taken by value, so kMaster stays as it is. Below(kMaster, {L"Coupler", L"Inputs"})
// gives the four names "Bus Controller", "EtherCAT Master", "Coupler", "Inputs".
std::vector<std::wstring> Below(std::vector<std::wstring> path, std::initializer_list<const wchar_t*> names) {
    for (const wchar_t* name : names) {
        path.emplace_back(name);
    }
    return path;
}

TEST_F(SlaveBusSessionTest, EverySlaveIsLinkedAndSortedAndGetsTheWatchdogKeysItLacks) {
    std::wstring error;
    ASSERT_EQ(S_OK, session_.OpenProject(e2e::DataFile(L"slave-bus.xml"), error)) << Narrow(error);

    // "Spare" belongs in this list: a slave that no profile describes must still be linked and get
    // its sort key.
    for (const auto& path : {Below(kMaster, {L"Coupler"}), Below(kMaster, {L"Coupler", L"Inputs"}),
                             Below(kMaster, {L"Coupler", L"Outputs"}), Below(kMaster, {L"Axis 1"}),
                             Below(kMaster, {L"Axis 2"}), Below(kMaster, {L"Spare"})}) {
        HostProjectItem* const slave = Item(path);
        ASSERT_NE(nullptr, slave);
        const HostProperty* const link = slave->Bag()->Find(L"_logicItemPtr");
        ASSERT_NE(nullptr, link) << Narrow(path.back());
        // The link holds for the loaded project and must not be marked for saving, unlike
        // QX.SortType below, which has to reach the file.
        EXPECT_FALSE(link->persist);
        const HostProperty* const sortType = slave->Bag()->Find(L"QX.SortType");
        ASSERT_NE(nullptr, sortType) << Narrow(path.back());
        EXPECT_EQ(1, sortType->number);
        EXPECT_TRUE(sortType->persist);
    }
    // One row for each key checked on one slave. The divider shows where values come from: "Axis
    // 1" has 2200, "Axis 2" gets 1998 from its profile, and "Spare", without a profile, ends with
    // the same 2498 as the coupler.
    const struct {
        std::vector<std::wstring> path;
        const wchar_t* key;
        LONGLONG value;
    } written[] = {
        {Below(kMaster, {L"Coupler"}), L"ECAT.Slave.WatchdogDivider", 2498},
        {Below(kMaster, {L"Coupler", L"Inputs"}), L"ECAT.Slave.SMWatchdogTimeoutByInc", 1000},
        {Below(kMaster, {L"Coupler", L"Outputs"}), L"ECAT.Slave.Sync1Shift", 0},
        {Below(kMaster, {L"Axis 1"}), L"ECAT.Slave.WatchdogDivider", 2200},
        {Below(kMaster, {L"Axis 1"}), L"ECAT.Slave.Sync1Shift", 250},
        // The profile's, found in the shared folder.
        {Below(kMaster, {L"Axis 2"}), L"ECAT.Slave.WatchdogDivider", 1998},
        {Below(kMaster, {L"Spare"}), L"ECAT.Slave.WatchdogDivider", 2498},
    };
    for (const auto& row : written) {
        HostProjectItem* const slave = Item(row.path);
        ASSERT_NE(nullptr, slave);
        const HostProperty* const property = slave->Bag()->Find(row.key);
        ASSERT_NE(nullptr, property) << Narrow(row.key);
        EXPECT_EQ(row.value, property->number) << Narrow(row.path.back()) << " " << Narrow(row.key);
        // Without the persist flag the right number would be in memory but would be lost at the
        // next save.
        EXPECT_TRUE(property->persist);
    }
}

TEST_F(SlaveBusSessionTest, ASaveAfterAReopenGivesTheSameBytes) {
    const paxum::test::TemporaryFolder folder;
    const std::wstring first = folder.Path() + L"\\first.xml";
    const std::wstring second = folder.Path() + L"\\second.xml";
    std::wstring error;
    ASSERT_EQ(S_OK, session_.OpenProject(e2e::DataFile(L"slave-bus.xml"), error)) << Narrow(error);
    ASSERT_EQ(S_OK, session_.SaveProject(first, error)) << Narrow(error);
    // Guards the last comparison of this test: if the load wrote nothing back and the save merely
    // copied its input, the two saved files would be equal as well.
    EXPECT_NE(FileBytes(e2e::DataFile(L"slave-bus.xml")), FileBytes(first))
        << "the written-back keys are saved";

    // The same session opens its own output. This file already holds the added keys, so the second
    // load must find nothing more to add, and the second save must keep order and formatting too.
    ASSERT_EQ(S_OK, session_.OpenProject(first, error)) << Narrow(error);
    ASSERT_EQ(S_OK, session_.SaveProject(second, error)) << Narrow(error);
    EXPECT_EQ(FileBytes(first), FileBytes(second));
}

TEST_F(SlaveBusSessionTest, IncompleteInitCommandKeysFailTheOpenWithTheBagsCode) {
    BSTR value = nullptr;
    // The expected code is taken from an empty bag instead of being written out, so the test asks
    // that the open passes on whatever the bag answers for a missing key. The assertion below
    // makes sure that this is a failure code and not a success.
    const HRESULT missing = HostPropertyBag::Create()->GetValue(L"ECAT.Slave.InitCmd.Data1", &value);
    ASSERT_TRUE(FAILED(missing));

    std::wstring error;
    EXPECT_EQ(missing, session_.OpenProject(e2e::DataFile(L"slave-initcmd-incomplete.xml"), error));
    // A failed open must not leave a half-loaded project behind in the session.
    EXPECT_EQ(nullptr, session_.Project());
}

TEST_F(SlaveBusSessionTest, TheTreeShowsEverySlaveLinkedAndTheOneWithoutAProfileAsUnknown) {
    // The project is opened by ovhost and not by session_; the fixture matters here for its
    // registry value. The quotes keep a path with spaces in one argument.
    const auto run = e2e::RunOvhost(L"open \"" + e2e::DataFile(L"slave-bus.xml") + L"\" --tree");
    ASSERT_EQ(0u, run.exitCode) << run.err;
    // A slave with an unknown device is a matter for the tree, not an error: the exit code stays 0
    // and the error output stays empty.
    EXPECT_EQ("", run.err);
    // The whole text is compared, so item order, the indent of two spaces per level and the ids
    // count as well. "Spare" shows that validity and linking are separate: it is not valid and
    // still linked.
    EXPECT_EQ(
        "Bus Controller  (real-time target)  {E57F231A-024E-4E95-80DE-D2C60051F4A4}  bound, valid, linked\n"
        "  EtherCAT Master  (ECATMaster)  {590272CD-62B6-43D3-A340-3BB9E7AC01ED}  bound, valid, linked\n"
        "    Coupler  (ECATEnetSlave)  {6A45D4D4-2394-4332-A820-F13B76B823F1}  bound, valid, linked\n"
        "      Inputs  (ECATEbusSlave)  {094A350B-3B8D-4AB2-97DA-BA1FCB3E4EBC}  bound, valid, linked\n"
        "      Outputs  (ECATEbusSlave)  {10D84124-DB3A-4B69-A6B6-60DA5B93E116}  bound, valid, linked\n"
        "    Axis 1  (ECATEnetSlave)  {EA4D0E00-1FA7-4002-8004-709626E1D9AC}  bound, valid, linked\n"
        "    Axis 2  (ECATEnetSlave)  {D482FB66-582D-4C4D-963D-718E69C6CC65}  bound, valid, linked\n"
        "    Spare  (ECATEnetSlave)  {A9DC08F3-64F2-43E6-BAF4-94E1B5EE33BC}  bound, not valid: Unknown "
        "Device, linked\n",
        run.out);
}

// The E-bus terminal's output variables go back to the profile's standard layout; asked for the
// inputs only (it has none), it keeps the project's compact choice and its variable.
TEST_F(SlaveBusSessionTest, ASlaveItemRefreshesItsVariablesToTheDefaultPDOsOfTheChosenDirections) {
    std::wstring error;
    ASSERT_EQ(S_OK, session_.OpenProject(e2e::DataFile(L"slave-refresh.xml"), error)) << Narrow(error);
    HostProjectItem* const terminal = Item(Below(kMaster, {L"Coupler", L"Outputs"}));
    ASSERT_NE(nullptr, terminal);
    HostComPtr<IqxECATRrefreshDefaultPDO> refresh;
    ASSERT_EQ(S_OK, static_cast<IovProjectItem*>(terminal)->QueryInterface(
                        __uuidof(IqxECATRrefreshDefaultPDO), reinterpret_cast<void**>(refresh.Receive())));
    // Reads the children afresh at each call, so it can be used after each refresh. Every child
    // must be describable as a variable. The direction starts at 9, so a call that leaves it unset
    // cannot pass for the expected 1, and sorting makes the result independent of the order in the
    // tree.
    const auto variables = [&] {
        std::vector<std::pair<std::wstring, ULONG>> found;
        for (const auto& child : terminal->Children()) {
            BSTR name = nullptr;
            ULONG direction = 9;
            EXPECT_EQ(S_OK, session_.Project()->IOVariableService()->DescribeIOVariable(
                                static_cast<IovProjectItem*>(child.Get()), &name, nullptr, &direction, nullptr));
            found.emplace_back(name != nullptr ? name : L"", direction);
            ::SysFreeString(name);
        }
        std::sort(found.begin(), found.end());
        return found;
    };
    const auto selection = [&] {
        const HostProperty* const property = terminal->Bag()->Find(L"ECAT.Slave.SelectedPDOIndex");
        return property != nullptr ? property->text : L"<none>";
    };

    EXPECT_EQ(S_OK, refresh->RefreshDefaultPDO(true, false));
    EXPECT_EQ((std::vector<std::pair<std::wstring, ULONG>>{{L"AO Compact-Outputs Packed", 1}}), variables());
    // The selection is a list of decimal indexes, each closed by a colon: 5633 is 0x1601, and the
    // refresh of the outputs below changes it to 5632, 0x1600.
    EXPECT_EQ(L"5633:", selection());

    EXPECT_EQ(S_OK, refresh->RefreshDefaultPDO(false, true));
    EXPECT_EQ((std::vector<std::pair<std::wstring, ULONG>>{{L"AO Standard-Output 1", 1},
                                                           {L"AO Standard-Output 2", 1}}),
              variables());
    EXPECT_EQ(L"5632:", selection());
}

// The variables that a refresh gives every slave are the project's own after a save: the
// reopened project holds the same items under the same slaves, ovhost shows them, and a save
// after the reopen gives the same bytes.
TEST_F(SlaveBusSessionTest, RefreshedVariablesSurviveASaveAndAReopen) {
    const paxum::test::TemporaryFolder folder;
    const std::wstring first = folder.Path() + L"\\first.xml";
    const std::wstring second = folder.Path() + L"\\second.xml";
    std::wstring error;
    ASSERT_EQ(S_OK, session_.OpenProject(e2e::DataFile(L"slave-bus.xml"), error)) << Narrow(error);
    // "Spare" is left out, since it has no profile to take default variables from.
    const std::vector<std::vector<std::wstring>> slaves = {
        Below(kMaster, {L"Coupler"}), Below(kMaster, {L"Coupler", L"Inputs"}),
        Below(kMaster, {L"Coupler", L"Outputs"}), Below(kMaster, {L"Axis 1"}), Below(kMaster, {L"Axis 2"})};
    // Each slave's variables as their item paths, in tree order.
    const auto variables = [&] {
        std::vector<std::wstring> found;
        for (const auto& path : slaves) {
            HostProjectItem* const slave = Item(path);
            for (const auto& child : slave != nullptr ? slave->Children() : decltype(slave->Children()){}) {
                // The coupler's children include the slaves "Inputs" and "Outputs"; the type code
                // keeps them out of the list of variables.
                if (child->Bag()->Find(L"IOVariable.TypeCode") != nullptr) {
                    std::wstring itemPath;
                    for (const std::wstring& name : path) {
                        itemPath += name + L"/";
                    }
                    // Gives paths such as "Bus Controller/EtherCAT Master/Axis 1/" followed by the
                    // variable's name, the form in which the props command below takes an item.
                    found.push_back(itemPath + child->Name());
                }
            }
        }
        return found;
    };
    for (const auto& path : slaves) {
        HostComPtr<IqxECATRrefreshDefaultPDO> refresh;
        ASSERT_EQ(S_OK, static_cast<IovProjectItem*>(Item(path))->QueryInterface(
                            __uuidof(IqxECATRrefreshDefaultPDO), reinterpret_cast<void**>(refresh.Receive())));
        ASSERT_EQ(S_OK, refresh->RefreshDefaultPDO(true, true)) << Narrow(path.back());
    }
    const std::vector<std::wstring> made = variables();
    // Two empty lists would compare equal after the reopen, and front() below needs an element.
    ASSERT_FALSE(made.empty());
    ASSERT_EQ(S_OK, session_.SaveProject(first, error)) << Narrow(error);

    ASSERT_EQ(S_OK, session_.OpenProject(first, error)) << Narrow(error);
    // The lambda looks the slaves up again from the top item, so it reads the reopened project and
    // not items of the replaced one. The list is not sorted, so the order has to survive too.
    EXPECT_EQ(made, variables());
    ASSERT_EQ(S_OK, session_.SaveProject(second, error)) << Narrow(error);
    EXPECT_EQ(FileBytes(first), FileBytes(second));

    const auto tree = e2e::RunOvhost(L"open \"" + first + L"\" --tree");
    ASSERT_EQ(0u, tree.exitCode) << tree.err;
    // Counts the variables in the whole tree, so one that appeared anywhere outside the listed
    // slaves would also break the equality with made.
    std::size_t shown = 0;
    for (std::size_t at = tree.out.find("(I/O variable)"); at != std::string::npos;
         at = tree.out.find("(I/O variable)", at + 1)) {
        ++shown;
    }
    EXPECT_EQ(made.size(), shown) << tree.out;
    const auto props = e2e::RunOvhost(L"props \"" + first + L"\" \"" + made.front() + L"\"");
    ASSERT_EQ(0u, props.exitCode) << props.err;
    EXPECT_NE(std::string::npos, props.out.find("\"IOVariable.TypeCode\" uint32 ")) << props.out;
    // The reopened project links its saved variables to their entries again.
    EXPECT_NE(std::string::npos, props.out.find("\"_logicItemPtr\" int32 ")) << props.out;
}

} // namespace
