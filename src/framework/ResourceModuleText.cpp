/*
 * Fetches text and small icons from a module's resources, with text read as ANSI and then widened
 * by one call that measures and one that converts.
 */
#include "framework/ResourceModuleText.h"

namespace {

constexpr int kStringCapacity = 1024;

} // namespace

qx::kfe::StringBase<wchar_t> LoadResourceModuleString(HMODULE module, UINT id) {
    if (module == nullptr) {
        return {};
    }
    char text[kStringCapacity] = {};
    const int length = ::LoadStringA(module, id, text, kStringCapacity);
    if (length <= 0) {
        return {};
    }
    // length leaves out the terminator, so units does too and the string gets exactly the
    // converted characters.
    const int units = ::MultiByteToWideChar(CP_THREAD_ACP, 0, text, length, nullptr, 0);
    if (units <= 0) {
        return {};
    }
    qx::kfe::StringBase<wchar_t> wide(static_cast<qx::kfe::StringBase<wchar_t>::size_type>(units), L'\0');
    ::MultiByteToWideChar(CP_THREAD_ACP, 0, text, length, wide.At(0), units);
    return wide;
}

HICON LoadResourceModuleIcon(HMODULE module, WORD id) noexcept {
    // LoadImageA takes a null module as a request for a predefined system image.
    if (module == nullptr) {
        return nullptr;
    }
    return static_cast<HICON>(::LoadImageA(module, MAKEINTRESOURCEA(id), IMAGE_ICON,
                                           ::GetSystemMetrics(SM_CXSMICON), ::GetSystemMetrics(SM_CYSMICON),
                                           LR_SHARED));
}
