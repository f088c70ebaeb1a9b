// Deploys a generated project of N and then 8N modular slaves (two modules each) through the
// loaded module and the stand-in host, as ovhost deploy does: the checks, one package entry per
// master, slave and module, and the package folder written. Prints the time per slave at both
// sizes against the bar (the ratio at most 1.3), and the time of writing the same bytes to the
// same files with plain buffered writes. Exits 1 when a deployment fails, 2 on any other
// failure.
//
// The module, the deployment framework and the profiles are those the build lays out beside
// the benchmark (paxumecat.zrx, deploy-shared); the installer's shared-folder value names that
// folder while the benchmark runs and is put back afterwards.
//
// Usage: deploy_bench [N [rounds]]  (defaults 16, 3)

#include "ScratchFolder.h"
#include "Statistics.h"
#include "Stopwatch.h"

#include "HostDeployment.h"
#include "HostDeploymentFramework.h"
#include "HostProject.h"
#include "HostSession.h"

#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// Builds a project text in memory, opens it in a host session, times building and writing its
// deployment, then times plain writes of the same bytes as a yardstick. wmain first puts the
// registry value and the environment variable in place, then loads the framework, and only then
// calls Measure, which loads the module, once for each size. Both sizes share one framework and
// one scratch folder, while each has its own session. The smaller size gives the base cost per
// slave, and the larger shows whether that cost grows with the project.
constexpr unsigned kGrowth = 8;
constexpr double kBar = 1.3;
const wchar_t kInstallerKey[] = L"Software\\Quorvex\\Common\\Installer";

std::wstring ExeFolder() {
    wchar_t exe[MAX_PATH] = {};
    const DWORD length = GetModuleFileNameW(nullptr, exe, MAX_PATH);
    std::wstring folder(exe, length);
    return folder.substr(0, folder.find_last_of(L"\\/") + 1);
}

// The installer's shared-folder value names the folder until destruction, then what it named
// before (or nothing).
class SharedFolderValue {
public:
    explicit SharedFolderValue(const std::wstring& folder) {
        wchar_t old[MAX_PATH] = {};
        // RegGetValueW takes and returns the size in bytes, hence sizeof of the whole array and
        // not its count of characters.
        DWORD size = sizeof(old);
        // Only a string value counts as present; otherwise had_ stays false and the destructor
        // deletes the value instead of writing one back.
        had_ = RegGetValueW(HKEY_LOCAL_MACHINE, kInstallerKey, L"QXSHAREDDIR", RRF_RT_REG_SZ, nullptr, old, &size) ==
               ERROR_SUCCESS;
        old_ = old;
        // The old value has to be read before this call, which overwrites it.
        Set(folder);
    }
    ~SharedFolderValue() {
        if (had_) {
            Set(old_);
        } else {
            RegDeleteKeyValueW(HKEY_LOCAL_MACHINE, kInstallerKey, L"QXSHAREDDIR");
        }
    }
    // A copy would restore the value a second time, and possibly too early, so copying is ruled
    // out.
    SharedFolderValue(const SharedFolderValue&) = delete;
    SharedFolderValue& operator=(const SharedFolderValue&) = delete;

private:
    // Writing under HKEY_LOCAL_MACHINE normally needs an elevated process; a refused write throws,
    // which ends the run with exit code 2.
    static void Set(const std::wstring& folder) {
        if (RegSetKeyValueW(HKEY_LOCAL_MACHINE, kInstallerKey, L"QXSHAREDDIR", REG_SZ, folder.c_str(),
                            static_cast<DWORD>((folder.size() + 1) * sizeof(wchar_t))) != ERROR_SUCCESS) {
            throw std::runtime_error("cannot set the installer's shared folder");
        }
    }
    bool had_ = false;
    std::wstring old_;
};

// Index is the slave number and part the slot, both in hexadecimal: (3, 2) gives
// {00000003-0000-4000-8000-000000000002}. Index 0 is kept for the target (part 0) and the master
// (part 1), so slaves, counted from 1, never share an id with them.
std::string GuidText(unsigned index, unsigned part) {
    char text[48];
    std::snprintf(text, sizeof text, "{%08X-0000-4000-8000-%012X}", index, part);
    return text;
}

// The value goes in unescaped, so callers must pass text without quotes or markup characters.
std::string Property(const char* key, const char* type, const std::string& value) {
    return "<property key=\"" + std::string(key) + "\" type=\"" + type + "\" value=\"" + value + "\"/>\n";
}

// A line of slaves modular couplers, each with an input module in slots 1 and 2.
std::string ProjectText(unsigned slaves) {
    // The target and master elements are left open here, so that the slaves nest inside the
    // master; the return statement closes both.
    std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<project version=\"1\">\n"
                       "<item type=\"{65C03125-DF71-4D3D-B4EF-78B43D8C9BA4}\" name=\"Line Controller\" id=\"" +
                       GuidText(0, 0) + "\">\n" + Property("alias.value", "text", "127.0.0.6") +
                       "<item type=\"{930930C7-8CCC-4DD5-B8BF-A75A93EFD48E}\" name=\"Line Master\" id=\"" +
                       GuidText(0, 1) + "\">\n" + Property("ECAT.Adapter.Index", "uint32", "1") +
                       Property("ECAT.Name", "text", "Line Master");
    // Names and ids count from 1 while position addresses count from 0, so "Coupler 1" sits at
    // position 0.
    for (unsigned slave = 1; slave <= slaves; ++slave) {
        const std::string name = "Coupler " + std::to_string(slave);
        text += "<item type=\"{597AA874-DB67-4CBB-919A-B0F023951241}\" name=\"" + name + "\" id=\"" +
                GuidText(slave, 0) + "\">\n" + Property("ECAT.Name", "text", name) +
                Property("ECAT.Slave.PositionAddress", "uint32", std::to_string(slave - 1)) +
                Property("ECAT.Slave.ProductCode", "uint32", "8192") +
                Property("ECAT.Slave.RevisionNo", "uint32", "65536") + Property("ECAT.Slave.SerialNo", "uint32", "0") +
                Property("ECAT.Slave.Type", "text", "TS-M20") + Property("ECAT.Slave.VendorID", "uint32", "10994661");
        // The slot number serves as module address, name suffix and last part of the id, which
        // keeps the two modules of a slave apart.
        for (unsigned slot = 1; slot <= 2; ++slot) {
            const std::string module = "Inputs " + std::to_string(slot);
            text += "<item type=\"{148C421A-8A71-4535-ABAF-9149CA719D05}\" name=\"" + module + "\" id=\"" +
                    GuidText(slave, slot) + "\">\n" + Property("ECAT.Module.Address", "uint32", std::to_string(slot)) +
                    Property("ECAT.Module.ProductCode", "uint32", "2049") +
                    Property("ECAT.Module.RevisionNo", "uint32", "0") + Property("ECAT.Module.SerialNo", "uint32", "0") +
                    Property("ECAT.Module.Type", "uint32", "0") + Property("ECAT.Module.TypeName", "text", "TS-DI8") +
                    Property("ECAT.Module.VendorID", "uint32", "10994661") + Property("ECAT.Name", "text", module) +
                    "</item>\n";
        }
        text += "</item>\n";
    }
    return text + "</item>\n</item>\n</project>\n";
}

// Converts character by character without a code page, so the result is exact for ASCII text only.
std::string Narrow(const std::wstring& text) {
    return std::string(text.begin(), text.end());
}

struct Figures {
    double deployMs = 0;
    double plainMs = 0;
    unsigned files = 0;
};

// Removes the files of a folder the deployment wrote, and the folder.
void RemoveFolder(const std::wstring& folder) {
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW((folder + L"\\*").c_str(), &found);
    // A folder that does not exist gives no search handle; the loop is then skipped and
    // RemoveDirectoryW merely fails, with its result ignored.
    if (search != INVALID_HANDLE_VALUE) {
        do {
            // Skips "." and ".." along with real subfolders. RemoveDirectoryW removes only an
            // empty folder, so one with a subfolder would stay.
            if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
                DeleteFileW((folder + L"\\" + found.cFileName).c_str());
            }
        } while (FindNextFileW(search, &found));
        // Closed before the folder is removed, because an open search handle can keep the
        // directory in place.
        FindClose(search);
    }
    RemoveDirectoryW(folder.c_str());
}

// The best of the rounds: the deployment of the project, and the same bytes written plainly.
Figures Measure(unsigned slaves, unsigned rounds, bench::ScratchFolder& scratch, const HostDeploymentFramework& framework) {
    const std::wstring project = scratch.write(L"line" + std::to_wstring(slaves) + L".xml", ProjectText(slaves));
    // Module load and project open happen once, outside the stopwatches, so the figures hold
    // deployment work alone.
    HostSession session;
    std::wstring error;
    if (FAILED(session.LoadModule(ExeFolder() + L"paxumecat.zrx", error)) ||
        FAILED(session.OpenProject(project, error))) {
        throw std::runtime_error(Narrow(error));
    }
    // Relies on the shape ProjectText produces: the controller is the first item under the root.
    HostProjectItem* const target = session.Project()->Root()->Children().front().Get();
    std::vector<double> deploys;
    std::vector<double> plains;
    Figures figures;
    for (unsigned round = 0; round < rounds; ++round) {
        const std::wstring out = scratch.path() + L"\\out" + std::to_wstring(slaves);
        const std::wstring plain = scratch.path() + L"\\plain" + std::to_wstring(slaves);
        HostDeployment deployment(*session.Project(), *session.Provider(), framework);
        HostComPtr<DeploymentAssembly> assembly;
        std::vector<HostDeployFinding> conflicts;
        // Started after the deployment object is constructed, so its construction is not counted.
        const bench::Stopwatch deployWatch;
        const HRESULT built = deployment.Build(*target, assembly, conflicts, error);
        BSTR reason = nullptr;
        // Anything but S_OK, other success codes included, counts as a failed build, and the
        // assembly is then not touched.
        const HRESULT written = built == S_OK ? assembly->WriteToFolder(out.c_str(), &reason) : E_FAIL;
        // Read before the clean-up and the error check, so neither adds to the time.
        deploys.push_back(deployWatch.elapsedMs());
        SysFreeString(reason);
        if (built != S_OK || FAILED(written)) {
            std::fprintf(stderr, "deploy_bench: the deployment of %u slaves fails: %s (%zu conflicts)\n", slaves,
                         Narrow(error).c_str(), conflicts.size());
            std::exit(1);
        }
        ULONG count = 0;
        assembly->GetEntryCount(&count);
        std::vector<std::pair<std::wstring, std::string>> files;
        for (ULONG i = 0; i < count; ++i) {
            HostComPtr<DeploymentPackageEntry> entry;
            assembly->GetEntry(i, entry.Receive());
            BSTR name = nullptr;
            BYTE* bytes = nullptr;
            ULONG size = 0;
            entry->GetFileName(&name);
            entry->GetBytes(&bytes, &size);
            // Copies name and bytes, so both buffers can be freed at once and the plain writes
            // below start from memory.
            files.emplace_back(std::wstring(name, SysStringLen(name)), std::string(reinterpret_cast<char*>(bytes), size));
            SysFreeString(name);
            CoTaskMemFree(bytes);
        }
        // Created before the stopwatch starts, so the plain figure covers file writes only.
        CreateDirectoryW(plain.c_str(), nullptr);
        const bench::Stopwatch plainWatch;
        for (const auto& [name, bytes] : files) {
            // The stream closes at the end of each pass, so opening, flushing and closing every
            // file fall within the measured time.
            std::ofstream file(Narrow(plain + L"\\" + name), std::ios::binary);
            file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        }
        plains.push_back(plainWatch.elapsedMs());
        figures.files = count;
        // Both folders go after each round, so that the next one creates its files anew and does
        // not overwrite old ones.
        RemoveFolder(out);
        RemoveFolder(plain);
    }
    // The two minima are taken separately, so they may come from different rounds.
    figures.deployMs = bench::Min(deploys);
    figures.plainMs = bench::Min(plains);
    return figures;
}

} // namespace

int wmain(int argc, wchar_t** argv) {
    try {
        // Text that is not a number parses as 0 and so ends in the usage message below.
        const unsigned slaves = argc > 1 ? static_cast<unsigned>(std::wcstoul(argv[1], nullptr, 10)) : 16;
        const unsigned rounds = argc > 2 ? static_cast<unsigned>(std::wcstoul(argv[2], nullptr, 10)) : 3;
        if (slaves == 0 || rounds == 0) {
            std::fprintf(stderr, "usage: deploy_bench [N [rounds]]\n");
            return 2;
        }
        CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
        SetEnvironmentVariableW(L"QXECATRPC_CONTROLLER_DIR", PAXUM_BENCH_CONTROLLER_DIR);
        // Declared before the framework and the scratch folder, so it is destroyed after them and
        // the registry value is put back last.
        const SharedFolderValue shared(ExeFolder() + L"deploy-shared");
        HostDeploymentFramework framework;
        std::wstring error;
        if (FAILED(framework.Load(DeploymentFrameworkPath(ExeFolder() + L"deploy-shared"), error))) {
            throw std::runtime_error(Narrow(error));
        }
        bench::ScratchFolder scratch(L"deploy_bench");
        const Figures small = Measure(slaves, rounds, scratch, framework);
        const Figures large = Measure(slaves * kGrowth, rounds, scratch, framework);
        const double perSmall = small.deployMs / slaves;
        const double perLarge = large.deployMs / (slaves * kGrowth);
        std::printf("deploy of %u slaves (%u files): %.2f ms, %.3f ms per slave; plain writes %.2f ms (x%.1f)\n", slaves,
                    small.files, small.deployMs, perSmall, small.plainMs, small.deployMs / small.plainMs);
        std::printf("deploy of %u slaves (%u files): %.2f ms, %.3f ms per slave; plain writes %.2f ms (x%.1f)\n",
                    slaves * kGrowth, large.files, large.deployMs, perLarge, large.plainMs,
                    large.deployMs / large.plainMs);
        // Linear cost gives 1. For example, 32 ms for 16 slaves is 2.0 ms each and 320 ms for 128
        // is 2.5 ms each, a ratio of 1.25 and within the bar; purely quadratic cost would give 8.
        const double ratio = perLarge / perSmall;
        // The verdict is only printed: a ratio above the bar still exits with 0.
        std::printf("time per slave at %uN against N: %.2f (bar %.1f): %s\n", kGrowth, ratio, kBar,
                    ratio <= kBar ? "within" : "above");
        return 0;
    } catch (const std::exception& failure) {
        // The locals of the try block are already destroyed here, so the registry value is
        // restored before the message appears.
        std::fprintf(stderr, "deploy_bench: %s\n", failure.what());
        return 2;
    }
}
