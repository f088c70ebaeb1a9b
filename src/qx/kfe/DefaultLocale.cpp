#include "qx/kfe/DefaultLocale.h"

#include <exception>

namespace qx::kfe {

namespace {

std::locale BuildDefaultLocale() {
    try {
        return std::locale("");
    } catch (const std::exception&) {
        // The run-time library refuses environment locale names it does not know.
        return std::locale("C");
    }
}

} // namespace

const std::locale& GetDefaultLocale() {
    static const std::locale locale = BuildDefaultLocale();
    return locale;
}

} // namespace qx::kfe
