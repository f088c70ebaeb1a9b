// The per-function cache of the host run-time binding.
#pragma once

#include <windows.h>

#include <atomic>
#include <cstddef>
#include <cstdint>

using HostFunctionAddress = std::uintptr_t;

// One engine's entry for one function. A slot is free while its version word is 0; it is
// claimed by a compare-exchange of that word, so the engine and the address are written
// after the claim and a reader may see them lag behind (see HostFunctionResolver.cpp).
struct HostFunctionSlot {
    std::atomic<HMODULE> module;
    std::atomic<std::uint32_t> version;
    std::atomic<HostFunctionAddress> address;
};

inline constexpr std::size_t kHostFunctionSlotCount = 8;
inline constexpr std::size_t kHostFunctionNameCapacity = 24;

// One record per bound host function, in writable data and constant-initialised (all slots
// zero), so a call made while other modules' statics are still being built finds it ready.
// Eight slots bound the number of engines, by handle and version, that one function serves
// at a time.
struct HostFunctionRecord {
    HostFunctionSlot slots[kHostFunctionSlotCount];
    char name[kHostFunctionNameCapacity]; // the name the engine exports, ASCII
};

static_assert(sizeof(HostFunctionSlot) == 12);
static_assert(offsetof(HostFunctionRecord, name) == 96);
static_assert(sizeof(HostFunctionRecord) % 4 == 0);
