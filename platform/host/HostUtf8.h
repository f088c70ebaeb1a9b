#pragma once

#include <string>
#include <string_view>

// UTF-16 and UTF-8, as the project file stores its texts.

// Appends the text as UTF-8; false, with out as it was, for a surrogate without its partner.
// Throws std::bad_alloc.
bool AppendUtf8(std::wstring_view text, std::string& out);
// The UTF-16 form of well-formed UTF-8 (as expat hands it out). Throws std::bad_alloc.
std::wstring WideFromUtf8(std::string_view text);
