/*
 * Wraps one dynamic library: the name is normalised once, Load turns it into a module, and
 * GetSymbol looks exports up in that module. module_ is the shared state, and null means not
 * loaded. owns_ decides whether the destructor and a repeated Load give a reference back; Unload
 * does so regardless of it.
 */
#include "qx/kfe/osdep/SharedLibrary.h"

#include "qx/kfe/Throw.h"
#include "qx/kfe/osdep/Path.h"
#include "qx/kfe/osdep/WinError.h"

namespace qx::kfe::osdep {

namespace {

constexpr std::uint32_t kNotLoadedCode = 9999;

} // namespace

StringBase<wchar_t> NormalizeLibraryName(const StringBase<wchar_t>& path) {
    const StringBase<wchar_t> name = GetFileNamePart(path);
    // Only the last part is tested, so "C:\a.b\mpr" still becomes "C:\a.b\mpr.dll".
    if (!name.IsEmpty() && name.Find(L'.') == StringBase<wchar_t>::npos) {
        return path + L".dll";
    }
    return path;
}

SharedLibrary::SharedLibrary() : module_(nullptr), owns_(true), alteredSearchPath_(false) {}

SharedLibrary::SharedLibrary(const StringBase<wchar_t>& path, bool owns, bool alteredSearchPath)
    : path_(NormalizeLibraryName(path)), module_(nullptr), owns_(owns),
      alteredSearchPath_(alteredSearchPath) {
    if (!path_.IsEmpty()) {
        // A virtual call from a constructor runs this class's Load, not an override in a derived
        // class.
        Load();
    }
}

SharedLibrary::~SharedLibrary() {
    if (owns_ && module_ != nullptr) {
        ::FreeLibrary(module_);
    }
}

HMODULE SharedLibrary::Load() {
    if (path_.IsEmpty()) {
        return nullptr;
    }
    // The old reference is released only after the new load, so reloading the same library does
    // not unmap it in between. If the new load fails, an owning object ends up with no module.
    const HMODULE previous = module_;
    module_ = alteredSearchPath_ ? ::LoadLibraryExW(path_.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH)
                                 : ::LoadLibraryW(path_.c_str());
    if (owns_ && previous != nullptr) {
        ::FreeLibrary(previous);
    }
    return module_;
}

void SharedLibrary::Unload() {
    if (module_ != nullptr) {
        ::FreeLibrary(module_);
        // Forgetting the module keeps the destructor from freeing it a second time.
        module_ = nullptr;
    }
}

HMODULE SharedLibrary::LoadFrom(const StringBase<wchar_t>& path) {
    if (!path_.IsEmpty()) {
        QX_THROW(exception::InvalidOperation());
    }
    path_ = NormalizeLibraryName(path);
    return Load();
}

void* SharedLibrary::GetSymbol(const char* name, bool mayFail) const {
    if (module_ == nullptr) {
        if (mayFail) {
            return nullptr;
        }
        QX_THROW(WinError(StringBase<char>("library not loaded"), kNotLoadedCode));
    }
    const FARPROC address = ::GetProcAddress(module_, name);
    if (address == nullptr && !mayFail) {
        QX_THROW(WinError());
    }
    return reinterpret_cast<void*>(address);
}

void* SharedLibrary::GetSymbol(const wchar_t* name, bool mayFail) const {
    // The converted name is a temporary that lives until the inner call has returned.
    return GetSymbol(StringBase<char>(name).c_str(), mayFail);
}

} // namespace qx::kfe::osdep
