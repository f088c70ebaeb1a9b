/*
 * Reduces a locale to one of a few languages and splices that language's suffix into a file name.
 * LocalizeFileName replaces the user-default marker by the real locale and passes it to
 * LcidToLanguageSuffix, which takes the language from ReduceLanguage and adds the sort bits again.
 * Comparing the outcome with the request then decides whether the name is localised, left plain or
 * refused.
 */
#include "qx/kfe/ov/LocalizeFileName.h"

namespace qx::kfe {

namespace {

constexpr LCID kEnglish = 0x409;
constexpr LCID kUserDefault = 0xFFFFFFFF;

struct Language {
    LCID primary;
    LCID normalised;
    const wchar_t* suffix;
};

// English needs no row: it is what every language without one becomes.
constexpr Language kLanguages[] = {
    {0x07, 0x407, L"DEU"}, {0x0C, 0x40C, L"FRA"}, {0x10, 0x410, L"ITA"},
    {0x11, 0x411, L"JPN"}, {0x12, 0x412, L"KOR"},
};

constexpr LCID kChinese = 0x04;
constexpr LCID kSimplifiedChinese = 2;
constexpr LCID kTraditionalChinese = 1;

// The language part of the reduced locale, and its suffix.
Language ReduceLanguage(LCID lcid) {
    const LCID primary = lcid & 0x3FF;
    // 0x0C07 splits into primary 0x07 and sublanguage 3, 0x0804 into primary 0x04 and sublanguage
    // 2.
    const LCID sublanguage = (lcid & 0xFFFF) >> 10;
    if (primary == kChinese) {
        if (sublanguage == kSimplifiedChinese) {
            return {primary, lcid & 0xFFFF, L"CHS"};
        }
        if (sublanguage == kTraditionalChinese) {
            return {primary, lcid & 0xFFFF, L"CHT"};
        }
    }
    // Chinese with another sublanguage, such as 0x0C04, also gets here, matches no row and ends as
    // English.
    for (const Language& language : kLanguages) {
        if (language.primary == primary) {
            return language;
        }
    }
    return {primary, kEnglish, L""};
}

} // namespace

LCID LcidToLanguageSuffix(LCID lcid, StringBase<wchar_t>* suffix) {
    const Language language = ReduceLanguage(lcid);
    if (suffix != nullptr) {
        *suffix = language.suffix;
    }
    // The reduced language has lost the sort id, so it is put back: 0x10407 stays 0x10407 and
    // counts as its own reduced form.
    return language.normalised | (lcid & 0xF0000);
}

HRESULT LocalizeFileName(const wchar_t* fileName, const wchar_t* alternativeName, StringBase<wchar_t>& out,
                         LCID* lcid) {
    if (lcid == nullptr) {
        return E_POINTER;
    }
    const LCID requested = *lcid;
    StringBase<wchar_t> suffix;
    const LCID normalised =
        LcidToLanguageSuffix(requested == kUserDefault ? GetUserDefaultLCID() : requested, &suffix);
    // A user default of 0x0C07 is accepted and written back as 0x0407; the same value passed in by
    // the caller is refused below.
    if (requested == kUserDefault) {
        *lcid = normalised;
    } else if (requested != normalised) {
        out = fileName;
        return E_FAIL;
    }
    if ((normalised & 0x3FF) == (kEnglish & 0x3FF)) {
        out = fileName;
        return S_OK;
    }
    StringBase<wchar_t> name(alternativeName != nullptr ? alternativeName : fileName);
    // A name without an extension takes the suffix at its end.
    const auto dot = name.RFind(L'.');
    // For "QxSyxRes.dll" the cut is 8, which gives "QxSyxRes" + "DEU" + ".dll".
    const auto cut = dot == StringBase<wchar_t>::npos ? name.Length() : dot;
    out = name.Substr(0, cut) + suffix + name.Substr(cut);
    return S_OK;
}

} // namespace qx::kfe
