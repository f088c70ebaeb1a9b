#include "hostbinding/HostFunctionResolver.h"

#include "hostbinding/HostBindingFatalError.h"
#include "hostbinding/HostRuntimeModule.h"

// How the slots stay coherent without a lock. A slot's three words cannot change together,
// and two engines of one image version share a slot, so a thread that publishes its engine
// may have its address overwritten by the other engine's thread, whose address store can
// land after the first thread wrote both engine and address. A reader therefore trusts an
// address only when the slot named its engine and version both before and after reading it,
// and when the address lies inside that engine's loaded image (loaded images never overlap).
// Anything else is a miss: the reader resolves the function itself and publishes it, which
// at worst rewrites the same address. A thread only ever calls an address that it resolved
// in its own engine or that it read and found to be its engine's.

namespace {

HostFunctionAddress ResolveExport(const HostFunctionRecord& record, HMODULE engine) noexcept {
    const auto address = reinterpret_cast<HostFunctionAddress>(GetProcAddress(engine, record.name));
    if (address == 0) {
        ExitWithMissingHostFunction(record.name);
    }
    return address;
}

HostFunctionAddress PublishEngine(HostFunctionSlot& slot, HMODULE engine,
                                  HostFunctionAddress address) noexcept {
    slot.address.store(0);
    slot.module.store(engine);
    slot.address.store(address);
    return address;
}

HostFunctionAddress PublishVersion(HostFunctionSlot& slot, std::uint32_t version,
                                   HostFunctionAddress address) noexcept {
    slot.address.store(0);
    slot.version.store(version);
    slot.address.store(address);
    return address;
}

const IMAGE_OPTIONAL_HEADER32& OptionalHeaderOf(HMODULE module) noexcept {
    const auto* base = reinterpret_cast<const BYTE*>(module);
    const auto* dosHeader = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
    return reinterpret_cast<const IMAGE_NT_HEADERS32*>(base + dosHeader->e_lfanew)->OptionalHeader;
}

// An export that the engine forwards to another module lies outside the engine's image; it is
// then never trusted from the slot and resolved on every call, which is slower but right.
bool LiesInImage(HMODULE module, HostFunctionAddress address) noexcept {
    const auto base = reinterpret_cast<HostFunctionAddress>(module);
    return address >= base && address - base < OptionalHeaderOf(module).SizeOfImage;
}

// 0 when the slot did not serve the engine and version throughout the read, had no address
// yet (a claim whose address is still being written) or held another engine's address.
HostFunctionAddress ReadConfirmedAddress(const HostFunctionSlot& slot, HMODULE engine,
                                         std::uint32_t version) noexcept {
    if (slot.version.load() != version || slot.module.load() != engine) {
        return 0;
    }
    const HostFunctionAddress address = slot.address.load();
    if (address == 0 || slot.module.load() != engine || slot.version.load() != version ||
        !LiesInImage(engine, address)) {
        return 0;
    }
    return address;
}

HostFunctionAddress ServeFromSlot(const HostFunctionRecord& record, HostFunctionSlot& slot, HMODULE engine,
                                  std::uint32_t version) noexcept {
    if (const HostFunctionAddress address = ReadConfirmedAddress(slot, engine, version)) {
        return address;
    }
    return PublishEngine(slot, engine, ResolveExport(record, engine));
}

bool IsModuleLoaded(HMODULE module) noexcept {
    char fileName[MAX_PATH + 1];
    return GetModuleFileNameA(module, fileName, sizeof fileName) != 0;
}

// Takes over the first slot whose engine has been unloaded.
HostFunctionAddress ReclaimStaleSlot(HostFunctionRecord& record, HMODULE engine,
                                     std::uint32_t version) noexcept {
    for (HostFunctionSlot& slot : record.slots) {
        const HMODULE held = slot.module.load();
        if (IsModuleLoaded(held)) {
            continue;
        }
        if (CompareExchangeModuleWord(slot.module, engine, held)) {
            return PublishVersion(slot, version, ResolveExport(record, engine));
        }
        if (slot.version.load() == version && slot.module.load() == engine) {
            return ServeFromSlot(record, slot, engine, version);
        }
    }
    return 0;
}

} // namespace

std::uint32_t GetModuleImageVersion(HMODULE module) noexcept {
    const IMAGE_OPTIONAL_HEADER32& optional = OptionalHeaderOf(module);
    return std::uint32_t{optional.MajorImageVersion} | std::uint32_t{optional.MinorImageVersion} << 16;
}

bool CompareExchangeModuleWord(std::atomic<HMODULE>& word, HMODULE newModule, HMODULE expected) noexcept {
    return word.compare_exchange_strong(expected, newModule);
}

HostFunctionAddress LookupHostFunctionSlot(HostFunctionRecord& record, HMODULE engine,
                                           std::uint32_t version) noexcept {
    for (HostFunctionSlot& slot : record.slots) {
        if (slot.version.load() == version) {
            if (slot.module.load() == engine) {
                return ServeFromSlot(record, slot, engine, version);
            }
            // Engines of one version share a slot: the last to call owns it.
            return PublishEngine(slot, engine, ResolveExport(record, engine));
        }
        if (slot.module.load() == engine) {
            // The engine's handle was left by an engine of another version that is gone.
            return PublishVersion(slot, version, ResolveExport(record, engine));
        }
        std::uint32_t expected = 0;
        if (slot.version.compare_exchange_strong(expected, version)) {
            return PublishEngine(slot, engine, ResolveExport(record, engine));
        }
        if (expected == version && slot.module.load() == engine) {
            // Another thread claimed this slot for the same engine a moment ago.
            return ServeFromSlot(record, slot, engine, version);
        }
    }
    return 0;
}

HostFunctionAddress ResolveHostFunction(HostFunctionRecord& record) noexcept {
    const DWORD callerLastError = GetLastError();
    const HMODULE engine = GetHostRuntimeModule();
    if (engine == nullptr) {
        ExitWithNoHostRuntime();
    }
    const std::uint32_t version = GetModuleImageVersion(engine);
    HostFunctionAddress address = LookupHostFunctionSlot(record, engine, version);
    if (address == 0) {
        address = ReclaimStaleSlot(record, engine, version);
    }
    if (address == 0) {
        address = LookupHostFunctionSlot(record, engine, version);
    }
    if (address == 0) {
        ExitWithNoHostFunctionSlot(record.name);
    }
    SetLastError(callerLastError);
    return address;
}
