/*
 * Turns wide text into what the command line prints: one function converts it to UTF-8 and writes
 * it to a stream, the other quotes and escapes it so that it stays on one line.
 */
#include "OvhostOutput.h"

#include <cwchar>

#include <windows.h>

void WriteText(std::FILE* stream, const std::wstring& text) {
    if (text.empty()) {
        return;
    }
    // This first call only measures. Passing the explicit length keeps a terminating NUL out of
    // the count and lets embedded NULs through.
    const int bytes = ::WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0,
                                            nullptr, nullptr);
    std::string utf8(static_cast<size_t>(bytes), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), utf8.data(), bytes, nullptr,
                          nullptr);
    std::fwrite(utf8.data(), 1, utf8.size(), stream);
    std::fflush(stream);
}

std::wstring QuotedText(const std::wstring& text) {
    std::wstring quoted = L"\"";
    for (const wchar_t unit : text) {
        switch (unit) {
        case L'"':
            quoted += L"\\\"";
            break;
        case L'\\':
            quoted += L"\\\\";
            break;
        case L'\n':
            quoted += L"\\n";
            break;
        case L'\r':
            quoted += L"\\r";
            break;
        case L'\t':
            quoted += L"\\t";
            break;
        default:
            if (unit < 0x20) {
                wchar_t escaped[8] = {};
                std::swprintf(escaped, 8, L"\\u%04X", static_cast<unsigned>(unit));
                quoted += escaped;
            } else {
                quoted += unit;
            }
        }
    }
    return quoted + L"\"";
}
