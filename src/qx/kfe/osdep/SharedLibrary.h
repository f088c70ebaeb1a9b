#pragma once

#include "qx/kfe/StringBase.h"

#include <windows.h>

namespace qx::kfe::osdep {

// ".dll" appended to a path whose file name has no "."; any other path (the empty one, one
// ending in "\", mpr.dll, mpr.) is kept.
StringBase<wchar_t> NormalizeLibraryName(const StringBase<wchar_t>& path);

// A dynamic library, loaded by path or name. A failed load is no error: callers ask IsLoaded.
class SharedLibrary {
public:
    // Empty path, nothing loaded, owning, default search.
    SharedLibrary();
    // Loads a non-empty path at once. owns frees the module on destruction; alteredSearchPath
    // loads with LOAD_WITH_ALTERED_SEARCH_PATH, so that a full path's own folder is searched
    // for the libraries it needs.
    explicit SharedLibrary(const StringBase<wchar_t>& path, bool owns = true, bool alteredSearchPath = false);
    virtual ~SharedLibrary();

    SharedLibrary(const SharedLibrary&) = delete;
    SharedLibrary& operator=(const SharedLibrary&) = delete;

    // Loads the stored path and answers the module, null when it failed or the path is empty.
    // An owning library that already held a module gives up that reference once the new one is
    // taken, so it never holds more than one.
    virtual HMODULE Load();
    // Frees a held module, owned or not, and forgets it.
    virtual void Unload();

    // Only for a library without a path (else exception::InvalidOperation): stores the
    // normalised path and loads it.
    HMODULE LoadFrom(const StringBase<wchar_t>& path);

    bool IsLoaded() const noexcept { return module_ != nullptr; }
    HMODULE GetModule() const noexcept { return module_; }
    const StringBase<wchar_t>& GetPath() const noexcept { return path_; }

    // The address of an export. A missing export throws WinError with the system's code, and a
    // library that is not loaded throws WinError "library not loaded" with the code 9999;
    // with mayFail both give null instead. A 16-bit name goes through the ANSI code page.
    void* GetSymbol(const char* name, bool mayFail = false) const;
    void* GetSymbol(const wchar_t* name, bool mayFail = false) const;

private:
    StringBase<wchar_t> path_;
    HMODULE module_;
    bool owns_;
    bool alteredSearchPath_;
};

} // namespace qx::kfe::osdep
