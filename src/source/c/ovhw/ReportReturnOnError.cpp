/*
 * Builds a one-line trace of a failed HRESULT and writes it to the debugger output, passing the
 * result through unchanged. Building the text can throw, so the catch-all is what lets the tracing
 * function be noexcept.
 */
#include "source/c/ovhw/ReportReturnOnError.h"

#include "qx/kfe/NumberConversion.h"
#include "source/c/ovhw/DebugOutput.h"

namespace ovhw {

AnsiText ReturnOnErrorReport(HRESULT result, const char* sourceFile, int line, const char* expression) {
    AnsiText report("\novhw::ReportReturnOnError; \"");
    // A null file leaves an empty pair of quotes, while a null expression drops its whole field.
    report += sourceFile != nullptr ? sourceFile : "";
    report += "\"(";
    report.Append(AnsiText(qx::kfe::Int32ToString(line, 10)));
    report += "): result:0x";
    // S_FALSE reads result:0x1 and E_FAIL reads result:0x80004005.
    report.Append(AnsiText(qx::kfe::Int32ToString(static_cast<std::int32_t>(result), 16)));
    if (expression != nullptr) {
        report += "; expr:\"";
        report += expression;
        report += "\"";
    }
    report += "\n";
    return report;
}

HRESULT ReportReturnOnError(HRESULT result, const char* sourceFile, int line, const char* expression) noexcept {
    try {
        WriteDebugText(ReturnOnErrorReport(result, sourceFile, line, expression).c_str());
    } catch (...) {
        // A trace that cannot be written must not change what the caller answers.
    }
    return result;
}

} // namespace ovhw
