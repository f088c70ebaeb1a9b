#pragma once

#include "qx/kfe/StringBase.h"

#include <windows.h>

// The names of localised resource libraries: "QxSyxRes.dll" in English, "QxSyxResDEU.dll" in
// German, and so on for the languages the host ships.
namespace qx::kfe {

// The locale reduced to a language the host ships: the sort-id bits (16 to 19) of the LCID are
// kept, the language becomes the default locale of its primary language (German 0x407, French
// 0x40C, Italian 0x410, Japanese 0x411, Korean 0x412), Simplified and Traditional Chinese keep
// their own sublanguage, and every other language, English included, becomes 0x409. The
// suffix, when asked for, is "DEU", "FRA", "ITA", "JPN", "KOR", "CHS", "CHT" or empty for
// 0x409. Throws std::bad_alloc when the suffix cannot be stored.
LCID LcidToLanguageSuffix(LCID lcid, StringBase<wchar_t>* suffix);

// The localised form of a file name for *lcid (0xFFFFFFFF: the user's default locale, in
// which case *lcid receives the reduced locale). For English, out is the file name; otherwise
// the suffix is put before the extension of the alternative name, or of the file name when
// there is none. Answers 0, or E_FAIL with out = the file name when *lcid names a locale that
// is not its own reduced form (0x0C07 instead of 0x0407);
// E_POINTER, changing nothing, for a null lcid. Throws std::bad_alloc.
HRESULT LocalizeFileName(const wchar_t* fileName, const wchar_t* alternativeName, StringBase<wchar_t>& out,
                         LCID* lcid);

} // namespace qx::kfe
