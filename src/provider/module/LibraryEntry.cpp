// The library entry of paxumecat.zrx. It only records where the module lies: everything else
// waits for the host's first call.

#include "framework/CzrProvider.h"

#include <windows.h>

extern "C" BOOL WINAPI DllMain(HINSTANCE module, DWORD reason, LPVOID) {
    if (reason == DLL_PROCESS_ATTACH) {
        CzrProvider::SetFrameworkModule(module);
        CzrProvider::SetResourceModule(module);
        CzrProvider::SetHostDataWord(0);
    }
    return TRUE;
}
