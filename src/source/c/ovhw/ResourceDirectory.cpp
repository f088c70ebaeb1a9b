/*
 * Finds the resource folder by climbing from the executable's folder until a folder holds one of
 * the host executables, and joins paths to a folder.
 */
#include "source/c/ovhw/ResourceDirectory.h"

#include "qx/kfe/osdep/FileTest.h"
#include "qx/kfe/osdep/ModulePath.h"
#include "qx/kfe/osdep/Path.h"

namespace ovhw {

namespace {

bool HoldsHostExecutable(const Text& directory) {
    for (const wchar_t* marker : {L"Orvana.exe", L"ovre.exe", L"ovde.exe"}) {
        if (qx::kfe::osdep::IsFile(qx::kfe::osdep::CombinePath(directory, Text(marker)))) {
            return true;
        }
    }
    return false;
}

Text FindResourceDirectory() {
    Text candidate = qx::kfe::osdep::GetExeDirectory();
    if (qx::kfe::osdep::GetExeBaseName() == L"ovfpga_make_resource_cache") {
        return candidate;
    }
    for (;;) {
        if (HoldsHostExecutable(candidate)) {
            return candidate;
        }
        // At the top the directory part equals its input, which ends the loop. From "bin\tools",
        // with "ovre.exe" in "bin", the first test fails and the second returns "bin".
        Text up = qx::kfe::osdep::GetDirectoryPart(candidate);
        if (up == candidate) {
            return candidate;
        }
        candidate = up;
    }
}

} // namespace

const Text& GetResourceDirectory() {
    // Initialized by the first call, under the language's guard against concurrent entry. If the
    // search throws, nothing is stored and the next call searches again.
    static const Text directory = FindResourceDirectory();
    return directory;
}

Text ResourcePath(const Text& directory, const Text& path) {
    return qx::kfe::osdep::CombinePath(directory, path);
}

} // namespace ovhw
