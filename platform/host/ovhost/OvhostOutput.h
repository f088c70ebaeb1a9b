#pragma once

#include <cstdio>
#include <string>

// Writes the text as UTF-8, whatever the console's code page.
void WriteText(std::FILE* stream, const std::wstring& text);
