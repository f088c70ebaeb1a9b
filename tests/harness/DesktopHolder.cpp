// Holds the Wine desktop of a test prefix open for as long as the Wine server runs.
//
// The first process of a prefix that needs the desktop starts Wine's desktop process, which
// inherits that process's Unix stderr and lives until a second after the desktop's last user has
// gone. Started by a test, it would keep CTest's pipe of that test open for the whole run, so the
// test would end only with the run (and time out in a long one). tools/wine-run starts this
// program with null stdio instead: it brings the desktop up and leaves a process behind that uses
// it until the server is stopped.
//
//   wine_desktop_holder.exe          start the desktop and the holder unless one runs already;
//                                    answer 0 once both are up
//   wine_desktop_holder.exe --hold   (the holder itself) wait until the server ends the process
#include "support/ObjectHandle.h"

#include <windows.h>

#include <cstring>
#include <string>

namespace {

using paxum::test::ObjectHandle;

// Signalled by the holder once it uses the desktop.
constexpr wchar_t kHolding[] = L"Local\\PaxumTestDesktopHeld";

int Hold() {
    if (GetDesktopWindow() == nullptr) {
        return 1;
    }
    const ObjectHandle holding(OpenEventW(EVENT_MODIFY_STATE, FALSE, kHolding));
    if (!holding || !SetEvent(holding.Get())) {
        return 1;
    }
    Sleep(INFINITE);
    return 0;
}

int StartHolder() {
    const ObjectHandle holding(CreateEventW(nullptr, TRUE, FALSE, kHolding));
    if (!holding) {
        return 1;
    }
    // The holder keeps the event while it lives: a second start finds it and starts no other.
    if (GetLastError() == ERROR_ALREADY_EXISTS) {
        return WaitForSingleObject(holding.Get(), 60000) == WAIT_OBJECT_0 ? 0 : 1;
    }
    wchar_t path[MAX_PATH];
    const DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring command = L"\"" + std::wstring(path, length) + L"\" --hold";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION started{};
    if (length == 0 || length >= MAX_PATH ||
        !CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, DETACHED_PROCESS, nullptr,
                        nullptr, &startup, &started)) {
        return 1;
    }
    const ObjectHandle process(started.hProcess);
    const ObjectHandle thread(started.hThread);
    // The holder ends on its own only when it fails, which is before it signals.
    const HANDLE waits[] = {holding.Get(), process.Get()};
    return WaitForMultipleObjects(2, waits, FALSE, 60000) == WAIT_OBJECT_0 ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
    return argc == 2 && std::strcmp(argv[1], "--hold") == 0 ? Hold() : StartHolder();
}
