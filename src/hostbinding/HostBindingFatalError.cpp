/*
 * Turns a failed host binding into a message and the end of the process, with ExitFatally as the
 * common last step.
 */
#include "hostbinding/HostBindingFatalError.h"

#include <windows.h>

#include <cstdio>

namespace {

[[noreturn]] void ExitFatally(const char* text) noexcept {
    MessageBoxA(nullptr, text, "Fatal Error", MB_ICONHAND | MB_TASKMODAL);
    ExitProcess(1);
}

} // namespace

void ExitWithNoHostRuntime() noexcept {
    ExitFatally("orvanav.lib was not called from a Orvana process.");
}

void ExitWithNoHostFunctionSlot(const char* name) noexcept {
    char text[256];
    // The fixed text takes 157 characters, so a 23-character name makes 180; snprintf would cut a
    // longer text at 255 and still terminate it.
    std::snprintf(text, sizeof text,
                  "orvanav.lib was unable to locate a suitable location to resolve \"%s\". This may happen "
                  "when too many instances of Orvana have been loaded into the same process.",
                  name);
    ExitFatally(text);
}

void ExitWithMissingHostFunction(const char* name) noexcept {
    char text[256];
    std::snprintf(text, sizeof text, "orvanav.lib could not locate \"%s\".", name);
    ExitFatally(text);
}
