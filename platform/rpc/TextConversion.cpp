/*
 * Converts UTF-8 to wide text and, by way of that, to the ANSI code page, measuring first and then
 * filling a string of that size.
 */
#include "TextConversion.h"

#include "DescriptionError.h"

#include <windows.h>

namespace qxecatrpc {

std::wstring Utf8ToWide(std::string_view text) {
    // MultiByteToWideChar fails on a length of 0, so without this exit an empty text would be
    // refused as invalid.
    if (text.empty()) {
        return {};
    }
    // The source length is passed explicitly, so the result counts no terminating NUL.
    const int length = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text.data(),
                                           static_cast<int>(text.size()), nullptr, 0);
    if (length <= 0) {
        throw DescriptionError("text is not valid UTF-8");
    }
    std::wstring wide(static_cast<size_t>(length), L'\0');
    MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text.data(), static_cast<int>(text.size()),
                        wide.data(), length);
    return wide;
}

std::string Utf8ToAnsi(std::string_view text) {
    const std::wstring wide = Utf8ToWide(text);
    if (wide.empty()) {
        return {};
    }
    BOOL lossy = FALSE;
    // lossy is set when a character had to be replaced by the default one; such a text is refused,
    // not altered.
    const int length = WideCharToMultiByte(CP_ACP, 0, wide.data(), static_cast<int>(wide.size()), nullptr, 0,
                                           nullptr, &lossy);
    if (length <= 0 || lossy) {
        throw DescriptionError("text has no form in the ANSI code page");
    }
    std::string ansi(static_cast<size_t>(length), '\0');
    WideCharToMultiByte(CP_ACP, 0, wide.data(), static_cast<int>(wide.size()), ansi.data(), length, nullptr,
                        nullptr);
    return ansi;
}

} // namespace qxecatrpc
