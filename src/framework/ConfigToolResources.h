#pragma once

#include "qx/kfe/StringBase.h"

#include <windows.h>

// Texts and icons of negative resource ids, which name resources of the configuration tool's
// own libraries rather than the module's. The number is the negated id.
//
// The localised "QxSyxRes.dll" of the locale is asked first ("QxSyxResDEU.dll" for German); when
// that library is missing under a language other than English, "QxSyxRes.dll" itself; when
// neither has the resource, "ZrSyx.dll". Each library is loaded for the look-up and freed
// again. locale is kUserDefaultLocale or an explicit locale.

// The user's default locale, as the localised file names take it.
constexpr LCID kUserDefaultLocale = 0xFFFFFFFF;

// Empty when no library has the string. Throws std::bad_alloc.
qx::kfe::StringBase<wchar_t> LoadConfigToolString(UINT number, LCID locale);

// The small icon, shared; null when no library has it. Throws std::bad_alloc.
HICON LoadConfigToolIcon(WORD number, LCID locale);
