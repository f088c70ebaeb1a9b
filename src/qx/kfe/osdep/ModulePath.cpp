#include "qx/kfe/osdep/ModulePath.h"

#include "qx/kfe/Throw.h"
#include "qx/kfe/osdep/Path.h"
#include "qx/kfe/osdep/WinError.h"

#include <vector>

namespace qx::kfe::osdep {

namespace {

// Read in UTF-16, so that a folder whose name the ANSI code page cannot hold comes back
// intact. A name that fills the room was cut by the system and is read again with more.
StringBase<wchar_t> GetModuleFileNamePath(HMODULE module) {
    std::vector<wchar_t> buffer(MAX_PATH + 1);
    for (;;) {
        const DWORD written = ::GetModuleFileNameW(module, buffer.data(), static_cast<DWORD>(buffer.size()));
        if (written == 0) {
            QX_THROW(WinError());
        }
        if (written < buffer.size()) {
            return StringBase<wchar_t>(buffer.data(), written);
        }
        buffer.resize(buffer.size() * 2);
    }
}

StringBase<wchar_t> DirectoryOf(const StringBase<wchar_t>& file) {
    StringBase<wchar_t> directory = GetAbsolutePath(GetDirectoryPart(file));
    AddTrailingSeparator(directory);
    return directory;
}

} // namespace

StringBase<wchar_t> GetExePath() {
    StringBase<wchar_t> path = GetModuleFileNamePath(nullptr);
    if (!IsAbsolutePath(path)) {
        path = GetAbsolutePath(path);
    }
    return path;
}

StringBase<wchar_t> GetExeDirectory() {
    return DirectoryOf(GetExePath());
}

StringBase<wchar_t> GetExeBaseName() {
    const StringBase<wchar_t> name = GetFileNamePart(GetExePath());
    const auto dot = name.RFind(L'.');
    return dot == StringBase<wchar_t>::npos ? name : name.Substr(0, dot);
}

StringBase<wchar_t> GetModuleDirectory(HMODULE module) {
    return DirectoryOf(GetModuleFileNamePath(module));
}

} // namespace qx::kfe::osdep
