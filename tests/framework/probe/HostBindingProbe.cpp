// An executable that is a host run-time engine of its own: its .def file exports one of the
// names by which the binding recognises an engine executable, and GetLangStr. It loads
// ovrt.dll as well, so the binding has a loaded engine DLL to prefer if it ignored the
// executable. It prints which module serves it and what the bound GetLangStr answers, first
// as it starts and then after SetOVRTModule(ovrt.dll).
#include "hostbinding/HostRuntimeModule.h"

#include <ovrt/HostRuntime.h>

#include <windows.h>

#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <io.h>

extern "C" {

// Markers only: the binding looks for the names and never reads or calls them.
extern const unsigned gOVRTVersion;
const unsigned gOVRTVersion = 1;
void __cdecl AZNewHandle() {}

// Exported as GetLangStr: the module's own GetLangStr is the binding's entry point.
void __cdecl ProbeGetLangStr(unsigned char* buffer) {
    constexpr char kName[] = "ProbeExecutable";
    buffer[0] = sizeof kName - 1;
    std::memcpy(buffer + 1, kName, sizeof kName - 1);
}

} // extern "C"

namespace {

void PrintServingEngine(const char* label, HMODULE ovrt) {
    const HMODULE engine = GetHostRuntimeModule();
    const char* name = engine == GetModuleHandleA(nullptr) ? "executable"
                       : engine == ovrt                    ? "ovrt.dll"
                                                           : "other";
    unsigned char language[256] = {};
    GetLangStr(language);
    std::printf("%s engine=%s language=%.*s\n", label, name, language[0],
                reinterpret_cast<char*>(language + 1));
}

} // namespace

int main() {
    // The test compares the output byte for byte.
    _setmode(_fileno(stdout), _O_BINARY);
    const HMODULE ovrt = LoadLibraryA("ovrt.dll");
    if (ovrt == nullptr) {
        std::printf("ovrt.dll could not be loaded\n");
        return 2;
    }
    PrintServingEngine("start", ovrt);
    SetOVRTModule(ovrt);
    PrintServingEngine("set-module", ovrt);
    return 0;
}
