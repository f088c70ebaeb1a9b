// Indexes a large generated set of device description files through qxecatddm.dll's exported
// interface (a new manager, SetProfileFolders, the first look-up) and sets the time against
// expat's parse of the same bytes with empty handlers. Also times look-ups by identity and shows
// what the indexed catalog occupies. Prints the figures; exits 1 when the catalog does not hold
// what was generated, 2 on any other failure.

#include "DdmDescriptionSet.h"
#include "Statistics.h"
#include "Stopwatch.h"

#include <ddm/DeviceDescriptionManager.h>
#include <expat.h>

#include <windows.h>

#include <cstdio>
#include <cstring>
#include <exception>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

constexpr std::size_t kMinFiles = 200;
// Counted in decimal megabytes: 100,000,000 bytes would print as 100.0 MB in the opening line but
// as 95.4 MB in the catalog line, which divides by 1024 * 1024.
constexpr std::size_t kMinBytes = 100u * 1000 * 1000;
constexpr int kRounds = 7;
constexpr int kLookUps = 200000;
// Highest ratio of index time to bare parse time that counts as met. Missing it changes only the
// printed verdict, not the exit code.
constexpr double kBar = 1.5;

// Managers and profiles are given back through their own Release, not by delete; the template lets
// one deleter serve both pointer types. unique_ptr skips it for null.
struct ReleaseObject {
    template <typename T>
    void operator()(T* object) const noexcept {
        object->Release();
    }
};
using ManagerPtr = std::unique_ptr<ConfDDManager, ReleaseObject>;
using ProfilePtr = std::unique_ptr<DeviceProfile, ReleaseObject>;

struct FileCloser {
    void operator()(std::FILE* file) const noexcept { std::fclose(file); }
};

struct ParserFree {
    void operator()(XML_ParserStruct* parser) const noexcept { XML_ParserFree(parser); }
};

// Finds the size by seeking to the end, then reads everything in one call. A short read throws, so
// a partial file does not reach the timed parse.
std::string FileBytes(const std::wstring& path) {
    const std::unique_ptr<std::FILE, FileCloser> file(_wfopen(path.c_str(), L"rb"));
    if (!file || std::fseek(file.get(), 0, SEEK_END) != 0) {
        throw std::runtime_error("cannot read a generated file");
    }
    std::string bytes(static_cast<std::size_t>(std::ftell(file.get())), '\0');
    std::rewind(file.get());
    if (std::fread(bytes.data(), 1, bytes.size(), file.get()) != bytes.size()) {
        throw std::runtime_error("cannot read a generated file");
    }
    return bytes;
}

// Setting handlers, even empty ones, makes expat prepare names, attributes and text and call out
// for each event, so the baseline includes that work.
void XMLCALL IgnoreStart(void*, const XML_Char*, const XML_Char**) {}
void XMLCALL IgnoreEnd(void*, const XML_Char*) {}
void XMLCALL IgnoreText(void*, const XML_Char*, int) {}

// Milliseconds that expat alone takes for the files, each parsed from memory in one go by a
// parser of its own whose handlers do nothing; reading the files is not counted.
double BareParse(const std::vector<std::wstring>& files) {
    double ms = 0;
    for (const std::wstring& file : files) {
        const std::string bytes = FileBytes(file);
        // Started anew for each file once its bytes are in memory. Creating the parser is counted;
        // freeing it is not, as the sum is taken before the parser goes out of scope.
        const bench::Stopwatch watch;
        const std::unique_ptr<XML_ParserStruct, ParserFree> parser(XML_ParserCreate(nullptr));
        if (!parser) {
            throw std::bad_alloc();
        }
        XML_SetElementHandler(parser.get(), IgnoreStart, IgnoreEnd);
        XML_SetCharacterDataHandler(parser.get(), IgnoreText);
        if (XML_Parse(parser.get(), bytes.data(), static_cast<int>(bytes.size()), XML_TRUE) != XML_STATUS_OK) {
            throw std::runtime_error("expat refused a generated file");
        }
        ms += watch.elapsedMs();
    }
    return ms;
}

ManagerPtr NewManager() {
    ManagerPtr manager(qxECATCreateConfDDManager());
    if (!manager) {
        throw std::bad_alloc();
    }
    return manager;
}

SlaveInfo Identity(const bench::DeviceIdentity& device) {
    SlaveInfo identity{};
    identity.vendorId = device.vendorId;
    identity.productCode = device.productCode;
    identity.revisionNumber = device.revision;
    return identity;
}

// Committed private memory of the process, from its address space (the process counters are
// not kept by every Windows implementation).
double PrivateMegabytes() {
    uint64_t bytes = 0;
    MEMORY_BASIC_INFORMATION region{};
    // Walks the address space region by region from address 0. VirtualQuery returns 0 past the
    // last user address, which ends the loop.
    for (const char* at = nullptr; VirtualQuery(at, &region, sizeof region) == sizeof region;
         at = static_cast<const char*>(region.BaseAddress) + region.RegionSize) {
        if (region.State == MEM_COMMIT && region.Type == MEM_PRIVATE) {
            bytes += region.RegionSize;
        }
        // Stops if the next address would wrap round below the current one, which would otherwise
        // restart the walk.
        if (static_cast<const char*>(region.BaseAddress) + region.RegionSize < at) {
            break;
        }
    }
    return static_cast<double>(bytes) / (1024.0 * 1024.0);
}

// The devices that the catalog lists over all vendors and groups.
uint32_t ListedDevices(ConfDDManager& manager) {
    uint32_t vendorCount = 0;
    // Each list is fetched in two calls: the first, with no buffer, obtains the count that sizes
    // the vector for the second. A failed vendor query yields 0, which Run reports as a mismatch
    // with the generated devices.
    if (manager.GetVendors(0, nullptr, &vendorCount) != kDDOk) {
        return 0;
    }
    std::vector<DDVendorRecord> vendors(vendorCount);
    if (manager.GetVendors(vendorCount, vendors.data(), &vendorCount) != kDDOk) {
        return 0;
    }
    uint32_t devices = 0;
    for (const DDVendorRecord& vendor : vendors) {
        uint32_t groupCount = 0;
        manager.GetGroups(vendor.vendorId, 0, nullptr, &groupCount);
        std::vector<DDGroupRecord> groups(groupCount);
        manager.GetGroups(vendor.vendorId, groupCount, groups.data(), &groupCount);
        for (const DDGroupRecord& group : groups) {
            uint32_t count = 0;
            // Only the count is asked for. Each generated device names a single GroupType, so the
            // sum over groups can be compared with the number generated.
            if (manager.GetDevices(vendor.vendorId, &group, 0, 0, nullptr, &count) == kDDOk) {
                devices += count;
            }
        }
    }
    return devices;
}

// Microseconds per look-up by identity, hits over every generated device in turn.
double LookUpMicroseconds(ConfDDManager& manager, const std::vector<bench::DeviceIdentity>& devices) {
    const bench::Stopwatch watch;
    for (int i = 0; i < kLookUps; ++i) {
        DeviceProfile* profile = nullptr;
        // Cycles through the devices, so the list must not be empty. The profile is released
        // inside the timed loop, which makes its release part of the figure.
        if (manager.FindSlaveProfile(Identity(devices[i % devices.size()]), &profile) != kDDOk) {
            throw std::runtime_error("a generated device was not found");
        }
        profile->Release();
    }
    return 1000.0 * watch.elapsedMs() / kLookUps;
}

int Run() {
    std::printf("ddm_bench: generating description files...\n");
    const bench::DdmDescriptionSet set(kMinFiles, kMinBytes);
    const bench::DescriptionContent& content = set.content();
    std::printf("ddm_bench: %zu files, %.1f MB, %zu devices, %zu modules, %zu PDOs\n", set.files().size(),
                static_cast<double>(set.totalBytes()) / 1e6, content.devices.size(), content.modules,
                content.pdos);

    std::vector<double> bares;
    std::vector<double> indexes;
    for (int round = 0; round < kRounds; ++round) {
        bares.push_back(BareParse(set.files()));

        // Taken before the manager exists, so the growth printed below covers the manager as well
        // as its catalog.
        const double before = PrivateMegabytes();
        const bench::Stopwatch watch;
        const ManagerPtr manager = NewManager();
        if (manager->SetProfileFolders(set.folder().c_str(), nullptr) != kDDOk) {
            throw std::runtime_error("SetProfileFolders failed");
        }
        DeviceProfile* found = nullptr;
        // Making the manager, setting the folders and this look-up are timed as one. The device
        // asked for is the last one of the last file written, so finding it needs that file to
        // have been indexed.
        const int32_t result = manager->FindSlaveProfile(Identity(content.devices.back()), &found);
        indexes.push_back(watch.elapsedMs());
        // Owns the found profile until the end of the round. Being declared after manager, it is
        // released first.
        const ProfilePtr profile(found);
        if (result != kDDOk) {
            std::printf("ddm_bench: the first look-up answered 0x%08lX\n", static_cast<unsigned long>(result));
            return 1;
        }
        std::printf("  round %d: bare parse %8.1f ms, index %8.1f ms, ratio %.2f\n", round + 1, bares.back(),
                    indexes.back(), indexes.back() / bares.back());

        // These checks and the look-up timing run once, after the round's index time has been
        // taken, so they do not enter it.
        if (round == 0) {
            const double held = PrivateMegabytes() - before;
            const uint32_t listed = ListedDevices(*manager);
            if (listed != content.devices.size()) {
                std::printf("ddm_bench: the catalog lists %u devices of %zu\n", listed, content.devices.size());
                return 1;
            }
            SlaveInfo unknown = Identity(content.devices.front());
            // Generated revisions stay within 0x00100000 to 0x00100003, so vendor and product code
            // match a device while the revision cannot. The look-up must then answer kDDNotFound
            // and leave the pointer null.
            unknown.revisionNumber = 0xFFFFFFFF;
            DeviceProfile* none = nullptr;
            if (manager->FindSlaveProfile(unknown, &none) != kDDNotFound || none != nullptr) {
                std::printf("ddm_bench: a look-up of an unknown identity found a profile\n");
                return 1;
            }
            std::printf("  catalog: %u devices listed; private memory grew by %.1f MB while indexing %.1f MB\n",
                        listed, held, static_cast<double>(set.totalBytes()) / (1024.0 * 1024.0));
            std::printf("  look-up by identity (profile made and released): %.2f us\n",
                        LookUpMicroseconds(*manager, content.devices));
        }
        // The next round indexes afresh: without folders the catalog lets go of every file.
        manager->SetProfileFolders(nullptr, nullptr);
        DeviceProfile* none = nullptr;
        manager->FindSlaveProfile(Identity(content.devices.back()), &none);
    }

    // Compares the fastest run of each kind, which need not come from the same round: 420 ms
    // against 300 ms gives 1.40, within the bar.
    const double ratio = bench::Min(indexes) / bench::Min(bares);
    std::printf("  bare parse: median %.1f ms, min %.1f ms; index: median %.1f ms, min %.1f ms (%d rounds)\n",
                bench::Median(bares), bench::Min(bares), bench::Median(indexes), bench::Min(indexes),
                kRounds);
    // Minima are the steadier figures on a machine that runs other work meanwhile.
    std::printf("ddm_bench: ratio index / bare parse %.2f (minima), %.2f (medians); bar %.1f: %s\n", ratio,
                bench::Median(indexes) / bench::Median(bares), kBar, ratio <= kBar ? "met" : "NOT met");
    return 0;
}

} // namespace

// Run returns 0 or 1; an exception ends in exit code 2 after a message is printed.
int main() {
    try {
        return Run();
    } catch (const std::exception& failure) {
        std::printf("ddm_bench: %s\n", failure.what());
    } catch (...) {
        std::printf("ddm_bench: failed\n");
    }
    return 2;
}
