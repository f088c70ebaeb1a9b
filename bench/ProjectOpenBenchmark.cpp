// Opens generated projects of N and then 8N modular slaves under one master through the loaded
// module, as the host opens them (HostSession: module loaded, project read, the provider's load
// run), and compares the time per slave at both sizes. Every slave is a modular coupler of the
// end-to-end bus's device profiles with an input module and an output module in its first two
// slots, so the load links a slave, its PDO choice and two modules each. The module copy of
// bin/bus-module reads those profiles beside it. Prints the figures; exits 1 when a project
// does not open or its tree is short of an item, 2 on any other failure.
//
// Usage: open_bench [N [rounds]]  (N at least 32; defaults 128, 3)

#include "ScratchFolder.h"
#include "Stopwatch.h"

#include "HostProject.h"
#include "HostProjectItem.h"
#include "HostSession.h"

#include <objbase.h>
#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <stdexcept>
#include <string>

namespace {

constexpr std::uint32_t kMinSlaves = 32;
constexpr std::uint32_t kGrowth = 8;
constexpr double kBar = 1.3;
constexpr std::size_t kItemsPerSlave = 3; // the slave and its two modules

struct ComApartment {
    ComApartment() {
        if (FAILED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))) {
            throw std::runtime_error("COM could not be initialised");
        }
    }
    ComApartment(const ComApartment&) = delete;
    ComApartment& operator=(const ComApartment&) = delete;
    ~ComApartment() { CoUninitialize(); }
};

std::string Narrow(const std::wstring& text) {
    return std::string(text.begin(), text.end());
}

// Item ids that differ by a counter, so every generated item is its own.
std::string ItemId(std::uint32_t serial) {
    char text[48];
    std::snprintf(text, sizeof(text), "{B3E7C1A0-5D2F-4E8B-9A61-%012lX}", static_cast<unsigned long>(serial));
    return text;
}

std::string Property(const char* key, const char* type, const std::string& value) {
    return std::string("<property key=\"") + key + "\" type=\"" + type + "\" value=\"" + value + "\"/>";
}

struct ModuleKind {
    const char* name;
    const char* typeName;
    std::uint32_t productCode;
};

constexpr ModuleKind kModules[] = {{"Inputs", "TS-DI8", 0x801}, {"Outputs", "TS-DO4", 0x402}};
constexpr std::uint32_t kTarvikVendor = 10994661;

std::string ModuleItem(const ModuleKind& kind, std::uint32_t slot, std::uint32_t& serial) {
    std::string item = "<item type=\"{148C421A-8A71-4535-ABAF-9149CA719D05}\" name=\"" + std::string(kind.name) +
                       "\" id=\"" + ItemId(serial++) + "\">";
    item += Property("ECAT.Module.Address", "uint32", std::to_string(slot));
    item += Property("ECAT.Module.ProductCode", "uint32", std::to_string(kind.productCode));
    item += Property("ECAT.Module.RevisionNo", "uint32", "0");
    item += Property("ECAT.Module.SerialNo", "uint32", "0");
    item += Property("ECAT.Module.Type", "uint32", "0");
    item += Property("ECAT.Module.TypeName", "text", kind.typeName);
    item += Property("ECAT.Module.VendorID", "uint32", std::to_string(kTarvikVendor));
    item += Property("ECAT.Name", "text", kind.name);
    return item + "</item>";
}

// A target with one master holding the slaves at positions 0 to slaves - 1.
std::string ProjectText(std::uint32_t slaves) {
    std::uint32_t serial = 1;
    std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<project version=\"1\">";
    text += "<item type=\"{65C03125-DF71-4D3D-B4EF-78B43D8C9BA4}\" name=\"Bus Controller\" id=\"" + ItemId(serial++) +
            "\">" + Property("alias.value", "text", "127.0.0.3");
    text += "<item type=\"{930930C7-8CCC-4DD5-B8BF-A75A93EFD48E}\" name=\"EtherCAT Master\" id=\"" +
            ItemId(serial++) + "\">" + Property("ECAT.Adapter.Index", "uint32", "0") +
            Property("ECAT.Name", "text", "EtherCAT Master");
    for (std::uint32_t position = 0; position < slaves; ++position) {
        const std::string name = "Coupler " + std::to_string(position + 1);
        text += "<item type=\"{597AA874-DB67-4CBB-919A-B0F023951241}\" name=\"" + name + "\" id=\"" +
                ItemId(serial++) + "\">";
        text += Property("ECAT.Name", "text", name);
        text += Property("ECAT.Slave.PositionAddress", "uint32", std::to_string(position));
        text += Property("ECAT.Slave.ProductCode", "uint32", "8192");
        text += Property("ECAT.Slave.RevisionNo", "uint32", "65536");
        text += Property("ECAT.Slave.SerialNo", "uint32", "0");
        text += Property("ECAT.Slave.Type", "text", "TS-M20");
        text += Property("ECAT.Slave.VendorID", "uint32", std::to_string(kTarvikVendor));
        for (std::uint32_t slot = 1; slot <= std::size(kModules); ++slot) {
            text += ModuleItem(kModules[slot - 1], slot, serial);
        }
        text += "</item>";
    }
    return text + "</item></item></project>\n";
}

std::size_t CountBelow(const HostProjectItem& item) {
    std::size_t count = 0;
    for (const auto& child : item.Children()) {
        count += 1 + CountBelow(*child);
    }
    return count;
}

// The module copy beside the end-to-end bus's device profiles, next to this program.
std::wstring BusModule() {
    wchar_t exe[MAX_PATH] = {};
    const DWORD length = ::GetModuleFileNameW(nullptr, exe, MAX_PATH);
    std::wstring folder(exe, length);
    folder.erase(folder.find_last_of(L"\\/") + 1);
    return folder + L"bus-module\\paxumecat.zrx";
}

// Milliseconds from the project's open to the end of the provider's load.
double OpenOnce(const std::wstring& module, const std::wstring& project, std::uint32_t slaves) {
    HostSession session;
    std::wstring error;
    if (FAILED(session.LoadModule(module, error))) {
        throw std::runtime_error(Narrow(error));
    }
    const bench::Stopwatch open;
    if (FAILED(session.OpenProject(project, error))) {
        throw std::logic_error(Narrow(error));
    }
    const double elapsed = open.elapsedMs();
    // The target, the master and every slave with its modules.
    const std::size_t expected = 2 + kItemsPerSlave * slaves;
    if (CountBelow(*session.Project()->Root()) != expected) {
        throw std::logic_error("the opened project is short of items");
    }
    return elapsed;
}

double Best(const std::wstring& module, const std::wstring& project, std::uint32_t slaves, int rounds) {
    double best = 0;
    for (int index = 0; index < rounds; ++index) {
        const double elapsed = OpenOnce(module, project, slaves);
        std::printf("  %5u slaves, round %d: open %9.1f ms, %.0f us per slave\n", slaves, index + 1, elapsed,
                    1000.0 * elapsed / slaves);
        best = index == 0 ? elapsed : std::min(best, elapsed);
    }
    return best;
}

std::uint32_t Argument(int argc, char** argv, int index, std::uint32_t fallback) {
    return argc > index ? static_cast<std::uint32_t>(std::strtoul(argv[index], nullptr, 10)) : fallback;
}

int Run(int argc, char** argv) {
    const std::uint32_t small = std::max(kMinSlaves, Argument(argc, argv, 1, 128));
    const int rounds = static_cast<int>(std::max(1u, Argument(argc, argv, 2, 3)));
    const std::uint32_t large = kGrowth * small;
    if (large > 0xFFFF) {
        throw std::runtime_error("more slaves under one master than there are position addresses");
    }

    const ComApartment apartment;
    bench::ScratchFolder folder(L"open_bench");
    const std::wstring smallProject = folder.write(L"small.xml", ProjectText(small));
    const std::wstring largeProject = folder.write(L"large.xml", ProjectText(large));
    const std::wstring module = BusModule();
    std::printf("open_bench: one master; %u and %u slaves, each with %zu modules; best of %d rounds\n", small, large,
                std::size(kModules), rounds);
    // Indexes the profiles and warms the allocator, so neither lands in the first size's figure.
    OpenOnce(module, smallProject, small);

    const double perSlaveSmall = 1000.0 * Best(module, smallProject, small, rounds) / small;
    const double perSlaveLarge = 1000.0 * Best(module, largeProject, large, rounds) / large;
    const double ratio = perSlaveLarge / perSlaveSmall;
    std::printf("  %5u slaves: %.0f us per slave\n", small, perSlaveSmall);
    std::printf("  %5u slaves: %.0f us per slave\n", large, perSlaveLarge);
    std::printf("open_bench: time per slave at %u / at %u = %.2f; bar %.1f: %s\n", large, small, ratio, kBar,
                ratio <= kBar ? "met" : "missed");
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    try {
        return Run(argc, argv);
    } catch (const std::logic_error& refused) {
        std::printf("open_bench: %s\n", refused.what());
        return 1;
    } catch (const std::exception& failure) {
        std::printf("open_bench: %s\n", failure.what());
    } catch (...) {
        std::printf("open_bench: failed\n");
    }
    return 2;
}
