// Builds a target whose masters hold N and then 8N modular slaves from the model tests' device
// description fixtures (every slave named by default, with two modules, its PDO and SDO
// collections), writes the XML document and checksum text of every master, slave and module, and
// compares the time per slave at both sizes. The master count stays fixed, so the slaves under
// one master grow eightfold: sibling name checks and look-ups that scan all siblings show up as a
// ratio well above 1. Prints the figures; exits 1 when the model refuses an item or writes no
// document, 2 on any other failure.
//
// Usage: model_bench [N [masters [rounds]]]  (N at least 128; defaults 128, 2, 3)

#include "Stopwatch.h"

#include "model/CMasterLogicItem.h"
#include "model/CModuleLogicItem.h"
#include "model/CSlaveLogicItem.h"
#include "model/CTargetLogicItem.h"
#include "model/ModelDeviceManager.h"
#include "model/ModuleIdentity.h"
#include "qx/kfe/SharedBuffer.h"
#include "xmldom/CDoc.h"

#include <objbase.h>
#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <stdexcept>
#include <vector>

namespace {

using namespace qx::ecat::configurator::logic;

constexpr std::uint32_t kMinSlaves = 128;
constexpr std::uint32_t kGrowth = 8;
constexpr double kBar = 1.3;

// Modular devices of the fixtures and a module that each one's slots take.
struct DeviceKind {
    std::uint32_t vendorId;
    std::uint32_t productCode;
    std::uint32_t revision;
    ModuleIdentity module;
};

constexpr DeviceKind kKinds[] = {
    {0xE5A1, 0xA100, 0x10000, {0, 0xE5A1, 0x501, 1, 0}}, // modular coupler, input module
    {0xA3C0, 0x3001, 1, {0, 0xA3C0, 0x301, 1, 0}},       // eight-slot station, digital inputs
    {716, 7321, 1, {0, 716, 0x9201, 1, 0}},              // expansion chassis, analog inputs
    {716, 7400, 1, {0, 716, 0x9201, 1, 0}},              // station described like the chassis
};
constexpr std::uint16_t kModuleSlots[] = {1, 2};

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

struct Round {
    double buildMs = 0;
    double writeMs = 0;
    std::size_t documentBytes = 0;
    std::size_t documents = 0;
    double TotalMs() const { return buildMs + writeMs; }
};

void Fail(const char* what, std::int32_t code) {
    char text[160];
    std::snprintf(text, sizeof(text), "%s (0x%08lX)", what, static_cast<unsigned long>(code));
    throw std::logic_error(text);
}

void BuildSlaves(CTargetLogicItem& target, std::uint32_t masters, std::uint32_t slaves) {
    std::vector<CMasterLogicItem*> masterItems;
    for (std::uint32_t index = 0; index < masters; ++index) {
        // The target owns the master from its construction on.
        masterItems.push_back(new CMasterLogicItem(index, &target, qx::kfe::StringBase<wchar_t>()));
        if (masterItems.back()->GetStatus() != 0) {
            Fail("a master was refused", masterItems.back()->GetStatus());
        }
    }
    for (std::uint32_t index = 0; index < slaves; ++index) {
        const DeviceKind& kind = kKinds[index % std::size(kKinds)];
        const auto position = static_cast<std::uint16_t>(index / masters);
        const SlaveInfo identity =
            MakeSlaveInfo(kind.vendorId, kind.productCode, kind.revision, 0, L"", position);
        CSlaveLogicItem* slave = nullptr;
        const std::int32_t created = masterItems[index % masters]->CreateSlave(identity, &slave);
        if (created != 0) {
            Fail("a slave was refused", created);
        }
        if (slave->GetPDOCollection() == nullptr) {
            Fail("a slave found no profile", 0);
        }
        for (const std::uint16_t slot : kModuleSlots) {
            if (slave->CreateModuleForSlot(kind.module, slot) == nullptr) {
                Fail("a module was refused", 0);
            }
        }
    }
}

void WriteDocument(CCommonLogicItem& item, bool withChildren, Round& round) {
    qx::px::xml::CDocPtr document;
    const std::int32_t serialized = item.SerializeToDocument(document, withChildren);
    if (serialized != 0) {
        Fail("an item was not serialised", serialized);
    }
    qx::kfe::SharedBuffer bytes;
    const std::int32_t saved = document->SaveToBuffer(bytes);
    if (saved != 0 || bytes.Size() == 0) {
        Fail("a document was not written", saved);
    }
    round.documentBytes += bytes.Size();
    ++round.documents;
}

// Each deployed item's document and the checksum text kept beside it: masters without their
// slaves, slaves and modules with what they hold.
void WriteDocuments(CTargetLogicItem& target, Round& round) {
    for (const auto& masterChild : target.GetChildren()) {
        auto& master = dynamic_cast<CMasterLogicItem&>(*masterChild);
        WriteDocument(master, false, round);
        if (master.GetChecksumText().IsEmpty()) {
            Fail("a master has no checksum text", 0);
        }
        for (const auto& slaveChild : master.GetChildren()) {
            auto& slave = dynamic_cast<CSlaveLogicItem&>(*slaveChild);
            WriteDocument(slave, true, round);
            slave.GetChecksumText();
            for (const auto& moduleChild : slave.GetChildren()) {
                auto& module = dynamic_cast<CModuleLogicItem&>(*moduleChild);
                WriteDocument(module, true, round);
                module.GetChecksumText();
            }
        }
    }
}

Round Measure(std::uint32_t masters, std::uint32_t slaves) {
    Round round;
    CTargetLogicItem target("localhost");
    const bench::Stopwatch build;
    BuildSlaves(target, masters, slaves);
    round.buildMs = build.elapsedMs();
    const bench::Stopwatch write;
    WriteDocuments(target, round);
    round.writeMs = write.elapsedMs();
    return round;
}

// The fastest of the rounds: the least disturbed by other work on the machine.
Round Best(std::uint32_t masters, std::uint32_t slaves, int rounds) {
    Round best;
    for (int index = 0; index < rounds; ++index) {
        const Round round = Measure(masters, slaves);
        std::printf("  %5u slaves, round %d: build %9.1f ms, write %9.1f ms, %.0f us per slave\n", slaves, index + 1,
                    round.buildMs, round.writeMs, 1000.0 * round.TotalMs() / slaves);
        if (index == 0 || round.TotalMs() < best.TotalMs()) {
            best = round;
        }
    }
    return best;
}

std::uint32_t Argument(int argc, char** argv, int index, std::uint32_t fallback) {
    return argc > index ? static_cast<std::uint32_t>(std::strtoul(argv[index], nullptr, 10)) : fallback;
}

int Run(int argc, char** argv) {
    const std::uint32_t small = std::max(kMinSlaves, Argument(argc, argv, 1, kMinSlaves));
    const std::uint32_t masters = std::max(1u, Argument(argc, argv, 2, 2));
    const int rounds = static_cast<int>(std::max(1u, Argument(argc, argv, 3, 3)));
    const std::uint32_t large = kGrowth * small;
    if (large / masters > 0xFFFF) {
        throw std::runtime_error("more slaves under one master than there are position addresses");
    }

    const ComApartment apartment;
    ConfDDManager* const manager = GetModelDeviceManager();
    if (manager == nullptr || manager->SetProfileFolders(L"" PAXUM_BENCH_DDM_DIR, nullptr) != 0) {
        throw std::runtime_error("the device-description manager did not take the fixture folder");
    }
    std::printf("model_bench: %u masters; %u and %u slaves, each with %zu modules; best of %d rounds\n", masters,
                small, large, std::size(kModuleSlots), rounds);
    // Indexes the fixtures and warms the allocator, so neither lands in the first size's figure.
    Measure(masters, std::min(small, 32u));

    const Round atSmall = Best(masters, small, rounds);
    const Round atLarge = Best(masters, large, rounds);
    const double perSlaveSmall = 1000.0 * atSmall.TotalMs() / small;
    const double perSlaveLarge = 1000.0 * atLarge.TotalMs() / large;
    const double ratio = perSlaveLarge / perSlaveSmall;
    std::printf("  %5u slaves: %.0f us per slave (build %.0f, write %.0f); %zu documents, %.1f KB\n", small,
                perSlaveSmall, 1000.0 * atSmall.buildMs / small, 1000.0 * atSmall.writeMs / small,
                atSmall.documents, atSmall.documentBytes / 1024.0);
    std::printf("  %5u slaves: %.0f us per slave (build %.0f, write %.0f); %zu documents, %.1f KB\n", large,
                perSlaveLarge, 1000.0 * atLarge.buildMs / large, 1000.0 * atLarge.writeMs / large,
                atLarge.documents, atLarge.documentBytes / 1024.0);
    std::printf("model_bench: time per slave at %u / at %u = %.2f; bar %.1f: %s\n", large, small, ratio, kBar,
                ratio <= kBar ? "met" : "missed");
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    try {
        return Run(argc, argv);
    } catch (const std::logic_error& refused) {
        std::printf("model_bench: %s\n", refused.what());
        return 1;
    } catch (const std::exception& failure) {
        std::printf("model_bench: %s\n", failure.what());
    } catch (...) {
        std::printf("model_bench: failed\n");
    }
    return 2;
}
