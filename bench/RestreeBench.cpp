// Loads a generated chassis description through an installed include-path resolver several
// times and sets the time against expat's bare parse of the same files. Prints the figures;
// exits 1 when a load does not give the expected tree, 2 on any other failure.

#include "BareParse.h"
#include "ChassisDescription.h"
#include "FolderResolver.h"
#include "Statistics.h"
#include "Stopwatch.h"
#include "qx/kfe/NumberConversion.h"
#include "source/c/ovhw/ResTreeNode.h"

#include <cstdio>
#include <exception>
#include <string>
#include <vector>

namespace {

// Eight modules of 32 channels put the last module at slot7 and its last channel at AI31, the two
// names the check in LoadedAsDescribed looks for.
constexpr unsigned kModules = 8;
constexpr unsigned kChannels = 32;
// Runs at the start of each timing loop whose figures are dropped; their results are still
// checked.
constexpr int kWarmUpRuns = 2;
constexpr int kLoadRuns = 15;
constexpr int kBareRuns = 60;

// The last channel of the last module, with what its prototypes and macros gave it.
bool LoadedAsDescribed(ovhw::ResTreeNode& root) {
    using ovhw::Text;
    // The tree reports parse errors through this string, so its mere presence fails the load,
    // whatever text it holds.
    if (root.getString(Text(L"XMLParseErrors")) != nullptr) {
        return false;
    }
    // Indexes start at 0, so the last module is slot7 and the last channel AI31. Reaching the last
    // of both shows that the load got through the whole description.
    const Text slot = Text(L"slot") + qx::kfe::UInt32ToString(kModules - 1);
    const Text channel = Text(L"AI") + qx::kfe::UInt32ToString(kChannels - 1);
    ovhw::ResTreeNode* module = root.findNode(Text(L"/Modules/") + slot, nullptr);
    // The module lookup may answer null, so the channel is searched only below a module that was
    // found; either miss ends in the null test that follows.
    ovhw::ResTreeNode* last = module != nullptr ? module->findNode(Text(L"Channels/") + channel, nullptr) : nullptr;
    if (last == nullptr) {
        return false;
    }
    const Text* offset = last->getString(Text(L"Offset"));
    const Text* vendor = module->getString(Text(L"Vendor"));
    // The offset must read "31", the channel's own index. The two clock lookups are compared by
    // node address, so the channel's "clock" has to lead to the very node that is the module's
    // "Clock", not to one with equal content.
    return offset != nullptr && *offset == qx::kfe::UInt32ToString(kChannels - 1) && vendor != nullptr &&
           last->findNode(Text(L"clock"), nullptr) == module->findNode(Text(L"Clock"), nullptr);
}

// Milliseconds for one load into a fresh tree; the tree's destruction is not counted.
double TimedLoad(const ovhw::AnsiText& file, bench::FolderResolver& resolver, bool& asDescribed) {
    // The tree is built before the watch starts, so neither its construction nor the installing of
    // the resolver counts as load time.
    ovhw::ResTreeNode root(ovhw::Text(), ovhw::Text(L"ProviderResourceTreeRoot"), false);
    root.installIncludePathResolver(&resolver);
    const bench::Stopwatch watch;
    const HRESULT hr = root.loadFromFile(file, false, nullptr);
    // Read before the check below, whose lookups would otherwise be added to the load time.
    const double ms = watch.elapsedMs();
    // Only S_OK will do; another success code counts as a failed load, and the tree is then not
    // examined.
    asDescribed = hr == S_OK && LoadedAsDescribed(root);
    return ms;
}

// Times the loads first and the bare parses second, then prints medians, minima and ratios.
// Answers the process's exit code; the figures are printed only if every run went well.
int Run() {
    const bench::ChassisDescription description(kModules, kChannels);
    bench::FolderResolver resolver{ovhw::Text(description.folder().c_str())};
    const ovhw::AnsiText mainFile{ovhw::Text(description.mainFile().c_str())};

    std::vector<double> loads;
    // Makes 2 + 15 = 17 loads, of which the last 15 are kept. The resolver is shared by all of
    // them, while each load gets a new tree.
    for (int run = 0; run < kWarmUpRuns + kLoadRuns; ++run) {
        bool asDescribed = false;
        const double ms = TimedLoad(mainFile, resolver, asDescribed);
        if (!asDescribed) {
            std::printf("restree_bench: the load did not give the described tree\n");
            return 1;
        }
        if (run >= kWarmUpRuns) {
            loads.push_back(ms);
        }
    }

    // The files are read once, ahead of the loop, so that the in-memory figure holds no file
    // access.
    std::vector<std::string> documents;
    for (const std::wstring& file : description.files()) {
        documents.push_back(bench::ReadFileBytes(file));
    }
    std::vector<double> bares;
    std::vector<double> bareFiles;
    // Each of the 62 rounds times both kinds of bare parse, so both meet much the same load on the
    // machine; 60 rounds are kept.
    for (int run = 0; run < kWarmUpRuns + kBareRuns; ++run) {
        const bench::Stopwatch inMemory;
        const bool parsed = bench::ParseBare(documents);
        // Taken before the second watch starts, which keeps the two measurements apart.
        const double inMemoryMs = inMemory.elapsedMs();
        const bench::Stopwatch fromFiles;
        // A failed in-memory parse skips the parse from files, as the run ends with 2 either way.
        if (!parsed || !bench::ParseBareFiles(description.files())) {
            std::printf("restree_bench: expat refused a generated file\n");
            return 2;
        }
        if (run >= kWarmUpRuns) {
            bares.push_back(inMemoryMs);
            bareFiles.push_back(fromFiles.elapsedMs());
        }
    }

    // For 15 loads the median is the eighth smallest time; for 60 bare runs it is the mean of the
    // 30th and 31st.
    const double load = bench::Median(loads);
    const double bare = bench::Median(bares);
    const double bareFile = bench::Median(bareFiles);
    std::printf("restree_bench: chassis of %u modules x %u channels, %zu files, %zu bytes\n", kModules,
                kChannels, description.files().size(), description.totalBytes());
    std::printf("  load through the resolver:         median %8.3f ms, min %8.3f ms (%d runs)\n", load,
                bench::Min(loads), kLoadRuns);
    std::printf("  expat bare parse, bytes in memory: median %8.3f ms, min %8.3f ms (%d runs)\n", bare,
                bench::Min(bares), kBareRuns);
    std::printf("  expat bare parse, read from files: median %8.3f ms, min %8.3f ms (%d runs)\n", bareFile,
                bench::Min(bareFiles), kBareRuns);
    // Minima are the steadier figures on a machine that runs other work meanwhile.
    std::printf("  ratio, load / bare parse in memory:  %.1fx (medians), %.1fx (minima)\n", load / bare,
                bench::Min(loads) / bench::Min(bares));
    std::printf("  ratio, load / bare parse from files: %.1fx (medians), %.1fx (minima)\n", load / bareFile,
                bench::Min(loads) / bench::Min(bareFiles));
    return 0;
}

} // namespace

// Whatever Run throws is reported here and falls through to the final return of 2, so exit code 1
// keeps its one meaning, a wrong tree.
int main() {
    try {
        return Run();
    } catch (const std::exception& failure) {
        std::printf("restree_bench: %s\n", failure.what());
    } catch (...) {
        std::printf("restree_bench: failed\n");
    }
    return 2;
}
