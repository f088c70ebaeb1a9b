#pragma once

#include "source/c/ovhw/Text.h"

// The host's user-interface language and the texts chosen for it.
namespace ovhw {

// "eng", "jpn" or "chs": the code of the language that the host run-time's GetLangStr names
// when a host run-time engine is present, else "eng". Computed once per process.
const Text& GetUiLanguageCode();

// PickLocalizedTextForCode under GetUiLanguageCode.
Text PickLocalizedText(const Text& value);

// For a comma list of entries "code=text": the text of the first entry whose code is the given
// one, else of the last "eng" entry, followed by one NUL unit and the whole value; the whole
// value alone when neither exists.
Text PickLocalizedTextForCode(const Text& value, const Text& code);

} // namespace ovhw
