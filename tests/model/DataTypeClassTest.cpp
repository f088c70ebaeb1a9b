/*
 * Checks how ClassifyDataTypeName sorts data type names into classes, ignoring case. An empty name
 * counts as a byte array and an unknown one as unsigned.
 */
#include "model/DataTypeClass.h"

#include <gtest/gtest.h>

using namespace qx::ecat::configurator::logic;

// BYTEARRAY begins with BYTE yet has a class of its own, and IN is the start of INT yet does not
// become signed.
TEST(DataTypeClass, NamesAreClassifiedAsWholeTextsWithoutRegardToCase) {
    const struct {
        const wchar_t* name;
        DataTypeClass expected;
    } cases[] = {
        {L"INT", DataTypeSigned},         {L"Byte", DataTypeSigned},       {L"lint", DataTypeSigned},
        {L"UINT", DataTypeUnsigned},      {L"WORD", DataTypeUnsigned},     {L"dword", DataTypeUnsigned},
        {L"BITARR8", DataTypeUnsigned},   {L"REAL", DataTypeFloatingPoint}, {L"lreal", DataTypeFloatingPoint},
        {L"bool", DataTypeBoolean},       {L"BIT", DataTypeBoolean},       {L"BYTEARRAY", DataTypeByteArray},
        {L"", DataTypeByteArray},
        // Unknown names, and known ones that are only a part of the text, count as unsigned.
        {L"uint16", DataTypeUnsigned},    {L"STRING(8)", DataTypeUnsigned}, {L"BOOL ", DataTypeUnsigned},
        {L"IN", DataTypeUnsigned},
    };
    for (const auto& entry : cases) {
        // The name labels the failing row, since the loop goes on after a mismatch.
        EXPECT_EQ(entry.expected, ClassifyDataTypeName(entry.name)) << entry.name;
    }
}
