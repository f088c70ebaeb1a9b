#include "hostbinding/HostRuntimeModule.h"

#include <atomic>

namespace {

// Set by host threads, read by every thread that calls a host function.
constinit std::atomic<DWORD> gEngineTlsIndex{TLS_OUT_OF_INDEXES};
constinit std::atomic<HMODULE> gEngineModule{nullptr};

bool ExportsEngineProbe(HMODULE module) noexcept {
    return GetProcAddress(module, "gOVRTVersion") != nullptr ||
           GetProcAddress(module, "AZNewHandle") != nullptr;
}

} // namespace

HMODULE GetHostRuntimeModule() noexcept {
    const DWORD index = gEngineTlsIndex.load();
    if (index != TLS_OUT_OF_INDEXES) {
        if (const auto engine = static_cast<HMODULE>(TlsGetValue(index))) {
            return engine;
        }
    }
    if (const HMODULE engine = gEngineModule.load()) {
        return engine;
    }
    if (const HMODULE executable = GetModuleHandleA(nullptr); ExportsEngineProbe(executable)) {
        return executable;
    }
    if (const HMODULE engine = GetModuleHandleA("ovrt.dll")) {
        return engine;
    }
    return GetModuleHandleA("ovffrt.dll");
}

// The hooks must stay real calls with a body that can be patched: noipa keeps the compiler
// from dropping the call to an empty function, ms_hook_prologue gives the five patchable
// bytes at the entry.
extern "C" __attribute__((noipa, ms_hook_prologue)) void __cdecl SetOVRTModuleHook(HMODULE) {}

extern "C" __attribute__((noipa, ms_hook_prologue)) void __cdecl SetOVRTTLSIndexHook(DWORD) {}

extern "C" void __cdecl SetOVRTModule(HMODULE module) {
    gEngineModule.store(module);
    SetOVRTModuleHook(module);
}

extern "C" void __cdecl SetOVRTTLSIndex(DWORD index) {
    gEngineTlsIndex.store(index);
    SetOVRTTLSIndexHook(index);
}
