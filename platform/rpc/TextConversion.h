// Conversions of the description's UTF-8 texts into the forms the records carry.
#pragma once

#include <string>
#include <string_view>

namespace qxecatrpc {

// Throw DescriptionError for a text that is not valid UTF-8 or has no form in the target.
std::wstring Utf8ToWide(std::string_view text);
std::string Utf8ToAnsi(std::string_view text);

} // namespace qxecatrpc
