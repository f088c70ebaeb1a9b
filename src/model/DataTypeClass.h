#pragma once

#include "qx/kfe/StringBase.h"

#include <cstdint>

namespace qx::ecat::configurator::logic {

// The class of an I/O entry's data type, as the provider turns entries into I/O variables.
enum DataTypeClass : std::uint32_t {
    DataTypeSigned = 0,
    DataTypeUnsigned = 1,
    DataTypeFloatingPoint = 2,
    DataTypeBoolean = 3,
    DataTypeByteArray = 4,
};

// The class of a device profile's data type name, the whole name compared without regard to
// case. A name that is not known counts as unsigned; the empty name as a byte array. "BYTE" is
// signed, unlike "WORD" and "DWORD".
DataTypeClass ClassifyDataTypeName(const qx::kfe::StringBase<wchar_t>& name);

} // namespace qx::ecat::configurator::logic
