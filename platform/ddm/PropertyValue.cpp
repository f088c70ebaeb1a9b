/*
 * Writes property values into the caller's room and moves texts in and out of fixed-size fields.
 * The writers check their arguments first, then store the value, the type and the size, so a
 * failed call leaves all three untouched. FillText and ReadText are the shared text primitives,
 * and WriteText builds on FillText.
 */
#include "PropertyValue.h"

#include <ddm/DeviceDescriptionManager.h>

#include <cstring>
#include <cwchar>

namespace qxecatddm {

namespace {

template <typename T>
int32_t WriteNumber(T value, uint32_t valueType, uint32_t* type, uint32_t* capacity, void* out) noexcept {
    if (out == nullptr) {
        return kDDInvalidArgument;
    }
    // Without a capacity there is no size check, and the caller vouches for sizeof(T) bytes.
    if (capacity != nullptr && *capacity < sizeof(T)) {
        return kDDCapacityTooSmall;
    }
    // Copied bytewise because the caller's pointer need not be aligned for T.
    std::memcpy(out, &value, sizeof(T));
    if (type != nullptr) {
        *type = valueType;
    }
    if (capacity != nullptr) {
        *capacity = sizeof(T);
    }
    return kDDOk;
}

} // namespace

int32_t WriteBoolean(bool value, uint32_t* type, uint32_t* capacity, void* out) noexcept {
    return WriteNumber<uint8_t>(value ? 1 : 0, kDDValueBoolean, type, capacity, out);
}

int32_t WriteUInt8(uint8_t value, uint32_t* type, uint32_t* capacity, void* out) noexcept {
    return WriteNumber(value, kDDValueUInt8, type, capacity, out);
}

int32_t WriteUInt16(uint16_t value, uint32_t* type, uint32_t* capacity, void* out) noexcept {
    return WriteNumber(value, kDDValueUInt16, type, capacity, out);
}

int32_t WriteUInt32(uint32_t value, uint32_t* type, uint32_t* capacity, void* out) noexcept {
    return WriteNumber(value, kDDValueUInt32, type, capacity, out);
}

int32_t WriteText(std::wstring_view value, uint32_t* type, uint32_t* capacity, void* out) noexcept {
    if (out == nullptr || capacity == nullptr) {
        return kDDInvalidArgument;
    }
    const size_t units = *capacity / sizeof(wchar_t);
    if (units == 0) {
        return kDDCapacityTooSmall;
    }
    // FillText may drop one unit more than the room demands, so the size below is measured on the
    // result. With two-byte characters, "abc" in 6 bytes becomes "ab" and reports 6.
    FillText(static_cast<wchar_t*>(out), units, value);
    if (type != nullptr) {
        *type = kDDValueText;
    }
    *capacity = static_cast<uint32_t>((wcslen(static_cast<const wchar_t*>(out)) + 1) * sizeof(wchar_t));
    return kDDOk;
}

int32_t WriteUInt32List(const std::vector<uint32_t>& values, uint32_t* type, uint32_t* capacity, void* out) noexcept {
    if (out == nullptr || capacity == nullptr) {
        return kDDInvalidArgument;
    }
    // A cut list still answers kDDOk: five values with a capacity of 3 store three and report 3.
    const size_t count = values.size() < *capacity ? values.size() : *capacity;
    if (count > 0) {
        std::memcpy(out, values.data(), count * sizeof(uint32_t));
    }
    if (type != nullptr) {
        *type = kDDValueUInt32List;
    }
    *capacity = static_cast<uint32_t>(count);
    return kDDOk;
}

void FillText(wchar_t* field, size_t units, std::wstring_view text) noexcept {
    // With zero units, units - 1 would wrap to a huge length.
    if (units == 0) {
        return;
    }
    size_t length = text.size() < units - 1 ? text.size() : units - 1;
    // A cut never leaves half a surrogate pair behind.
    if (length < text.size() && length > 0 && text[length - 1] >= 0xD800 && text[length - 1] <= 0xDBFF) {
        --length;
    }
    std::wmemcpy(field, text.data(), length);
    field[length] = L'\0';
}

bool ReadText(const wchar_t* field, size_t units, std::wstring_view& text) noexcept {
    if (field == nullptr) {
        return false;
    }
    const size_t length = wcsnlen(field, units);
    // wcsnlen returns units when it meets no NUL, so the longest text has units - 1 characters. On
    // failure the text argument keeps its old value.
    if (length == units) {
        return false;
    }
    text = std::wstring_view(field, length);
    return true;
}

} // namespace qxecatddm
