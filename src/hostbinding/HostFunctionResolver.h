// Finds a host function's address in the calling thread's engine, through the record's cache.
#pragma once

#include "hostbinding/HostFunctionRecord.h"

#include <windows.h>

#include <atomic>
#include <cstdint>

// The address of the record's function in the engine of the calling thread. Never returns
// without one: when there is no engine, no slot for it, or the engine lacks the function, the
// process ends with a fatal message. The calling thread's last-error value is kept, so the
// binding stays invisible to callers that read it after a host call.
HostFunctionAddress ResolveHostFunction(HostFunctionRecord& record) noexcept;

// The cached address for (engine, version), or the function newly resolved into a slot that
// is claimed or taken over for it; 0 when all slots serve other engines.
HostFunctionAddress LookupHostFunctionSlot(HostFunctionRecord& record, HMODULE engine,
                                           std::uint32_t version) noexcept;

// MajorImageVersion | MinorImageVersion << 16 of the loaded module's PE optional header.
std::uint32_t GetModuleImageVersion(HMODULE module) noexcept;

// True when the word held expected and now holds newModule.
bool CompareExchangeModuleWord(std::atomic<HMODULE>& word, HMODULE newModule, HMODULE expected) noexcept;
