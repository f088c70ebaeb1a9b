/*
 * Polls the system's thread list until the caller is the only thread of its process or the time is
 * up.
 */
#include "support/OtherThreads.h"

#include "qx/kfe/osdep/ScopedHandle.h"

#include <tlhelp32.h>

namespace {

// Threads other than the caller that the system lists for this process; -1 when the list cannot
// be read.
long OtherThreadsOfThisProcess() noexcept {
    // A thread snapshot covers the whole system whatever process id is passed, hence the owner
    // check in the loop.
    const qx::kfe::osdep::ScopedHandle snapshot(::CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0));
    if (!snapshot.IsValid()) {
        return -1;
    }
    const DWORD process = ::GetCurrentProcessId();
    const DWORD self = ::GetCurrentThreadId();
    long others = 0;
    THREADENTRY32 entry{};
    entry.dwSize = sizeof entry;
    for (BOOL more = ::Thread32First(snapshot.Get(), &entry); more;
         more = ::Thread32Next(snapshot.Get(), &entry)) {
        if (entry.th32OwnerProcessID == process && entry.th32ThreadID != self) {
            ++others;
        }
    }
    return others;
}

} // namespace

namespace qx::test {

bool WaitUntilNoOtherThreadIsLeft(DWORD limitMs) noexcept {
    const ULONGLONG end = ::GetTickCount64() + limitMs;
    // An unreadable list (-1) also differs from 0 and is retried until the limit. A limit of 0
    // still gets one look.
    while (OtherThreadsOfThisProcess() != 0) {
        if (::GetTickCount64() >= end) {
            return false;
        }
        ::Sleep(1);
    }
    return true;
}

} // namespace qx::test
