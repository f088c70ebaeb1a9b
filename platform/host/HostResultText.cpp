/*
 * Formats a result code as eight hex digits and adds the system's message in brackets when there
 * is one.
 */
#include "HostResultText.h"

#include <cwchar>

std::wstring HostResultText(HRESULT result) {
    wchar_t code[16];
    std::swprintf(code, 16, L"0x%08lX", static_cast<unsigned long>(result));
    wchar_t* text = nullptr;
    const DWORD length = ::FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
        static_cast<DWORD>(result), 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    std::wstring answer(code);
    if (length != 0 && text != nullptr) {
        std::wstring message(text, length);
        // System messages usually end in a line break, which would split the bracketed text.
        while (!message.empty() && (message.back() == L'\n' || message.back() == L'\r' || message.back() == L' ')) {
            message.pop_back();
        }
        if (!message.empty()) {
            answer += L" (" + message + L")";
        }
    }
    ::LocalFree(text);
    return answer;
}
