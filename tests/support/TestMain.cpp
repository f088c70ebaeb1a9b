#include "support/ObjectHandle.h"
#include "support/OtherThreads.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fcntl.h>
#include <io.h>
#include <objbase.h>
#include <windows.h>

namespace {

// A crash must fail the test. Left to Wine, an unhandled exception goes to its automatic
// debugger, which prints a backtrace and lets the process end with code 0.
LONG WINAPI EndOnUnhandledException(EXCEPTION_POINTERS* exception) {
    const DWORD code = exception->ExceptionRecord->ExceptionCode;
    std::fprintf(stderr, "unhandled exception 0x%08lx at %p\n", static_cast<unsigned long>(code),
                 exception->ExceptionRecord->ExceptionAddress);
    std::fflush(stderr);
    TerminateProcess(GetCurrentProcess(), code == 0 ? 3 : code);
    return EXCEPTION_CONTINUE_SEARCH;
}

// Test processes run the module's code the way the host does: on a thread inside a
// single-threaded COM apartment. Stores the verdict in the int that `verdict` points to.
DWORD WINAPI RunAllTestsInApartment(void* verdict) {
    int& result = *static_cast<int*>(verdict);
    if (FAILED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))) {
        std::fprintf(stderr, "COM could not be initialised\n");
        result = 2;
        return 0;
    }
    result = RUN_ALL_TESTS();
    CoUninitialize();
    return 0;
}

} // namespace

// Wine 8 can crash inside its own signal handling (SIGSEGV, after the verdict is printed) when a
// process ends while another of its threads is still alive and has to be killed. GoogleTest
// keeps such a thread: the first SCOPED_TRACE on a thread starts a watcher thread that waits for
// that thread to end. The tests therefore run on a thread of their own, whose watcher ends once
// that thread has ended, and the process ends only when no other thread is left.
int main(int argc, char** argv) {
    // CTest parses the test list line by line; text mode would end every line with CR.
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
    SetUnhandledExceptionFilter(EndOnUnhandledException);
    testing::InitGoogleTest(&argc, argv);

    int result = 2;
    const paxum::test::ObjectHandle tests(CreateThread(nullptr, 0, RunAllTestsInApartment, &result, 0, nullptr));
    if (!tests || WaitForSingleObject(tests.Get(), INFINITE) != WAIT_OBJECT_0) {
        std::fprintf(stderr, "the thread for the tests could not be run\n");
        return 2;
    }
    if (!qx::test::WaitUntilNoOtherThreadIsLeft(10000)) {
        std::fprintf(stderr, "threads of the test process were still running when it ended\n");
    }
    // Ending here skips the static destructors and the DLL detach notifications of a process
    // whose verdict is reached.
    std::fflush(stdout);
    std::fflush(stderr);
    TerminateProcess(GetCurrentProcess(), static_cast<UINT>(result));
    return result;
}
