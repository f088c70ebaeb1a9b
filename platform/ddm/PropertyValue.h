// Writing one property value into the caller's room, as DeviceProfile::GetProperty promises:
// the type when asked for, the value cut to the capacity, and what was written.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace qxecatddm {

// Each answers kDDOk, kDDInvalidArgument (no value pointer; no capacity for a text or list) or
// kDDCapacityTooSmall (room for less than an empty text, one value or the number's size).
int32_t WriteBoolean(bool value, uint32_t* type, uint32_t* capacity, void* out) noexcept;
int32_t WriteUInt8(uint8_t value, uint32_t* type, uint32_t* capacity, void* out) noexcept;
int32_t WriteUInt16(uint16_t value, uint32_t* type, uint32_t* capacity, void* out) noexcept;
int32_t WriteUInt32(uint32_t value, uint32_t* type, uint32_t* capacity, void* out) noexcept;
// The capacity is in bytes and holds the NUL; an odd byte is not used.
int32_t WriteText(std::wstring_view value, uint32_t* type, uint32_t* capacity, void* out) noexcept;
// The capacity is a number of values; a longer list is cut.
int32_t WriteUInt32List(const std::vector<uint32_t>& values, uint32_t* type, uint32_t* capacity, void* out) noexcept;

// Copies the text into a record field of units characters, cut to leave room for the NUL.
void FillText(wchar_t* field, size_t units, std::wstring_view text) noexcept;

template <size_t Units>
void FillText(wchar_t (&field)[Units], std::wstring_view text) noexcept {
    FillText(field, Units, text);
}

// A NUL-terminated text of at most units characters inside the field, or false.
bool ReadText(const wchar_t* field, size_t units, std::wstring_view& text) noexcept;

} // namespace qxecatddm
