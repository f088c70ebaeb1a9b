/*
 * Writes a name as UTF-8 into a fixed field, cutting a long one between whole characters.
 */
#include "model/SearchName.h"

#include "qx/kfe/Utf8.h"

namespace qx::ecat::configurator::logic {
namespace {

bool IsHighSurrogate(wchar_t unit) noexcept {
    return unit >= 0xD800 && unit <= 0xDBFF;
}

bool IsLowSurrogate(wchar_t unit) noexcept {
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

} // namespace

void WriteSearchName(const qx::kfe::StringBase<wchar_t>& name, char* field, std::uint32_t fieldSize) {
    // One byte is kept for the NUL, so fieldSize must be at least 1.
    const std::uint32_t room = fieldSize - 1;
    const wchar_t* const begin = name.c_str();
    const wchar_t* const end = begin + name.Length();
    const wchar_t* cut = begin;
    std::uint32_t bytes = 0;
    while (cut != end) {
        const wchar_t* next = cut + 1;
        // A surrogate pair is measured as one character and never split.
        if (IsHighSurrogate(*cut) && next != end && IsLowSurrogate(*next)) {
            ++next;
        }
        const std::uint32_t size = qx::kfe::Utf8Length(cut, next);
        // With a room of 3, "aé€" stops after 1 + 2 bytes, as the euro sign needs 3 more.
        if (bytes + size > room) {
            break;
        }
        bytes += size;
        cut = next;
    }
    char* const written = qx::kfe::WideToUtf8Into(begin, cut, field, field + room);
    *written = '\0';
}

} // namespace qx::ecat::configurator::logic
