// The host's data type code of a PDO entry, by data type class and bit length.

#include "provider/IOVariableTypeCode.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

using namespace qx::ecat::configurator::logic;
using qx::ecat::configurator::ov::IOVariableTypeCode;

// The table tries both sides of each limit. Integer widths go up to the next of 8, 16, 32 and 64
// bits, so signed 9 gives 3 just as 16 does, and 65 gives none.
TEST(IOVariableTypeCodeTest, EachClassAndWidthGivesTheHostsCodeOrNone) {
    // An empty optional keeps \"no code\" apart from code 0, which is what a Boolean gets.
    constexpr auto none = std::nullopt;
    const struct {
        DataTypeClass type;
        std::uint32_t bits;
        std::optional<ULONG> code;
    } cases[] = {
        {DataTypeSigned, 0, none},       {DataTypeSigned, 1, 4},          {DataTypeSigned, 8, 4},
        {DataTypeSigned, 9, 3},          {DataTypeSigned, 16, 3},         {DataTypeSigned, 17, 2},
        {DataTypeSigned, 32, 2},         {DataTypeSigned, 33, 1},         {DataTypeSigned, 64, 1},
        {DataTypeSigned, 65, none},      {DataTypeUnsigned, 0, none},     {DataTypeUnsigned, 1, 8},
        {DataTypeUnsigned, 8, 8},        {DataTypeUnsigned, 9, 7},        {DataTypeUnsigned, 16, 7},
        {DataTypeUnsigned, 17, 6},       {DataTypeUnsigned, 32, 6},       {DataTypeUnsigned, 33, 5},
        {DataTypeUnsigned, 64, 5},       {DataTypeUnsigned, 65, none},    {DataTypeFloatingPoint, 0, 10},
        {DataTypeFloatingPoint, 32, 10}, {DataTypeFloatingPoint, 33, 9},  {DataTypeFloatingPoint, 64, 9},
        {DataTypeFloatingPoint, 65, none}, {DataTypeBoolean, 0, 0},       {DataTypeBoolean, 1, 0},
        {DataTypeBoolean, 128, 0},       {DataTypeByteArray, 8, none},    {DataTypeByteArray, 0, none},
    };
    // Width 0 depends on the class: integers get no code, floating point gets 10 like 32 bits, and
    // a Boolean ignores its width altogether, so 128 bits still give 0.
    for (const auto& row : cases) {
        EXPECT_EQ(row.code, IOVariableTypeCode(row.type, row.bits))
            << "class " << row.type << ", " << row.bits << " bits";
    }
}

} // namespace
