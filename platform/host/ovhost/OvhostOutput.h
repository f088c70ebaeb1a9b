#pragma once

#include <cstdio>
#include <string>

// Writes the text as UTF-8, whatever the console's code page.
void WriteText(std::FILE* stream, const std::wstring& text);

// The text in double quotes with `\"`, `\\`, `\n`, `\r`, `\t` and `\uXXXX` (four upper-case hex
// digits) for any other unit below 0x20, so that it never breaks a line. Throws std::bad_alloc.
std::wstring QuotedText(const std::wstring& text);
