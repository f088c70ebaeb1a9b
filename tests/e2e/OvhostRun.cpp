#include "OvhostRun.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <thread>

namespace e2e {
namespace {

// One end of a pipe for the child, the other for us; both closed when the pipe goes.
struct Pipe {
    HANDLE read = nullptr;
    HANDLE write = nullptr;
    Pipe() {
        SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
        EXPECT_TRUE(::CreatePipe(&read, &write, &inherit, 0));
        ::SetHandleInformation(read, HANDLE_FLAG_INHERIT, 0);
    }
    ~Pipe() {
        CloseWrite();
        ::CloseHandle(read);
    }
    void CloseWrite() {
        if (write != nullptr) {
            ::CloseHandle(write);
            write = nullptr;
        }
    }
};

std::string ReadAll(HANDLE handle) {
    std::string text;
    char buffer[4096];
    DWORD read = 0;
    while (::ReadFile(handle, buffer, sizeof buffer, &read, nullptr) && read != 0) {
        text.append(buffer, read);
    }
    return text;
}

} // namespace

OvhostRun RunOvhost(const std::wstring& arguments) {
    Pipe out;
    Pipe err;
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = nullptr;
    startup.hStdOutput = out.write;
    startup.hStdError = err.write;
    std::wstring commandLine = L"ovhost.exe " + arguments;
    PROCESS_INFORMATION process{};
    OvhostRun run;
    if (!::CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup,
                          &process)) {
        ADD_FAILURE() << "ovhost.exe did not start: " << ::GetLastError();
        return run;
    }
    out.CloseWrite();
    err.CloseWrite();
    // Both pipes are drained at once, so a child that fills one never waits on the other.
    std::thread errReader([&] { run.err = ReadAll(err.read); });
    run.out = ReadAll(out.read);
    errReader.join();
    ::WaitForSingleObject(process.hProcess, INFINITE);
    ::GetExitCodeProcess(process.hProcess, &run.exitCode);
    ::CloseHandle(process.hThread);
    ::CloseHandle(process.hProcess);
    return run;
}

} // namespace e2e
