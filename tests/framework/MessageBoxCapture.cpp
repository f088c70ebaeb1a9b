/*
 * The code diverts the executable's own calls to MessageBoxA by overwriting one pointer in its
 * import table. RedirectMessageBoxToStderr finds the slot by walking the loaded PE image, makes it
 * writable, stores the replacement and restores the protection. Other modules have import tables
 * of their own, so their calls are not affected.
 */
#include "MessageBoxCapture.h"

#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <cstring>

namespace qx::test {

namespace {

int WINAPI WriteMessageBoxToStderr(HWND owner, LPCSTR text, LPCSTR title, UINT style) {
    std::fprintf(stderr, "MessageBoxA title=\"%s\" style=0x%x owner=%u text=\"%s\"\n", title, style,
                 static_cast<unsigned>(reinterpret_cast<std::uintptr_t>(owner)), text);
    // Pushes the line out before the caller continues, since it may end the process right away.
    std::fflush(stderr);
    return IDOK;
}

// The import address table entry through which the executable calls MessageBoxA.
FARPROC* FindMessageBoxImport() {
    // The null name yields the executable's own module. The offsets in its headers are relative to
    // this base, hence the additions below.
    auto* base = reinterpret_cast<BYTE*>(GetModuleHandleA(nullptr));
    const auto* nt =
        reinterpret_cast<const IMAGE_NT_HEADERS*>(base + reinterpret_cast<IMAGE_DOS_HEADER*>(base)->e_lfanew);
    const IMAGE_DATA_DIRECTORY& imports = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
    // The descriptor table has no count; an entry with a zero name ends it.
    for (auto* descriptor = reinterpret_cast<IMAGE_IMPORT_DESCRIPTOR*>(base + imports.VirtualAddress);
         descriptor->Name != 0; ++descriptor) {
        if (_stricmp(reinterpret_cast<const char*>(base + descriptor->Name), "user32.dll") != 0) {
            continue;
        }
        // The two arrays run in parallel. The loader overwrites the second with addresses, so the
        // name is looked up in the first and the slot taken at the same index.
        auto* names = reinterpret_cast<IMAGE_THUNK_DATA*>(base + descriptor->OriginalFirstThunk);
        auto* addresses = reinterpret_cast<IMAGE_THUNK_DATA*>(base + descriptor->FirstThunk);
        for (; names->u1.AddressOfData != 0; ++names, ++addresses) {
            // An import by ordinal has no name record, so its value must not be followed as an
            // offset.
            if (IMAGE_SNAP_BY_ORDINAL(names->u1.Ordinal)) {
                continue;
            }
            const auto* byName = reinterpret_cast<IMAGE_IMPORT_BY_NAME*>(base + names->u1.AddressOfData);
            if (std::strcmp(reinterpret_cast<const char*>(byName->Name), "MessageBoxA") == 0) {
                return reinterpret_cast<FARPROC*>(&addresses->u1.Function);
            }
        }
    }
    return nullptr;
}

} // namespace

void RedirectMessageBoxToStderr() {
    FARPROC* entry = FindMessageBoxImport();
    if (entry == nullptr) {
        std::fprintf(stderr, "the executable does not import MessageBoxA\n");
        return;
    }
    DWORD protection = 0;
    // The import table may be mapped read-only, in which case the store would fault.
    VirtualProtect(entry, sizeof *entry, PAGE_READWRITE, &protection);
    *entry = reinterpret_cast<FARPROC>(reinterpret_cast<std::uintptr_t>(&WriteMessageBoxToStderr));
    // VirtualProtect requires a place for the old protection, so the variable is reused.
    VirtualProtect(entry, sizeof *entry, protection, &protection);
}

} // namespace qx::test
