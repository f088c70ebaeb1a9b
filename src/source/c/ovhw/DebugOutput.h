#pragma once

#include "source/c/ovhw/Text.h"

// The resource tree's diagnostics go to the system debugger output and nowhere else.
namespace ovhw {

void WriteDebugText(const char* text) noexcept;
void WriteDebugText(const Text& text) noexcept;

} // namespace ovhw
