#include "qx/kfe/osdep/SharedDir.h"

#include "qx/kfe/Throw.h"
#include "qx/kfe/osdep/Path.h"
#include "qx/kfe/osdep/RegKey.h"

#include <shlobj.h>

namespace qx::kfe::osdep {

namespace {

constexpr int kLocalMachine32 = 4;
constexpr const wchar_t* kInstallerKey = L"Common\\Installer";

} // namespace

StringBase<wchar_t> GetQXSharedDir() {
    // Each source that fails, for whatever reason the library reports, hands on to the next.
    try {
        const RegKey installer(kLocalMachine32, kInstallerKey);
        return installer.GetString(L"QXSHAREDDIR");
    } catch (const exception::Exception&) {
    }
    try {
        const RegKey installer(kLocalMachine32, kInstallerKey);
        return CombinePath(installer.GetString(L"QXDIR"), L"Shared");
    } catch (const exception::Exception&) {
    }
    // The wide form, so that a folder name outside the ANSI code page stays intact.
    wchar_t programFiles[MAX_PATH];
    if (::SHGetFolderPathW(nullptr, CSIDL_PROGRAM_FILES, nullptr, SHGFP_TYPE_CURRENT, programFiles) == S_OK) {
        return CombinePath(programFiles, L"Quorvex\\Shared");
    }
    QX_THROW(exception::NotFound2(StringBase<char>("Quorvex Shared Directory")));
}

} // namespace qx::kfe::osdep
