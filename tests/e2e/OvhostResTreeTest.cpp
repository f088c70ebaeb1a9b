// ovhost restree as a user runs it: the chassis' resource tree, and the failures of an item
// without one and of a command line that names no item.

#include "E2eSupport.h"
#include "OvhostRun.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using e2e::RunOvhost;

const wchar_t kChassis[] = L" \"Chassis Controller/EtherCAT Master/Chassis\"";

std::wstring ChassisModule() {
    std::wstring module = e2e::BusModule();
    return module.replace(module.find(L"bus-module"), 10, L"chassis-module");
}

std::wstring Project() {
    return L" \"" + e2e::DataFile(L"chassis.xml") + L"\"";
}

TEST(OvhostResTreeTest, PrintsTheChassisTreeNodeByNodeWithItsMembers) {
    const auto run = RunOvhost(L"restree" + Project() + kChassis + L" --module \"" + ChassisModule() + L"\"");
    ASSERT_EQ(0u, run.exitCode) << run.err;
    EXPECT_EQ("", run.err);
    // The root, its values, and the FPGA with its localized label and deferred clocks; the link
    // to the first slot shows the slot, whose link back to the root ends there.
    const std::string head =
        "(root) [ProviderResourceTreeRoot]\n"
        "  DisplayName = \"Expansion Chassis\"\n"
        "  Model = \"7322\"\n"
        "  FPGA [FPGA]\n"
        "    DisplayName = \"Chassis FPGA\"\n"
        "    Label = \"FPGA Target\"\n"
        "    Clocks [ClockList]\n"
        "      Base [Clock]\n"
        "        Frequency = \"40 MHz\"\n"
        "      Derived [Clock]\n"
        "        Frequency = \"80 MHz\"\n"
        "        Base [Clock]\n"
        "          Frequency = \"40 MHz\"\n"
        "    Mod1 [Module]\n"
        "      DisplayName = \"Slot 1\"\n"
        "      Slot = \"1\"\n"
        "      Channels [ChannelList]\n"
        "        ch0 [Channel]\n"
        "          Direction = \"input\"\n"
        "          DisplayName = \"Channel 0\"\n";
    EXPECT_EQ(0u, run.out.find(head)) << run.out;
    EXPECT_NE(std::string::npos, run.out.find("      (root) [ProviderResourceTreeRoot] (repeated)\n  Modules [Modules]\n"));
    EXPECT_NE(std::string::npos, run.out.find("    Mod4 [Module]\n      DisplayName = \"Slot 4\"\n      Slot = \"4\"\n"));
    // The prototype keeps its macro: only the copies made from it name their slot.
    EXPECT_NE(std::string::npos, run.out.find("    Slot [Slot]\n      DisplayName = \"Slot #{slot}\"\n"));
}

TEST(OvhostResTreeTest, AnItemWithoutATreeOrAMissingItemFailsWithOneLine) {
    const struct {
        std::wstring arguments;
        unsigned long exitCode;
        std::string error;
    } cases[] = {
        {Project() + L" \"Chassis Controller/EtherCAT Master\"", 1,
         "ovhost: Chassis Controller/EtherCAT Master: no resource tree: 0x80004002"},
        {Project() + L" Nowhere", 1, "ovhost: no item \"Nowhere\" in the project\n"},
        {Project(), 2, "ovhost: restree takes PROJECT and ITEM"},
    };
    for (const auto& row : cases) {
        const auto run = RunOvhost(L"restree" + row.arguments + L" --module \"" + ChassisModule() + L"\"");
        EXPECT_EQ(row.exitCode, run.exitCode) << run.err;
        EXPECT_EQ("", run.out);
        EXPECT_EQ(0u, run.err.find(row.error)) << run.err;
        ASSERT_FALSE(run.err.empty());
        EXPECT_EQ(run.err.size() - 1, run.err.find('\n')) << "one line";
    }
}

} // namespace
