#pragma once

#include "source/c/ovhw/Text.h"

#include <windows.h>

namespace ovhw {

// Traces a failed result with where it arose to the debugger output and answers the result, so
// that a call site can trace and return in one expression. expression may be null.
HRESULT ReportReturnOnError(HRESULT result, const char* sourceFile, int line, const char* expression) noexcept;

// The trace's text: a line feed, the function's name, the quoted file, the line in brackets,
// the result in upper-case hexadecimal without leading zeros, the quoted expression when there
// is one, and a final line feed. Throws std::bad_alloc.
AnsiText ReturnOnErrorReport(HRESULT result, const char* sourceFile, int line, const char* expression);

} // namespace ovhw
