#include <gtest/gtest.h>

#include <cstdio>
#include <fcntl.h>
#include <io.h>
#include <objbase.h>
#include <windows.h>

// A crash must fail the test. Left to Wine, an unhandled exception goes to its automatic
// debugger, which prints a backtrace and lets the process end with code 0.
static LONG WINAPI EndOnUnhandledException(EXCEPTION_POINTERS* exception) {
    const DWORD code = exception->ExceptionRecord->ExceptionCode;
    std::fprintf(stderr, "unhandled exception 0x%08lx at %p\n", static_cast<unsigned long>(code),
                 exception->ExceptionRecord->ExceptionAddress);
    std::fflush(stderr);
    TerminateProcess(GetCurrentProcess(), code == 0 ? 3 : code);
    return EXCEPTION_CONTINUE_SEARCH;
}

// Test processes run the module's code the way the host does: on a thread inside a
// single-threaded COM apartment.
int main(int argc, char** argv) {
    // CTest parses the test list line by line; text mode would end every line with CR.
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
    SetUnhandledExceptionFilter(EndOnUnhandledException);
    testing::InitGoogleTest(&argc, argv);
    if (FAILED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))) {
        std::fprintf(stderr, "COM could not be initialised\n");
        return 2;
    }
    const int result = RUN_ALL_TESTS();
    CoUninitialize();
    // Wine 8 now and then crashes on its own side while a process runs its exit path under
    // load, after every test has passed; ending here keeps the verdict that was reached.
    std::fflush(stdout);
    std::fflush(stderr);
    TerminateProcess(GetCurrentProcess(), static_cast<UINT>(result));
    return result;
}
