// A user's offline configuration through ovhost: from an empty real-time target, "new" adds a
// master, an Ethernet coupler, two E-bus terminals and a modular device with two modules, and
// "open --tree" shows the saved project.

#include "E2eSupport.h"
#include "OvhostRun.h"

#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

namespace {

using e2e::RunOvhost;

std::string Narrow(const std::wstring& text) {
    return std::string(text.begin(), text.end());
}

std::wstring Wide(const std::string& text) {
    return std::wstring(text.begin(), text.end());
}

std::string Bytes(const std::wstring& path) {
    std::ifstream file(Narrow(path), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

class OvhostNewProjectTest : public testing::Test {
protected:
    void SetUp() override {
        project_ = folder_.Write(L"project.xml", Bytes(e2e::DataFile(L"empty-target.xml")));
    }

    // Runs "new" for the row under the parent; the created item's path as ovhost reports it.
    std::wstring New(const std::wstring& parent, const std::wstring& row) {
        const auto run =
            RunOvhost(L"new \"" + project_ + L"\" \"" + parent + L"\" \"" + row + L"\"" + Module());
        EXPECT_EQ(0u, run.exitCode) << Narrow(row) << ": " << run.err;
        const std::string tail = ": created; " + Narrow(project_) + " saved\n";
        const size_t end = run.out.rfind(tail);
        EXPECT_NE(std::string::npos, end) << run.out;
        return end == std::string::npos ? std::wstring() : Wide(run.out.substr(0, end));
    }

    static std::wstring Module() { return L" --module \"" + e2e::BusModule() + L"\""; }

    paxum::test::TemporaryFolder folder_;
    std::wstring project_;
};

TEST_F(OvhostNewProjectTest, NewBuildsABusFromAnEmptyTargetThatOpenShows) {
    const std::wstring master = New(L"Controller", L"EtherCAT Master Device/Offline EtherCAT Master");
    // Devices are chosen by vendor id, product code and revision.
    const std::wstring coupler = New(master, L"0xC4E1A7:0xC10:0x10000");
    const std::wstring inputs = New(coupler, L"0xC4E1A7:0xD04:0x1");
    const std::wstring outputs = New(coupler, L"0xC4E1A7:0xA42:0x2");
    const std::wstring modular = New(master, L"0xA7C3E5:0x2000:0x10000");
    const std::wstring firstModule = New(modular, L"EtherCAT Module/I\\/O slot/TS-DI8 Eight Digital Inputs");
    const std::wstring secondModule = New(modular, L"EtherCAT Module/I\\/O slot/TS-DO4 Four Digital Outputs");
    EXPECT_EQ(L"Controller/EtherCAT Master", master);
    for (const std::wstring* made : {&coupler, &modular}) {
        EXPECT_EQ(master + L"/", made->substr(0, master.size() + 1));
    }
    for (const std::wstring* made : {&inputs, &outputs}) {
        EXPECT_EQ(coupler + L"/", made->substr(0, coupler.size() + 1));
    }
    for (const std::wstring* made : {&firstModule, &secondModule}) {
        EXPECT_EQ(modular + L"/", made->substr(0, modular.size() + 1));
    }

    const auto tree = RunOvhost(L"open \"" + project_ + L"\" --tree" + Module());
    ASSERT_EQ(0u, tree.exitCode) << tree.err;
    std::string lines;
    for (size_t start = 0; start < tree.out.size();) {
        const size_t end = tree.out.find('\n', start);
        const std::string line = tree.out.substr(start, end - start);
        // The items of the configuration, without the I/O variables of their process data.
        if (line.find("(I/O variable)") == std::string::npos) {
            lines += line.substr(0, line.find("  {")) + '\n';
        }
        start = end == std::string::npos ? tree.out.size() : end + 1;
    }
    EXPECT_EQ("Controller  (real-time target)\n"
              "  EtherCAT Master  (ECATMaster)\n"
              "    Device  (ECATEnetSlave)\n"
              "      Device2  (ECATEbusSlave)\n"
              "      Device3  (ECATEbusSlave)\n"
              "    Device4  (ECATEnetSlave)\n"
              "      Mod1  (ECATModule)\n"
              "      Mod2  (ECATModule)\n",
              lines)
        << tree.out;
    // Every item of the configuration is bound to its logic item again after the load, and so is
    // every I/O variable of a slave's or a module's process data.
    for (size_t line = tree.out.find("(I/O variable)"); line != std::string::npos;
         line = tree.out.find("(I/O variable)", line + 1)) {
        EXPECT_NE(std::string::npos, tree.out.substr(line, tree.out.find('\n', line) - line).find("linked"))
            << tree.out;
    }
    EXPECT_NE(std::string::npos, tree.out.find("(I/O variable)")) << tree.out;
    for (const char* item :
         {"EtherCAT Master  (ECATMaster)", "Device2  (ECATEbusSlave)", "Mod2  (ECATModule)"}) {
        const size_t line = tree.out.find(item);
        ASSERT_NE(std::string::npos, line) << item;
        EXPECT_NE(std::string::npos,
                  tree.out.substr(line, tree.out.find('\n', line) - line).find("bound, valid, linked"))
            << item;
    }
}

// The rows a user chooses from: folders by their names, devices by their identity key with the
// catalog's name beside it.
TEST_F(OvhostNewProjectTest, TheListShowsEachDeviceByItsKeyAndItsCatalogName) {
    const std::wstring master = New(L"Controller", L"EtherCAT Master Device/Offline EtherCAT Master");
    const auto run = RunOvhost(L"new \"" + project_ + L"\" \"" + master + L"\" --list" + Module());
    ASSERT_EQ(0u, run.exitCode) << run.err;
    EXPECT_NE(std::string::npos,
              run.out.find("\nEtherCAT Slave Device/Velmark Feldtechnik/Velmark Couplers  [folder]\n"
                           "0xC4E1A7:0xC10:0x10000  VF-C10 EtherCAT Coupler (VF-C10-10000)\n"))
        << run.out;
}

} // namespace
