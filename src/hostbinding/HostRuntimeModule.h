// Which host run-time engine serves the calling thread, and the exports through which the
// host names it.
#pragma once

#include <windows.h>

// The engine for the calling thread, first match wins: the value of the thread-local slot
// named by SetOVRTTLSIndex when it is not null; the module set by SetOVRTModule; the process
// executable when it exports "gOVRTVersion" or "AZNewHandle"; "ovrt.dll" when loaded;
// "ovffrt.dll" when loaded; else null.
HMODULE GetHostRuntimeModule() noexcept;

extern "C" {
// Stores the engine module (null clears it), then calls SetOVRTModuleHook with it.
void __cdecl SetOVRTModule(HMODULE module);
// Stores the TLS index whose slot names the engine (TLS_OUT_OF_INDEXES, 0xFFFFFFFF, turns
// that step off), then calls SetOVRTTLSIndexHook with it.
void __cdecl SetOVRTTLSIndex(DWORD index);
// Do nothing. They exist for tools that intercept them to watch the engine settings, and
// start with a hot-patchable prologue for that.
void __cdecl SetOVRTModuleHook(HMODULE module);
void __cdecl SetOVRTTLSIndexHook(DWORD index);
}
