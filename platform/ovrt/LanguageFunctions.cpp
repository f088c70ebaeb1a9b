/*
 * Writes a language name into the caller's buffer as a length byte followed by the characters,
 * without a NUL. The OVRT_LANGUAGE environment variable decides when it is set and not empty.
 * Otherwise the Windows user interface language is mapped to a name, with English for languages
 * that have no case of their own.
 */
#include <ovrt/HostRuntime.h>

#include <windows.h>

#include <algorithm>
#include <string>

namespace {

std::string WindowsUiLanguageName() {
    const LANGID language = GetUserDefaultUILanguage();
    switch (PRIMARYLANGID(language)) {
    case LANG_JAPANESE:
        return "Japanese";
    case LANG_CHINESE:
        return SUBLANGID(language) == SUBLANG_CHINESE_SIMPLIFIED ||
                       SUBLANGID(language) == SUBLANG_CHINESE_SINGAPORE
                   ? "ChineseS"
                   : "ChineseT";
    default:
        return "English";
    }
}

std::string ConfiguredLanguageName() {
    const DWORD required = GetEnvironmentVariableA("OVRT_LANGUAGE", nullptr, 0);
    // The size includes the NUL, so 0 means unset and 1 means empty.
    if (required <= 1) {
        return WindowsUiLanguageName();
    }
    std::string name(required, '\0');
    // On success this call returns the length without the NUL, so resize cuts off the extra byte.
    name.resize(GetEnvironmentVariableA("OVRT_LANGUAGE", name.data(), required));
    return name;
}

} // namespace

extern "C" void HOST_RUNTIME_CALL GetLangStr(unsigned char* buffer) {
    if (buffer == nullptr) {
        return;
    }
    try {
        const std::string name = ConfiguredLanguageName();
        // One length byte counts to 255, so the buffer may need up to 256 bytes.
        const std::size_t length = std::min<std::size_t>(name.size(), 255);
        buffer[0] = static_cast<unsigned char>(length);
        std::copy_n(name.data(), length, buffer + 1);
    } catch (const std::bad_alloc&) {
        buffer[0] = 0;
    }
}
