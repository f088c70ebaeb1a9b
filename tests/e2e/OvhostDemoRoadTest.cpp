// The road that make demo walks, on the bundled sample (samples/), with the module laid out as the
// demo lays it out (bin/sample-module: the sample's profiles and program files beside it): the
// project opened, its master's bus discovered and copied in, read back, and what the copy made;
// then deployed, uploaded into an emptied copy of the sample and compared, before and after a
// change.

#include "E2eSupport.h"
#include "OvhostRun.h"
#include "support/ScopedRegistryKey.h"
#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <regex>
#include <sstream>

namespace {

using e2e::RunOvhost;

// An item is addressed by the names from the target down, joined with slashes. Both names must
// match the sample project, and the spaces in them are why the path is quoted on the command line.
const wchar_t kMaster[] = L"Line Controller/EtherCAT Master";

// The folder comes from the build as a narrow string and is widened character by character, which
// suits ASCII paths. The name may hold a subfolder, or be a folder itself, as in the call that
// asks for the controllers folder.
std::wstring SampleFile(const wchar_t* name) {
    const std::string folder(PAXUM_SAMPLES_DIR);
    return std::wstring(folder.begin(), folder.end()) + L"/" + name;
}

std::wstring SampleModule() {
    std::wstring module = e2e::DiscoveryModule();
    // 16 is the length of "discovery-module", so just that folder name is exchanged and the rest
    // of the path, with the module's file name, stays. A path without that name makes replace
    // throw std::out_of_range, since find then returns npos.
    return module.replace(module.find(L"discovery-module"), 16, L"sample-module");
}

// bin/deploy-shared, the shared folder with the deployment framework library, as a full path.
std::wstring DeploySharedFolder() {
    std::wstring module = e2e::DiscoveryModule();
    // Unlike in SampleModule, everything from the folder name to the end is replaced, so the
    // module's file name goes too and the result is a folder.
    return module.replace(module.find(L"discovery-module"), std::wstring::npos, L"deploy-shared");
}

// The folder of the simulated controllers for the checks of a deployment, for one test.
class ControllerFolder {
public:
    // The variable is set in the environment of the test process, so the object has to exist
    // before the first run that depends on it and outlive the last one.
    explicit ControllerFolder(const std::wstring& folder) {
        ::SetEnvironmentVariableW(L"QXECATRPC_CONTROLLER_DIR", folder.c_str());
    }
    // Passing null removes the variable and does not bring back a former value. Two of these
    // objects must therefore not overlap, or the first to go would take the variable away from the
    // other.
    ~ControllerFolder() { ::SetEnvironmentVariableW(L"QXECATRPC_CONTROLLER_DIR", nullptr); }
    // A copy would remove the variable in its own destructor while the original still counts on
    // it.
    ControllerFolder(const ControllerFolder&) = delete;
    ControllerFolder& operator=(const ControllerFolder&) = delete;
};

// Nothing inside the text is escaped. It must hold no quote and not end in a backslash, which by
// the usual Windows argument rules would turn the closing quote into a part of the argument.
std::wstring Quoted(const std::wstring& text) {
    return L"\"" + text + L"\"";
}

// The lines of a text that start with one of the prefixes, in their order.
std::string LinesStartingWith(const std::string& text, std::initializer_list<const char*> prefixes) {
    std::istringstream lines(text);
    std::string kept;
    for (std::string line; std::getline(lines, line);) {
        for (const char* prefix : prefixes) {
            // Searching backwards from position 0 can match at the start alone, so this is a
            // starts-with test that does not scan the rest of the line.
            if (line.rfind(prefix, 0) == 0) {
                // getline has dropped the newline, so it is put back; the last kept line gets one
                // even if the text ended without it.
                kept += line + "\n";
                // A line that fits several prefixes is kept once.
                break;
            }
        }
    }
    return kept;
}

// State passes from one run to the next through the project file: a run that changes the project
// saves it, and the following run opens it again. GoogleTest builds a new fixture for each test,
// so no test sees what another one copied.
class OvhostDemoRoadTest : public testing::Test {
protected:
    // Project and item are quoted here, while options go in as they are, so a caller has to quote
    // the paths inside them. Empty options leave two spaces in a row, which separate arguments
    // just as one does.
    e2e::OvhostRun Ovhost(const std::wstring& command, const std::wstring& item, const std::wstring& options) const {
        return RunOvhost(command + L" " + Quoted(project_) + L" " + Quoted(item) + L" " + options + L" --module " +
                         Quoted(SampleModule()));
    }
    // The parent is the master, so the records are the devices on its bus and not the adapters of
    // the controller. The action is the end of the command line, such as --list or --copy all.
    e2e::OvhostRun Discover(const wchar_t* action) const {
        return Ovhost(L"discover", kMaster,
                      L"--controller " + Quoted(SampleFile(L"controllers/127.0.0.40.xml")) + L" " + action);
    }
    // The tree as open --tree prints it, without the item ids.
    std::string Tree() const {
        const auto run = RunOvhost(L"open " + Quoted(project_) + L" --tree --module " + Quoted(SampleModule()));
        // An ASSERT cannot be used in a function that returns a value. A failed run is recorded
        // here, and its output still goes on to the caller's comparison.
        EXPECT_EQ(0u, run.exitCode) << run.err;
        // The two spaces before the brace belong to the pattern. They pick the item id column,
        // while a type id printed as ({305F45FE-...}) follows a parenthesis and stays in the text.
        return std::regex_replace(run.out, std::regex("  \\{[0-9A-F-]{36}\\}"), "");
    }

    // This has to be declared before project_, whose initializer writes into the folder; members
    // are built in the order of their declaration.
    paxum::test::TemporaryFolder folder_;
    // The tests work on a copy, so the runs that save leave the bundled sample as it is. The path
    // stays the same when a test writes the sample over the file again.
    const std::wstring project_ = folder_.Write(L"project.xml", e2e::FileBytes(SampleFile(L"project.xml")));
};

TEST_F(OvhostDemoRoadTest, TheSampleBusIsDiscoveredCopiedAndReadBack) {
    // The starting point is a master with an empty bus, so whatever stands below it later came
    // from the copy.
    EXPECT_EQ("Line Controller  (real-time target)  bound, valid, linked\n"
              "  EtherCAT Master  (ECATMaster)  bound, valid, linked\n",
              Tree());

    const auto list = Discover(L"--list");
    EXPECT_EQ(0u, list.exitCode) << list.err;
    // The number in parentheses is the position on the bus, counted from 0. All six devices are
    // new because the project has no slave yet.
    EXPECT_EQ("ECAT Provider  [folder]\n"
              "  KA-EK10 (Address 0)  new\n"
              "  KA-DI4 (Address 1)  new\n"
              "  KA-AO2 (Address 2)  new\n"
              "  FD-200 (Address 3)  new\n"
              "  BR-M40 (Address 4)  new\n"
              "  EC-X9 (Address 5)  new\n",
              list.out);

    const auto copy = Discover(L"--copy all");
    // The checks below need the copied items, so a failed copy ends the test here with its error
    // text.
    ASSERT_EQ(0u, copy.exitCode) << copy.err;
    // A bus copied under its master runs no dialog: the sample's chassis needs no warning.
    EXPECT_EQ("", copy.err);
    // Rows follow the order of creation, a parent before its children. Device numbers count on
    // through the levels, so the device at address 3 becomes Device4 although Device2 and Device3
    // lie one level deeper, under the coupler. The two chassis modules share one name and path, so
    // a path alone does not tell them apart. The line about saving comes last.
    EXPECT_EQ("Line Controller/EtherCAT Master/Device: created\n"
              "Line Controller/EtherCAT Master/Device/Device2: created\n"
              "Line Controller/EtherCAT Master/Device/Device2/Inputs-Start: created\n"
              "Line Controller/EtherCAT Master/Device/Device2/Inputs-Stop: created\n"
              "Line Controller/EtherCAT Master/Device/Device2/Inputs-Guard Closed: created\n"
              "Line Controller/EtherCAT Master/Device/Device2/Inputs-Part Present: created\n"
              "Line Controller/EtherCAT Master/Device/Device3: created\n"
              "Line Controller/EtherCAT Master/Device/Device3/AO Standard-Valve: created\n"
              "Line Controller/EtherCAT Master/Device/Device3/AO Standard-Fan: created\n"
              "Line Controller/EtherCAT Master/Device4: created\n"
              "Line Controller/EtherCAT Master/Device4/Feedback-Statusword: created\n"
              "Line Controller/EtherCAT Master/Device4/Feedback-Actual Position: created\n"
              "Line Controller/EtherCAT Master/Device4/Command-Controlword: created\n"
              "Line Controller/EtherCAT Master/Device4/Command-Target Position: created\n"
              "Line Controller/EtherCAT Master/Device5: created\n"
              "Line Controller/EtherCAT Master/Device5/Mod1: created\n"
              "Line Controller/EtherCAT Master/Device5/Mod1/Inputs-Inputs: created\n"
              "Line Controller/EtherCAT Master/Device5/Mod2: created\n"
              "Line Controller/EtherCAT Master/Device5/Mod2/Outputs-Outputs: created\n"
              "Line Controller/EtherCAT Master/Device6: created\n"
              "Line Controller/EtherCAT Master/Device6/QX 9201: created\n"
              "Line Controller/EtherCAT Master/Device6/QX 9201: created\n" +
                  e2e::Narrow(project_) + " saved\n",
              copy.out);

    // This tree comes from a new run that opens the saved file, so it shows that the items survive
    // saving and loading and not just that they were created. I/O variables read as unbound but
    // linked, in contrast to the devices and modules above them.
    EXPECT_EQ("Line Controller  (real-time target)  bound, valid, linked\n"
              "  EtherCAT Master  (ECATMaster)  bound, valid, linked\n"
              "    Device  (ECATEnetSlave)  bound, valid, linked\n"
              "      Device2  (ECATEbusSlave)  bound, valid, linked\n"
              "        Inputs-Start  (I/O variable)  unbound, linked\n"
              "        Inputs-Stop  (I/O variable)  unbound, linked\n"
              "        Inputs-Guard Closed  (I/O variable)  unbound, linked\n"
              "        Inputs-Part Present  (I/O variable)  unbound, linked\n"
              "      Device3  (ECATEbusSlave)  bound, valid, linked\n"
              "        AO Standard-Valve  (I/O variable)  unbound, linked\n"
              "        AO Standard-Fan  (I/O variable)  unbound, linked\n"
              "    Device4  (ECATEnetSlave)  bound, valid, linked\n"
              "      Feedback-Statusword  (I/O variable)  unbound, linked\n"
              "      Feedback-Actual Position  (I/O variable)  unbound, linked\n"
              "      Command-Controlword  (I/O variable)  unbound, linked\n"
              "      Command-Target Position  (I/O variable)  unbound, linked\n"
              "    Device5  (ECATEnetSlave)  bound, valid, linked\n"
              "      Mod1  (ECATModule)  bound, valid, linked\n"
              "        Inputs-Inputs  (I/O variable)  unbound, linked\n"
              "      Mod2  (ECATModule)  bound, valid, linked\n"
              "        Outputs-Outputs  (I/O variable)  unbound, linked\n"
              "    Device6  (ECATBREVSlave)  bound, valid, linked\n"
              "      QX 9201  ({305F45FE-A073-4761-80F9-BAED2D98EABE})  bound, valid, linked\n"
              "      QX 9201  ({305F45FE-A073-4761-80F9-BAED2D98EABE})  bound, valid, linked\n",
              Tree());

    // The keys the reopened items were built from: the terminal's default output PDO, the
    // modules in their slots with the input module's init command, the chassis' modules.
    const std::string saved = e2e::FileBytes(project_);
    // The keys are searched in the raw text of the file, so the order and spacing of the
    // attributes count as well. A match is not tied to an item: it shows that the value was saved
    // somewhere in the project. 5632 is 0x1600, and the colon closes an entry of the list, as the
    // two entries in the drive's 6656:5632: show.
    for (const char* key : {
             "key=\"alias.value\" type=\"text\" value=\"127.0.0.40\"",
             "key=\"ECAT.Slave.SelectedPDOIndex\" type=\"text\" value=\"5632:\"",
             "key=\"ECAT.Module.Address\" type=\"uint32\" value=\"2\"",
             "key=\"ECAT.Slave.InitCmd.Comment0\" type=\"text\" value=\"Input filter, 3 ms\"",
             "key=\"brev.Location\" type=\"text\" value=\"Slot 2\"",
         }) {
        EXPECT_NE(std::string::npos, saved.find(key)) << key;
    }

    // The listing is now compared with the saved items. A record turns from new to matching if its
    // device is found again in the reopened project, so this also covers the identity and position
    // that were saved.
    const auto again = Discover(L"--list");
    EXPECT_EQ(0u, again.exitCode) << again.err;
    EXPECT_EQ("ECAT Provider  [folder]\n"
              "  KA-EK10 (Address 0)  matching\n"
              "  KA-DI4 (Address 1)  matching\n"
              "  KA-AO2 (Address 2)  matching\n"
              "  FD-200 (Address 3)  matching\n"
              "  BR-M40 (Address 4)  matching\n"
              "  EC-X9 (Address 5)  matching\n",
              again.out);
}

TEST_F(OvhostDemoRoadTest, TheCopiedDriveAndChassisShowWhatTheirProfileAndDescriptionGive) {
    // Just the exit code matters here; what the copy prints and creates is checked in the test
    // before.
    ASSERT_EQ(0u, Discover(L"--copy all").exitCode);

    // Device4 is the FD-200 at address 3, as the names count from 1 with the first left bare and
    // the addresses count from 0.
    const auto drive = Ovhost(L"props", std::wstring(kMaster) + L"/Device4", L"");
    ASSERT_EQ(0u, drive.exitCode) << drive.err;
    // The start-up commands are written in decimal: 24672 is object 0x6060 with data 08, and 24770
    // is 0x60C2, subindex 1, with data 02. Both run on the way from state 2 to state 4, in
    // EtherCAT terms from Pre-Operational to Safe-Operational. The prefixes leave the drive's
    // other properties out of the comparison. Most end in a quote and so name one property
    // exactly; the one for Vendor has none and takes in both VendorID and VendorName.
    EXPECT_EQ("\"ECAT.Description\" text \"FD-200 Servo Drive\" persist\n"
              "\"ECAT.Slave.DCSupported\" boolean true persist\n"
              "\"ECAT.Slave.InitCmd.Comment0\" text \"Cyclic synchronous position\" persist\n"
              "\"ECAT.Slave.InitCmd.Comment1\" text \"Interpolation period, 2 ms\" persist\n"
              "\"ECAT.Slave.InitCmd.Data0\" text \"08\" persist\n"
              "\"ECAT.Slave.InitCmd.Data1\" text \"02\" persist\n"
              "\"ECAT.Slave.InitCmd.DependOnSlot0\" boolean false persist\n"
              "\"ECAT.Slave.InitCmd.DependOnSlot1\" boolean false persist\n"
              "\"ECAT.Slave.InitCmd.DestinationState0\" int32 4 persist\n"
              "\"ECAT.Slave.InitCmd.DestinationState1\" int32 4 persist\n"
              "\"ECAT.Slave.InitCmd.Num\" int32 2 persist\n"
              "\"ECAT.Slave.InitCmd.ObjectIndex0\" int32 24672 persist\n"
              "\"ECAT.Slave.InitCmd.ObjectIndex1\" int32 24770 persist\n"
              "\"ECAT.Slave.InitCmd.ObjectSubIndex0\" int32 0 persist\n"
              "\"ECAT.Slave.InitCmd.ObjectSubIndex1\" int32 1 persist\n"
              "\"ECAT.Slave.InitCmd.SourceState0\" int32 2 persist\n"
              "\"ECAT.Slave.InitCmd.SourceState1\" int32 2 persist\n"
              "\"ECAT.Slave.PositionAddress\" uint32 3 persist\n"
              "\"ECAT.Slave.ProductCode\" uint32 512 persist\n"
              "\"ECAT.Slave.RevisionNo\" uint32 65538 persist\n"
              "\"ECAT.Slave.SelectedPDOIndex\" text \"6656:5632:\" persist\n"
              "\"ECAT.Slave.SerialNo\" uint32 4711 persist\n"
              "\"ECAT.Slave.Type\" text \"FD-200\" persist\n"
              "\"ECAT.Slave.VendorID\" uint32 14923536 persist\n"
              "\"ECAT.Slave.VendorName\" text \"Fenwick Drives\" persist\n",
              LinesStartingWith(drive.out, {"\"ECAT.Description\"", "\"ECAT.Slave.DCSupported\"",
                                            "\"ECAT.Slave.InitCmd.", "\"ECAT.Slave.PositionAddress\"",
                                            "\"ECAT.Slave.ProductCode\"", "\"ECAT.Slave.RevisionNo\"",
                                            "\"ECAT.Slave.SelectedPDOIndex\"", "\"ECAT.Slave.SerialNo\"",
                                            "\"ECAT.Slave.Type\"", "\"ECAT.Slave.Vendor"}));

    const auto chassis = Ovhost(L"restree", std::wstring(kMaster) + L"/Device6", L"");
    ASSERT_EQ(0u, chassis.exitCode) << chassis.err;
    // One block serves four places because each owner, the slots and the prototype alike, is
    // printed with four spaces of indent, which puts its children at six. An owner at another
    // depth would need a block of its own.
    const std::string slotChannels = "      Channels [ChannelList]\n"
                                     "        ch0 [Channel]\n"
                                     "          Direction = \"input\"\n"
                                     "          DisplayName = \"Channel 0\"\n"
                                     "        ch1 [Channel]\n"
                                     "          Direction = \"input\"\n"
                                     "          DisplayName = \"Channel 1\"\n";
    // Mod1 appears twice, under the FPGA and under Modules, while Mod2 is listed under Modules
    // alone. The prototype keeps its placeholder #{slot} as plain text, whereas the real modules
    // show it filled in as Slot 1 and Slot 2.
    EXPECT_EQ("(root) [ProviderResourceTreeRoot]\n"
              "  DisplayName = \"Expansion Chassis\"\n"
              "  Model = \"7322\"\n"
              "  FPGA [FPGA]\n"
              "    DisplayName = \"Chassis FPGA\"\n"
              "    Clocks [ClockList]\n"
              "      Base [Clock]\n"
              "        Frequency = \"40 MHz\"\n"
              "    Mod1 [Module]\n"
              "      DisplayName = \"Slot 1\"\n"
              "      Slot = \"1\"\n" +
                  slotChannels +
                  "  Modules [Modules]\n"
                  "    Mod1 [Module]\n"
                  "      DisplayName = \"Slot 1\"\n"
                  "      Slot = \"1\"\n" +
                  slotChannels +
                  "    Mod2 [Module]\n"
                  "      DisplayName = \"Slot 2\"\n"
                  "      Slot = \"2\"\n" +
                  slotChannels +
                  "  Prototypes [Prototypes]\n"
                  "    Slot [Slot]\n"
                  "      DisplayName = \"Slot #{slot}\"\n" +
                  slotChannels,
              chassis.out);
}

TEST_F(OvhostDemoRoadTest, TheCopiedBusIsDeployedUploadedIntoAnEmptiedCopyAndComparedWithIt) {
    ASSERT_EQ(0u, Discover(L"--copy all").exitCode);
    // The module loads the deployment framework from the installer's shared folder; the checks
    // ask the controller of the target's address.
    paxum::test::ScopedRegistryKey installer(HKEY_LOCAL_MACHINE, L"Software\\Quorvex\\Common\\Installer");
    // The value has to be there before the first deployment. The key object is a local of the
    // test, so it stays in place for the uploads and comparisons further down too.
    installer.SetString(L"QXSHAREDDIR", DeploySharedFolder());
    // The object needs a name: an unnamed temporary would be destroyed at the end of this
    // statement and take the variable with it before any run.
    const ControllerFolder controllers(SampleFile(L"controllers"));
    // The output repeats this path as it is spelled here, so the expected texts are built from the
    // same string.
    const std::wstring deployed = folder_.Path() + L"\\deployed";

    const auto deploy = Ovhost(L"deploy", L"Line Controller", L"--out " + Quoted(deployed));
    ASSERT_EQ(0u, deploy.exitCode) << deploy.err;
    // The numbers in a file name give the place on the bus: master id, then slave address, then
    // module slot. ECATModule__0__4__2.xml is thus slot 2 of the device at address 4 under master
    // 0. Nine entries are one master, six slaves and two modules; the two QX 9201 modules of the
    // chassis have no file among them.
    EXPECT_EQ("ECATMaster__0.xml  EtherCAT Master (ID:0)\n"
              "ECATSlave__0__0.xml  Device (Address 0, KA-EK10)\n"
              "ECATSlave__0__1.xml  Device2 (Address 1, KA-DI4)\n"
              "ECATSlave__0__2.xml  Device3 (Address 2, KA-AO2)\n"
              "ECATSlave__0__3.xml  Device4 (Address 3, FD-200)\n"
              "ECATSlave__0__4.xml  Device5 (Address 4, BR-M40)\n"
              "ECATModule__0__4__1.xml  Mod1 (Slot 1, BR-DI16)\n"
              "ECATModule__0__4__2.xml  Mod2 (Slot 2, BR-DO8)\n"
              "ECATSlave__0__5.xml  Device6 (Address 5, EC-X9)\n"
              "Line Controller: 9 entries deployed to " + e2e::Narrow(deployed) + "\n",
              deploy.out);

    // Opened again, the project is what it deployed: the I/O names its items carry count as the
    // deployment counted them.
    const auto unchanged = Ovhost(L"compare", L"Line Controller", L"--with " + Quoted(deployed));
    EXPECT_EQ(0u, unchanged.exitCode) << unchanged.err;
    // The text has to be checked as well as the exit code, because compare also exits with 0 when
    // it finds differences, as it does further down.
    EXPECT_EQ("Line Controller: no differences with " + e2e::Narrow(deployed) + "\n", unchanged.out);

    // The emptied copy: the sample as it was, with nothing on the master's bus.
    folder_.Write(L"project.xml", e2e::FileBytes(SampleFile(L"project.xml")));
    // The items can come from nowhere but the deployed files now, since the project was just put
    // back to its empty bus. The upload saves the project, which the runs after it read.
    const auto upload = Ovhost(L"upload", L"Line Controller", L"--from " + Quoted(deployed));
    ASSERT_EQ(0u, upload.exitCode) << upload.err;
    EXPECT_EQ("Line Controller: 9 entries uploaded from " + e2e::Narrow(deployed) + "; " + e2e::Narrow(project_) +
                  " saved\n",
              upload.out);
    const std::string tree = Tree();
    // Position 0 fixes the top of the tree, from the target down to the first E-bus device, with
    // no other item in between.
    EXPECT_EQ(0u, tree.find("Line Controller  (real-time target)  bound, valid, linked\n"
                            "  EtherCAT Master  (ECATMaster)  bound, valid, linked\n"
                            "    Device  (ECATEnetSlave)  bound, valid, linked\n"
                            "      Device2  (ECATEbusSlave)  bound, valid, linked\n"))
        << tree;
    for (const char* item : {"    Device4  (ECATEnetSlave)  bound, valid, linked\n",
                             "      Mod2  (ECATModule)  bound, valid, linked\n",
                             "    Device6  (ECATBREVSlave)  bound, valid, linked\n"}) {
        // The rows are found with their indent, so each item must be at its depth. Their order and
        // the rows around them are left open.
        EXPECT_NE(std::string::npos, tree.find(item)) << item;
    }

    const char kNewDriveNotDeployed[] =
        "Line Controller/EtherCAT Master/Device7: The item is in the project but not deployed on the target.\n";
    // The chassis' modules are items of the host's Modrix component, which this upload does not
    // bring back: the chassis alone differs.
    const auto before = Ovhost(L"compare", L"Line Controller", L"--with " + Quoted(deployed));
    // A difference is a result and not a failure, so the exit code stays 0.
    EXPECT_EQ(0u, before.exitCode) << before.err;
    // This comparison is the baseline for the next one: the chassis is the single difference, so
    // the row for the new drive cannot have been there before the drive was added.
    EXPECT_EQ("Line Controller/EtherCAT Master/Device6: Either the module properties are different from each other, "
              "or the names of the master devices are different from each other.\n"
              "Line Controller: 1 difference(s) with " + e2e::Narrow(deployed) + "\n",
              before.out);

    // The identity is vendor, product and revision in hexadecimal: 14923536, 512 and 65538 in
    // decimal, the same as the FD-200 that became Device4. The bus holds six devices, so the new
    // one is named Device7.
    const auto added = Ovhost(L"new", kMaster, L"0xE3B710:0x200:0x10002");
    ASSERT_EQ(0u, added.exitCode) << added.err;
    EXPECT_EQ("Line Controller/EtherCAT Master/Device7: created; " + e2e::Narrow(project_) + " saved\n", added.out);
    const auto after = Ovhost(L"compare", L"Line Controller", L"--with " + Quoted(deployed));
    EXPECT_EQ(0u, after.exitCode) << after.err;
    // Just the new drive's row is looked for. The rest of the output is left open, since the drive
    // adds to a project that differed before.
    EXPECT_NE(std::string::npos, after.out.find(kNewDriveNotDeployed)) << after.out;
}

} // namespace
