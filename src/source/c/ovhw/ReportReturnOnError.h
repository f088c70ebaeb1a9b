#pragma once

#include <windows.h>

namespace ovhw {

// Traces a failed result with where it arose to the debugger output and answers the result, so
// that a call site can trace and return in one expression. expression may be null.
HRESULT ReportReturnOnError(HRESULT result, const char* sourceFile, int line, const char* expression) noexcept;

} // namespace ovhw
