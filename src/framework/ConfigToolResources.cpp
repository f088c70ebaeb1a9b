/*
 * Finds a string or an icon by trying several resource libraries in turn. Both public functions
 * hand a reader to SearchToolLibraries, which keeps the first result that tests true; a null icon
 * fails that test by itself, and FoundString gives strings the same behaviour.
 */
#include "framework/ConfigToolResources.h"

#include "qx/kfe/ov/LocalizeFileName.h"
#include "framework/ResourceModuleText.h"
#include "qx/kfe/UniqueResource.h"

namespace {

const wchar_t kToolLibrary[] = L"QxSyxRes.dll";
const char kToolLibraryAnsi[] = "QxSyxRes.dll";
const char kFrameworkLibrary[] = "ZrSyx.dll";

void FreeLibraryHandle(HMODULE module) noexcept {
    ::FreeLibrary(module);
}

using ScopedLibrary = qx::kfe::UniqueResource<HMODULE, &FreeLibraryHandle>;

// The tool library of the locale, loaded; and whether the locale's language is English.
struct LocalisedLibrary {
    ScopedLibrary library;
    bool english;
};

LocalisedLibrary LoadLocalisedToolLibrary(LCID locale) {
    qx::kfe::StringBase<wchar_t> name;
    // The locale goes in by address, so the language test below sees any value that the call
    // writes back.
    qx::kfe::LocalizeFileName(kToolLibrary, nullptr, name, &locale);
    // The low ten bits of a locale are its primary language: 0x0409 and 0x0809 both give 0x09,
    // English.
    return {ScopedLibrary(::LoadLibraryExW(name.c_str(), nullptr, 0)), (locale & 0x3FF) == LANG_ENGLISH};
}

ScopedLibrary LoadLibraryAnsi(const char* name) noexcept {
    return ScopedLibrary(::LoadLibraryExA(name, nullptr, 0));
}

// Asks the libraries in their order until read gives a non-empty answer, or none is left.
template <typename Result, typename Read>
Result SearchToolLibraries(LCID locale, Read read) {
    Result found{};
    {
        // The enclosing block ends this library's lifetime before the framework library is loaded.
        LocalisedLibrary localised = LoadLocalisedToolLibrary(locale);
        if (localised.library) {
            found = read(localised.library.Get());
        } else if (!localised.english) {
            const ScopedLibrary plain = LoadLibraryAnsi(kToolLibraryAnsi);
            if (plain) {
                found = read(plain.Get());
            }
        }
    }
    // Also reached when a tool library loaded but lacked the resource, not only when none loaded.
    if (!found) {
        const ScopedLibrary framework = LoadLibraryAnsi(kFrameworkLibrary);
        if (framework) {
            found = read(framework.Get());
        }
    }
    return found;
}

// Non-empty strings count as found.
struct FoundString {
    qx::kfe::StringBase<wchar_t> text;
    // An empty string therefore does not end the search; the next library is still asked.
    explicit operator bool() const noexcept { return !text.IsEmpty(); }
};

} // namespace

qx::kfe::StringBase<wchar_t> LoadConfigToolString(UINT number, LCID locale) {
    return SearchToolLibraries<FoundString>(
               locale,
               [number](HMODULE library) { return FoundString{LoadResourceModuleString(library, number)}; })
        .text;
}

HICON LoadConfigToolIcon(WORD number, LCID locale) {
    return SearchToolLibraries<HICON>(
        locale, [number](HMODULE library) { return LoadResourceModuleIcon(library, number); });
}
