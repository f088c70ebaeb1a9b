/*
 * Chooses one language's text from a list that carries several. The language code comes from the
 * host run-time once and is then kept, and the choice itself works for any code passed in.
 */
#include "source/c/ovhw/Localisation.h"

#include "hostbinding/HostRuntimeModule.h"
#include "source/c/ovhw/TextUtilities.h"

#include <ovrt/HostRuntime.h>

#include <iterator>

namespace ovhw {

namespace {

struct LanguageRow {
    const wchar_t* hostName;
    const wchar_t* code;
};

constexpr LanguageRow kLanguages[] = {
    {L"English", L"eng"},
    {L"Japanese", L"jpn"},
    {L"ChineseS", L"chs"},
};

// A host language outside the table keeps "eng", as does a run without the host module.
Text ComputeUiLanguageCode() {
    Text code(L"eng");
    if (GetHostRuntimeModule() == nullptr) {
        return code;
    }
    unsigned char buffer[256] = {};
    GetLangStr(buffer);
    // The buffer holds a length byte and then the characters, so 256 bytes cover the longest
    // length of 255.
    const Text name(reinterpret_cast<const char*>(buffer + 1), buffer[0]);
    for (const LanguageRow& row : kLanguages) {
        if (name == row.hostName) {
            code = row.code;
            break;
        }
    }
    return code;
}

} // namespace

const Text& GetUiLanguageCode() {
    // The first call decides for the whole process: a host module or language that changes later
    // is not noticed.
    static const Text code = ComputeUiLanguageCode();
    return code;
}

Text PickLocalizedText(const Text& value) {
    return PickLocalizedTextForCode(value, GetUiLanguageCode());
}

// For "eng=Stop,jpn=Tomare" and the code "jpn" the result is "Tomare", a NUL and the whole list;
// for "chs" it starts with "Stop".
Text PickLocalizedTextForCode(const Text& value, const Text& code) {
    TextList entries;
    Split(value, L',', entries, true);
    const Text fallback(L"eng");
    const Text* chosen = nullptr;
    const Text* fallbackEntry = nullptr;
    for (const Text& entry : entries) {
        const Text::size_type equals = entry.Find(L'=');
        if (equals == Text::npos) {
            continue;
        }
        const Text language = entry.Substr(0, equals);
        if (language == code) {
            chosen = &entry;
            break;
        }
        if (language == fallback) {
            fallbackEntry = &entry;
        }
    }
    if (chosen == nullptr) {
        chosen = fallbackEntry;
    }
    if (chosen == nullptr) {
        return value;
    }
    // Cut at the first equals sign, so later ones stay in the text.
    Text result = chosen->Substr(chosen->Find(L'=') + 1);
    // A reader that stops at the NUL sees the chosen text alone, while the full length still
    // carries the list.
    result.Append(1, L'\0');
    result.Append(value);
    return result;
}

} // namespace ovhw
