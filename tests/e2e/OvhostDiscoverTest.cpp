// ovhost discover as a user runs it: what a simulated controller holds, listed against the
// project, and copied into it (masters, slaves at their positions, E-bus devices under their
// heads, modules in their slots), saved and read back; failures save nothing.

#include "DiscoverySupport.h"
#include "E2eSupport.h"
#include "OvhostRun.h"
#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <regex>

namespace {

using e2e::Narrow;
using e2e::RunOvhost;

// The program files the discovery shows, as the user answers them.
const char kGoOnForAll[] = "output 3 = 1\noutput 5 = 1\n";
// Output 3 is 1 to go on and 0 to stop, and output 5 is 1 if the answer also holds for the chassis
// that follow. With 5 at 0 the next chassis asks again.
const char kGoOnOnce[] = "output 3 = 1\noutput 5 = 0\n";
// Stopping for all leaves the custom-FPGA chassis without modules, but the copy itself goes on and
// succeeds, as the halt warning test shows.
const char kStopForAll[] = "output 3 = 0\noutput 5 = 1\n";

class OvhostDiscoverTest : public testing::Test {
protected:
    void SetUp() override {
        e2e::WriteProgressPrograms(folder_);
        // This is the answer for tests that do not choose one. The halt warning test writes its
        // own over it before each run.
        folder_.Write(L"HaltCustomFpgaWarning.gd", kGoOnOnce);
    }

    // Each call writes the fixture over the same file and returns the same path. A call therefore
    // starts the project afresh, which the tests with several cases count on, but two projects
    // cannot be kept side by side.
    std::wstring Project(const wchar_t* fixture) const {
        return folder_.Write(L"project.xml", e2e::FileBytes(e2e::DataFile(fixture)));
    }
    static std::wstring Quoted(const std::wstring& text) { return L"\"" + text + L"\""; }
    // The address picks a data file named after it, and --controller gets the path of that file.
    static std::wstring Controller(const wchar_t* address) {
        return e2e::DataFile((std::wstring(L"controllers/") + address + L".xml").c_str());
    }
    // The parent decides what the records are: below a target they are its Ethernet adapters,
    // below a master the slaves on its bus. The action goes in unquoted, so keys with spaces or
    // commas need quotes from the caller.
    e2e::OvhostRun Discover(const std::wstring& project, const wchar_t* parent, const wchar_t* address,
                            const std::wstring& action) const {
        return RunOvhost(L"discover " + Quoted(project) + L" " + Quoted(parent) + L" --controller " +
                         Quoted(Controller(address)) + L" " + action + L" --module " + Quoted(e2e::DiscoveryModule()));
    }
    // The tree as open --tree prints it, without the item ids.
    std::string Tree(const std::wstring& project) const {
        const auto run = RunOvhost(L"open " + Quoted(project) + L" --tree --module " + Quoted(e2e::DiscoveryModule()));
        // A function that returns a value cannot use ASSERT, so a failed open is noted here and
        // the comparison in the caller then fails on the text as well.
        EXPECT_EQ(0u, run.exitCode) << run.err;
        // The ids are cut out so that the trees can be written down without them. The pattern
        // starts with the two spaces before the id column, so a type id inside parentheses is
        // kept.
        return std::regex_replace(run.out, std::regex("  \\{[0-9A-F-]{36}\\}"), "");
    }

    paxum::test::TemporaryFolder folder_;
};

TEST_F(OvhostDiscoverTest, TwoAdaptersCopiedIntoAnEmptyTargetGiveTheWholeTreeThatReopens) {
    // The fixture holds a second target, Single Controller, which the copy must leave as it is;
    // its rows close the expected tree.
    const std::wstring project = Project(L"discovery-targets.xml");
    // Several keys form one argument, parted by commas. A key is the text of a listed row without
    // its state, such as Onboard Ethernet 1 (ID:0).
    const auto run = Discover(project, L"Controller", L"127.0.0.10",
                              L"--copy \"Onboard Ethernet 1 (ID:0),Onboard Ethernet 2 (ID:1)\"");
    ASSERT_EQ(0u, run.exitCode) << run.err;
    // Each master between its progress dialogs; the custom-FPGA chassis warns without FPGA support.
    EXPECT_EQ("progress: OpenDiscoveryProgress.gd\nwarning: PartialDiscoveryWarning.gd\n"
              "progress: CloseDiscoveryProgress.gd\nprogress: OpenDiscoveryProgress.gd\n"
              "progress: CloseDiscoveryProgress.gd\n",
              run.err);
    // The rows for the created items may stand around this line. What was created is checked on
    // the reopened tree instead.
    EXPECT_NE(std::string::npos, run.out.find(Narrow(project) + " saved\n")) << run.out;

    // Device numbers start again under each master: the drive on the second bus is Device,
    // although the first bus already goes up to Device5. The masters themselves are numbered
    // within the target, which gives EtherCAT Master2.
    EXPECT_EQ("Controller  (real-time target)  bound, valid, linked\n"
              "  EtherCAT Master  (ECATMaster)  bound, valid, linked\n"
              "    Device  (ECATEnetSlave)  bound, valid, linked\n"
              "      Device2  (ECATEbusSlave)  bound, valid, linked\n"
              "        Inputs-Input 1  (I/O variable)  unbound, linked\n"
              "        Inputs-Input 2  (I/O variable)  unbound, linked\n"
              "        Inputs-Input 3  (I/O variable)  unbound, linked\n"
              "        Inputs-Input 4  (I/O variable)  unbound, linked\n"
              "      Device3  (ECATEbusSlave)  bound, valid, linked\n"
              "        AO Standard-Output 1  (I/O variable)  unbound, linked\n"
              "        AO Standard-Output 2  (I/O variable)  unbound, linked\n"
              "    Device4  (ECATEnetSlave)  bound, valid, linked\n"
              "      Mod1  (ECATModule)  bound, valid, linked\n"
              "        Inputs-Inputs  (I/O variable)  unbound, linked\n"
              "      Mod2  (ECATModule)  bound, valid, linked\n"
              "        Outputs-Outputs  (I/O variable)  unbound, linked\n"
              "    Device5  (ECATBREVSlave)  bound, valid, linked\n"
              "      QX 37377  ({305F45FE-A073-4761-80F9-BAED2D98EABE})  bound, valid, linked\n"
              "      AI 1  ({6A2F4D8E-3B71-4C95-A0E6-58D1C7B2F094})  unbound\n"
              "      DO 1  ({6A2F4D8E-3B71-4C95-A0E6-58D1C7B2F094})  unbound\n"
              "  EtherCAT Master2  (ECATMaster)  bound, valid, linked\n"
              "    Device  (ECATEnetSlave)  bound, valid, linked\n"
              "      Drive Inputs-Statusword  (I/O variable)  unbound, linked\n"
              "      Drive Inputs-Position Actual Value  (I/O variable)  unbound, linked\n"
              "      Drive Outputs-Controlword  (I/O variable)  unbound, linked\n"
              "      Drive Outputs-Target Position  (I/O variable)  unbound, linked\n"
              "Single Controller  (real-time target)  bound, valid, linked\n"
              "  Offline Master  (ECATMaster)  bound, valid, linked\n",
              Tree(project));

    // The keys the reopened items were built from.
    const std::string saved = e2e::FileBytes(project);
    // Both adapter indexes must be there, one for each copied master. Position 4 belongs to the
    // fifth device, the chassis that became Device5. The text is matched as it stands in the file,
    // attribute order included.
    for (const char* key : {
             "key=\"ECAT.Adapter.Index\" type=\"uint32\" value=\"0\"",
             "key=\"ECAT.Adapter.Index\" type=\"uint32\" value=\"1\"",
             "key=\"ECAT.Slave.PositionAddress\" type=\"uint32\" value=\"4\"",
             "key=\"ECAT.Slave.ProductCode\" type=\"uint32\" value=\"7322\"",
             "key=\"ECAT.Module.Address\" type=\"uint32\" value=\"2\"",
             "key=\"alias.value\" type=\"text\" value=\"127.0.0.10\"",
         }) {
        EXPECT_NE(std::string::npos, saved.find(key)) << key;
    }
    // This property is a runtime one that loading sets anew, so it must not reach the file.
    EXPECT_EQ(std::string::npos, saved.find("_logicItemPtr"));
}

TEST_F(OvhostDiscoverTest, ListShowsEveryRecordAgainstTheProjectAndADiscoveryTwiceCopiesNothingNew) {
    const std::wstring project = Project(L"discovery-targets.xml");
    EXPECT_EQ("ECAT Provider  [folder]\n  Onboard Ethernet 1 (ID:0)  new\n  Onboard Ethernet 2 (ID:1)  new\n",
              Discover(project, L"Controller", L"127.0.0.10", L"--list").out);
    // The listings and repeated copies below mean something just if this first copy worked, so a
    // failure ends the test.
    ASSERT_EQ(0u, Discover(project, L"Controller", L"127.0.0.10", L"--copy all").exitCode);
    // The tree after the first copy is the reference for the end of the test, when two more copies
    // have been tried.
    const std::string tree = Tree(project);

    EXPECT_EQ("ECAT Provider  [folder]\n  Onboard Ethernet 1 (ID:0)  matching\n  Onboard Ethernet 2 (ID:1)  matching\n",
              Discover(project, L"Controller", L"127.0.0.10", L"--list").out);
    // Comparing the bytes is stricter than comparing trees: it also catches a rewritten file whose
    // items look the same.
    const std::string before = e2e::FileBytes(project);
    const auto again = Discover(project, L"Controller", L"127.0.0.10", L"--copy all");
    // A copy that finds nothing new counts as a failure with exit code 1, so a caller has to
    // expect that code when it repeats a discovery.
    EXPECT_EQ(1u, again.exitCode);
    EXPECT_EQ("ovhost: Controller: nothing was copied\n", again.err);
    EXPECT_EQ(before, e2e::FileBytes(project));
    // The slaves of the bus, discovered again under their master, are in the project already.
    EXPECT_EQ("ECAT Provider  [folder]\n"
              "  VF-C10 (Address 0)  matching\n"
              "  VF-D04 (Address 1)  matching\n"
              "  VF-A42 (Address 2)  matching\n"
              "  TS-M20 (Address 3)  matching\n"
              "  EC-X9 (Address 4)  matching\n",
              Discover(project, L"Controller/EtherCAT Master", L"127.0.0.10", L"--list").out);
    // The second try goes through the master, where the records are slaves and not adapters, and
    // it is turned down in the same way.
    EXPECT_EQ(1u, Discover(project, L"Controller/EtherCAT Master", L"127.0.0.10", L"--copy all").exitCode);
    EXPECT_EQ(tree, Tree(project));
}

TEST_F(OvhostDiscoverTest, APassedOverChassisKeepsThePositionsAfterItAndNoHeadMeansNoItem) {
    // Names count the items that were created, not the positions. On the first controller nothing
    // is made for position 1, so the coupler at position 2 is Device2 and not Device3. On the
    // second, two devices in the middle of the bus are left out, and the drive after them goes on
    // as Device3.
    const struct {
        const wchar_t* controller;
        const char* tree;
    } cases[] = {
        // The 7321 at position 1 gets no slave; the coupler after it keeps position 2.
        {L"127.0.0.14", "Controller  (real-time target)  bound, valid, linked\n"
                        "  EtherCAT Master  (ECATMaster)  bound, valid, linked\n"
                        "    Device  (ECATEnetSlave)  bound, valid, linked\n"
                        "      Drive Inputs-Statusword  (I/O variable)  unbound, linked\n"
                        "      Drive Inputs-Position Actual Value  (I/O variable)  unbound, linked\n"
                        "      Drive Outputs-Controlword  (I/O variable)  unbound, linked\n"
                        "      Drive Outputs-Target Position  (I/O variable)  unbound, linked\n"
                        "    Device2  (ECATEnetSlave)  bound, valid, linked\n"
                        "      Device3  (ECATEbusSlave)  bound, valid, linked\n"
                        "        Inputs-Input 1  (I/O variable)  unbound, linked\n"
                        "        Inputs-Input 2  (I/O variable)  unbound, linked\n"
                        "        Inputs-Input 3  (I/O variable)  unbound, linked\n"
                        "        Inputs-Input 4  (I/O variable)  unbound, linked\n"},
        // The device without profile at 2 and the E-bus terminal behind it get no item; the
        // terminal behind the drive goes under the drive.
        {L"127.0.0.15", "Controller  (real-time target)  bound, valid, linked\n"
                        "  EtherCAT Master  (ECATMaster)  bound, valid, linked\n"
                        "    Device  (ECATEnetSlave)  bound, valid, linked\n"
                        "      Device2  (ECATEbusSlave)  bound, valid, linked\n"
                        "        Inputs-Input 1  (I/O variable)  unbound, linked\n"
                        "        Inputs-Input 2  (I/O variable)  unbound, linked\n"
                        "        Inputs-Input 3  (I/O variable)  unbound, linked\n"
                        "        Inputs-Input 4  (I/O variable)  unbound, linked\n"
                        "    Device3  (ECATEnetSlave)  bound, valid, linked\n"
                        "      Drive Inputs-Statusword  (I/O variable)  unbound, linked\n"
                        "      Drive Inputs-Position Actual Value  (I/O variable)  unbound, linked\n"
                        "      Drive Outputs-Controlword  (I/O variable)  unbound, linked\n"
                        "      Drive Outputs-Target Position  (I/O variable)  unbound, linked\n"
                        "      Device4  (ECATEbusSlave)  bound, valid, linked\n"
                        "        Inputs-Input 1  (I/O variable)  unbound, linked\n"
                        "        Inputs-Input 2  (I/O variable)  unbound, linked\n"
                        "        Inputs-Input 3  (I/O variable)  unbound, linked\n"
                        "        Inputs-Input 4  (I/O variable)  unbound, linked\n"},
    };
    for (const auto& c : cases) {
        // Each controller is copied into an empty target again, so that devices left from the case
        // before can neither match nor shift the numbers.
        const std::wstring project = Project(L"empty-target.xml");
        const auto run = Discover(project, L"Controller", c.controller, L"--copy all");
        ASSERT_EQ(0u, run.exitCode) << run.err;
        // Comparing the whole tree also proves the absence of items: a device wrongly created for
        // a passed-over record would add a row.
        EXPECT_EQ(c.tree, Tree(project)) << Narrow(c.controller);
    }
}

TEST_F(OvhostDiscoverTest, TheHaltWarningIsShownOncePerCustomFpgaChassisUntilAnsweredForAll) {
    // The controller has two such chassis. An answer for one of them brings the warning twice, an
    // answer for all brings it once.
    const struct {
        const char* answer;
        const char* warnings;
        // The count covers both chassis together: 2 means one module in each.
        size_t modrixItems;
    } cases[] = {
        {kGoOnOnce, "warning: HaltCustomFpgaWarning.gd 0=0\nwarning: HaltCustomFpgaWarning.gd 0=0\n", 2},
        {kGoOnForAll, "warning: HaltCustomFpgaWarning.gd 0=0\n", 2},
        // Answered for all without going on: neither chassis gets modules.
        {kStopForAll, "warning: HaltCustomFpgaWarning.gd 0=0\n", 0},
    };
    for (const auto& c : cases) {
        // The answer has to be in place before the run that shows the warning.
        folder_.Write(L"HaltCustomFpgaWarning.gd", c.answer);
        const std::wstring project = Project(L"empty-target.xml");
        // With --fpga-support the run asks before it goes on. Without it, the first test of this
        // fixture gets PartialDiscoveryWarning.gd and no question.
        const auto run = Discover(project, L"Controller", L"127.0.0.17", L"--copy all --fpga-support");
        ASSERT_EQ(0u, run.exitCode) << run.err;
        // The warnings have to stand between the two progress lines, so they come up while the
        // progress dialog is open, and it is closed even after the answer to stop.
        EXPECT_EQ(std::string("progress: OpenDiscoveryProgress.gd\n") + c.warnings +
                      "progress: CloseDiscoveryProgress.gd\n",
                  run.err)
            << c.answer;
        const std::string tree = Tree(project);
        size_t modrix = 0;
        // The opening parenthesis ties the match to the type column. Going on from at + 1 steps
        // past the match just counted, and npos ends the loop.
        for (size_t at = tree.find("({305F45FE"); at != std::string::npos; at = tree.find("({305F45FE", at + 1)) {
            ++modrix;
        }
        EXPECT_EQ(c.modrixItems, modrix) << tree;
    }
}

TEST_F(OvhostDiscoverTest, MessagesStandInsteadOfRecordsWhenTheControllerCannotBeAsked) {
    // Two questions can go unanswered: which adapters a target has, and which slaves are on a
    // master's bus. The first row covers adapters, the others a bus. The double spaces inside the
    // messages are part of the expected text.
    const struct {
        const wchar_t* fixture;
        const wchar_t* parent;
        const wchar_t* controller;
        const char* list;
    } cases[] = {
        {L"discovery-targets.xml", L"Controller", L"127.0.0.99",
         "ECAT Provider  [folder]\n  [message] No adapter was found for EtherCAT on this QX real-time controller. "
         "Make sure the QX-Paxum for EtherCAT software has been installed,  then configure it in Syntravo (SYX),  "
         "and make sure one of the Ethernet adapters is configured to EtherCAT mode.\n"},
        {L"discovery-bus.xml", L"Bus Controller/EtherCAT Master", L"127.0.0.13",
         "ECAT Provider  [folder]\n  [message] A broken cable is detected. You cannot discover devices if any "
         "cable is broken while the master is running in cable redundancy mode. You  can fix this problem by "
         "either reconnecting the cable correctly or  disabling cable redundancy.\n"},
        // The server's own reason: nothing but the folder.
        {L"discovery-bus.xml", L"Bus Controller/EtherCAT Master", L"127.0.0.18", "ECAT Provider  [folder]\n"},
        {L"discovery-bus.xml", L"Bus Controller/EtherCAT Master", L"127.0.0.25", "ECAT Provider  [folder]\n"},
    };
    for (const auto& c : cases) {
        // The project is written anew for every row, as the rows do not share a fixture.
        const auto run = Discover(Project(c.fixture), c.parent, c.controller, L"--list");
        // A listing that shows a message instead of records still succeeds, so the exit code alone
        // does not tell that the controller could not be asked.
        EXPECT_EQ(0u, run.exitCode) << run.err;
        EXPECT_EQ(c.list, run.out) << Narrow(c.controller);
    }
}

TEST_F(OvhostDiscoverTest, SeventeenAdaptersAreListedAndAnInflatedCountIsNotReadPastItsRoom) {
    const std::wstring project = Project(L"discovery-targets.xml");
    // Seventeen is one more than the sixteen places of the case below, so a list cut off at that
    // size would lose Port 17.
    const auto many = Discover(project, L"Controller", L"127.0.0.11", L"--list");
    ASSERT_EQ(0u, many.exitCode) << many.err;
    std::string expected = "ECAT Provider  [folder]\n";
    for (int port = 1; port <= 17; ++port) {
        // Ports are named from 1 and ids count from 0, so the last row reads Port 17 (ID:16).
        expected += "  Port " + std::to_string(port) + " (ID:" + std::to_string(port - 1) + ")  new\n";
    }
    EXPECT_EQ(expected, many.out);

    // Forty ids reported into a room of sixteen: the sixteen places are read, no more (those the
    // controller left empty name adapter 0 again).
    const auto inflated = Discover(project, L"Controller", L"127.0.0.12", L"--list");
    ASSERT_EQ(0u, inflated.exitCode) << inflated.err;
    size_t adapterRows = 0;
    // The text before the id occurs once in each adapter row and not in the folder row, so
    // counting it counts adapters.
    for (size_t at = inflated.out.find(" (ID:"); at != std::string::npos; at = inflated.out.find(" (ID:", at + 1)) {
        ++adapterRows;
    }
    // The count is exact in both directions: the forty reported must not lead to more rows, and
    // the empty places are not skipped.
    EXPECT_EQ(16u, adapterRows) << inflated.out;
    // An adapter that was really filled in still comes through with its own name and id.
    EXPECT_NE(std::string::npos, inflated.out.find("  Onboard Ethernet 2 (ID:1)  new\n"));
}

// The second master's bus cannot be listed once the session is gone: the copy is not whole, so it
// fails with the connection's code and the project file stays as it was.
TEST_F(OvhostDiscoverTest, AControllerThatDropsTheSessionFailsTheCopyAndSavesNothing) {
    const std::wstring project = Project(L"empty-target.xml");
    const std::string before = e2e::FileBytes(project);
    const auto run = Discover(project, L"Controller", L"127.0.0.16",
                              L"--copy \"Onboard Ethernet 1 (ID:0),Onboard Ethernet 2 (ID:1)\"");
    EXPECT_EQ(1u, run.exitCode);
    // Both masters open and close their progress dialog, so the failure leaves no dialog open. The
    // error line comes last and names the parent of the copy.
    EXPECT_EQ("progress: OpenDiscoveryProgress.gd\nprogress: CloseDiscoveryProgress.gd\n"
              "progress: OpenDiscoveryProgress.gd\nprogress: CloseDiscoveryProgress.gd\n"
              "ovhost: Controller: the copy failed: 0x80054512\n",
              run.err);
    // The master that was copied in full is not kept either: the file is saved for the whole copy
    // or not at all.
    EXPECT_EQ(before, e2e::FileBytes(project));
}

TEST_F(OvhostDiscoverTest, WrongRecordsAndOptionsFailWithTheirReasonAndSaveNothing) {
    const std::wstring project = Project(L"discovery-targets.xml");
    const std::string before = e2e::FileBytes(project);
    const struct {
        const wchar_t* parent;
        std::wstring action;
        unsigned long exitCode;
        // Null stands for a message whose wording is left open; the run must still print something
        // to standard error.
        const char* error;
    } cases[] = {
        {L"Controller", L"--copy \"Onboard Ethernet 3 (ID:2)\"", 1,
         "ovhost: Controller: no record \"Onboard Ethernet 3 (ID:2)\" (ovhost discover PROJECT PARENT "
         "--controller ADDRESS --list lists them)\n"},
        {L"Controller", L"--copy \"ECAT Provider\"", 1, "ovhost: Controller: record \"ECAT Provider\" cannot be copied\n"},
        {L"Nowhere", L"--list", 1, nullptr},
        {L"Controller", L"", 2,
         "ovhost: discover takes PROJECT, PARENT, --controller ADDRESS and --list or --copy KEYS (ovhost --help "
         "lists the commands)\n"},
    };
    for (const auto& c : cases) {
        const auto run = Discover(project, c.parent, L"127.0.0.10", c.action);
        EXPECT_EQ(c.exitCode, run.exitCode) << run.err;
        if (c.error != nullptr) {
            EXPECT_EQ(c.error, run.err);
        } else {
            EXPECT_NE("", run.err);
        }
    }
    // One comparison after the loop is enough, since all rows use the same file and a save by any
    // of them would still show here.
    EXPECT_EQ(before, e2e::FileBytes(project));
}

} // namespace
