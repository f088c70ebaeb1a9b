#pragma once

#include <windows.h>

namespace qx::test {

// Waits until the caller is the only thread that the system lists for this process, polling for
// at most `limitMs` milliseconds. Answers whether it got there.
bool WaitUntilNoOtherThreadIsLeft(DWORD limitMs) noexcept;

} // namespace qx::test
