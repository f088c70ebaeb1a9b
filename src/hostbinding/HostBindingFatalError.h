// The ends of the process when a host function cannot be bound. Each shows a task-modal
// message box titled "Fatal Error" with no owner window, then exits with code 1: a module
// that cannot reach its host's run-time has no way to report a failure to its caller.
#pragma once

// No engine serves the calling thread.
[[noreturn]] void ExitWithNoHostRuntime() noexcept;

// All cache slots of the function serve other engines that are still loaded.
[[noreturn]] void ExitWithNoHostFunctionSlot(const char* name) noexcept;

// The engine does not export the function.
[[noreturn]] void ExitWithMissingHostFunction(const char* name) noexcept;
