/*
 * Passes diagnostics on to the Windows debugger output, 8-bit and 16-bit texts each through the
 * matching system call.
 */
#include "source/c/ovhw/DebugOutput.h"

#include <windows.h>

namespace ovhw {

void WriteDebugText(const char* text) noexcept {
    OutputDebugStringA(text);
}

void WriteDebugText(const Text& text) noexcept {
    OutputDebugStringW(text.c_str());
}

} // namespace ovhw
