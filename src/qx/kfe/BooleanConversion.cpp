/*
 * Turns a bool into one of two texts chosen by the caller, and reads a bool back from two fixed
 * words.
 */
#include "qx/kfe/BooleanConversion.h"

#include "qx/kfe/Exception.h"
#include "qx/kfe/Throw.h"

namespace qx::kfe {

StringBase<wchar_t> BooleanToString(bool value, const StringBase<wchar_t>& trueText,
                                    const StringBase<wchar_t>& falseText) {
    return value ? trueText : falseText;
}

bool StringToBoolean(const StringBase<wchar_t>& text) {
    if (text == L"True") {
        return true;
    }
    if (text == L"False") {
        return false;
    }
    // There is no default: "1" or an empty text ends here.
    QX_THROW(exception::UnableToConvert());
}

} // namespace qx::kfe
