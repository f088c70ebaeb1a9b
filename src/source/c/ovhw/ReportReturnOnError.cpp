#include "source/c/ovhw/ReportReturnOnError.h"

#include "qx/kfe/NumberConversion.h"
#include "source/c/ovhw/DebugOutput.h"
#include "source/c/ovhw/Text.h"

#include <string>

namespace ovhw {

HRESULT ReportReturnOnError(HRESULT result, const char* sourceFile, int line, const char* expression) noexcept {
    try {
        std::string report("\novhw::ReportReturnOnError; \"");
        report += sourceFile != nullptr ? sourceFile : "";
        report += "\"(";
        report += std::to_string(line);
        report += "): result:0x";
        report += AnsiText(qx::kfe::Int32ToString(static_cast<std::int32_t>(result), 16)).c_str();
        if (expression != nullptr) {
            report += "; expr:\"";
            report += expression;
            report += "\"";
        }
        report += "\n";
        WriteDebugText(report.c_str());
    } catch (...) {
        // A trace that cannot be written must not change what the caller answers.
    }
    return result;
}

} // namespace ovhw
