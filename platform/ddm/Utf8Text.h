// UTF-8 (as expat hands out every text) to the UTF-16 texts that the records hold.
#pragma once

#include <string>
#include <string_view>

namespace qxecatddm {

// Expat delivers well-formed UTF-8 only; a sequence of four bytes becomes a surrogate pair.
// Throws only std::bad_alloc.
void AppendUtf8AsUtf16(std::wstring& out, std::string_view utf8);

std::wstring Utf8ToUtf16(std::string_view utf8);

} // namespace qxecatddm
