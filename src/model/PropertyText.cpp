/*
 * Fixes the one text form that property values are written in and read back from, by handing each
 * type to the shared conversions with base 10 or the True and False words.
 */
#include "model/PropertyText.h"

#include "qx/kfe/BooleanConversion.h"
#include "qx/kfe/NumberConversion.h"

namespace qx::ecat::configurator::logic {

using qx::kfe::StringBase;

StringBase<wchar_t> UInt32PropertyText(std::uint32_t value) {
    return qx::kfe::UInt32ToString(value, 10);
}

StringBase<wchar_t> Int32PropertyText(std::int32_t value) {
    return qx::kfe::Int32ToString(value, 10);
}

StringBase<wchar_t> BooleanPropertyText(bool value) {
    // PropertyTextToBoolean accepts these two words, so a written value reads back.
    return qx::kfe::BooleanToString(value, L"True", L"False");
}

std::uint32_t PropertyTextToUInt32(const StringBase<wchar_t>& text) {
    return qx::kfe::WStringToUInt32(text, 10);
}

std::int32_t PropertyTextToInt32(const StringBase<wchar_t>& text) {
    return qx::kfe::StringToInt32(text, 10);
}

bool PropertyTextToBoolean(const StringBase<wchar_t>& text) {
    return qx::kfe::StringToBoolean(text);
}

} // namespace qx::ecat::configurator::logic
