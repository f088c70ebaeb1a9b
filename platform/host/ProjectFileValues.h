#pragma once

#include "HostProperty.h"

#include <windows.h>

#include <optional>
#include <string>
#include <string_view>

// The texts that stand for values in the project file: property types, property values and
// GUIDs. Every form is read strictly, so that what the writer writes is the only spelling of a
// value and a file read and written again comes out the same.

// "boolean", "int32", "uint32", "int64", "text".
const char* ProjectFileTypeName(HostProperty::Type type) noexcept;
std::optional<HostProperty::Type> ProjectFileTypeOf(std::string_view name) noexcept;

// The number of a non-text property as the file writes it: "true"/"false" or the decimal
// number. Throws std::bad_alloc.
std::string ProjectFileNumberText(const HostProperty& property);
// Reads the value of a non-text type into property.number; false when the text is not a value
// of the type (no sign on unsigned numbers, no spaces, within the type's range).
bool ReadProjectFileNumber(HostProperty::Type type, std::string_view text, HostProperty& property) noexcept;
// What a value of the type is, for messages: "an unsigned 32-bit number", ...
const char* ProjectFileValueKind(HostProperty::Type type) noexcept;

// "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}", upper-case. Throws std::bad_alloc.
std::string ProjectFileGuidText(const GUID& guid);
// The 38-character form, hexadecimal digits of either case; nothing else.
std::optional<GUID> ReadProjectFileGuid(std::string_view text) noexcept;
