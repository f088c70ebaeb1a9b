/*
 * Maps a data type name to its class by searching a fixed table, with separate answers for the
 * empty name and for names the table lacks.
 */
#include "model/DataTypeClass.h"

namespace qx::ecat::configurator::logic {
namespace {

struct NamedClass {
    const wchar_t* name;
    DataTypeClass typeClass;
};

// The names are all different, so their order has no effect on the result. A type that should not
// count as unsigned needs an entry here.
constexpr NamedClass kNamedClasses[] = {
    {L"INT", DataTypeSigned},         {L"BYTE", DataTypeSigned},       {L"DINT", DataTypeSigned},
    {L"SINT", DataTypeSigned},        {L"INT24", DataTypeSigned},      {L"INT32", DataTypeSigned},
    {L"INT40", DataTypeSigned},       {L"INT48", DataTypeSigned},      {L"INT56", DataTypeSigned},
    {L"INT64", DataTypeSigned},       {L"LINT", DataTypeSigned},       {L"UINT", DataTypeUnsigned},
    {L"USINT", DataTypeUnsigned},     {L"UDINT", DataTypeUnsigned},    {L"BITARR8", DataTypeUnsigned},
    {L"WORD", DataTypeUnsigned},      {L"DWORD", DataTypeUnsigned},    {L"UINT24", DataTypeUnsigned},
    {L"UINT32", DataTypeUnsigned},    {L"UINT40", DataTypeUnsigned},   {L"UINT48", DataTypeUnsigned},
    {L"UINT56", DataTypeUnsigned},    {L"UINT64", DataTypeUnsigned},   {L"ULINT", DataTypeUnsigned},
    {L"REAL", DataTypeFloatingPoint}, {L"LREAL", DataTypeFloatingPoint}, {L"BOOL", DataTypeBoolean},
    {L"BIT", DataTypeBoolean},        {L"BYTEARRAY", DataTypeByteArray},
};

} // namespace

DataTypeClass ClassifyDataTypeName(const qx::kfe::StringBase<wchar_t>& name) {
    // Has to come before the search: an empty name matches no entry and would otherwise end up as
    // unsigned.
    if (name.IsEmpty()) {
        return DataTypeByteArray;
    }
    for (const NamedClass& entry : kNamedClasses) {
        if (name == entry.name) {
            return entry.typeClass;
        }
    }
    // A name such as "UINT16" isn't in the table and gets its class here.
    return DataTypeUnsigned;
}

} // namespace qx::ecat::configurator::logic
