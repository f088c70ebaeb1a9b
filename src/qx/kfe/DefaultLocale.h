#pragma once

#include <locale>

namespace qx::kfe {

// The process default locale: the user's environment locale, or the "C" locale when the C++
// run-time library cannot build that one. Built once, on first use, and kept until unload.
const std::locale& GetDefaultLocale();

} // namespace qx::kfe
