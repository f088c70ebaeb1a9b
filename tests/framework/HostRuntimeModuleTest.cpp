/*
 * Checks which engine module the host runtime picks for its calls, and that its setters can be
 * watched. The tests load engines, change the set module and the thread slot, then compare
 * GetHostRuntimeModule with the engine that owns a handle newly made by DSNewHClr. A thread slot
 * that names an engine wins over the set module, which in turn comes before an engine found by
 * name. These settings outlast a single call, so the order of steps within a test matters. The
 * fatal exits and the executables that are their own engine run in separate processes.
 */
#include "support/HostEngineLibrary.h"
#include "MessageBoxCapture.h"

#include "hostbinding/HostRuntimeModule.h"

#include <ovrt/HostRuntime.h>

#include <gtest/gtest.h>

#include <windows.h>

#include <cstring>
#include <string>
#include <thread>

namespace qx::test {
namespace {

using HostRuntimeModuleTest = HostEngineSelectionTest;

// The executable's folder, with a trailing separator.
std::string ExecutableFolder() {
    char path[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string folder = path;
    return folder.substr(0, folder.find_last_of("\\/") + 1);
}

// Runs a program of the executable's folder and returns what it printed; its exit code goes
// to exitCode.
std::string RunProgram(const std::string& fileName, DWORD& exitCode) {
    SECURITY_ATTRIBUTES inheritable{sizeof inheritable, nullptr, TRUE};
    HANDLE readEnd = nullptr;
    HANDLE writeEnd = nullptr;
    if (!CreatePipe(&readEnd, &writeEnd, &inheritable, 0)) {
        return "no pipe";
    }
    // The pipe's attributes make both ends inheritable; the child is to get only the write end.
    SetHandleInformation(readEnd, HANDLE_FLAG_INHERIT, 0);
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdOutput = writeEnd;
    startup.hStdError = writeEnd;
    startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    PROCESS_INFORMATION process{};
    std::string commandLine = "\"" + ExecutableFolder() + fileName + "\"";
    const BOOL started = CreateProcessA(nullptr, commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr,
                                        nullptr, &startup, &process);
    // The child now has its own copy. If this one stayed open, the pipe would never end and the
    // read loop below would block after the child's exit.
    CloseHandle(writeEnd);
    std::string output;
    if (started) {
        char buffer[512];
        DWORD got = 0;
        // Reads to the end before waiting for the process: a child that fills the pipe blocks
        // until someone reads, so waiting first could hang both.
        while (ReadFile(readEnd, buffer, sizeof buffer, &got, nullptr) && got > 0) {
            output.append(buffer, got);
        }
        WaitForSingleObject(process.hProcess, INFINITE);
        GetExitCodeProcess(process.hProcess, &exitCode);
        CloseHandle(process.hThread);
        CloseHandle(process.hProcess);
    } else {
        output = "could not start " + commandLine;
    }
    CloseHandle(readEnd);
    return output;
}

// The engine writes a length byte followed by the text: 3, 'a', 'b', 'c' gives abc. A length byte
// reaches 255 at most, so 256 bytes hold the longest answer.
std::string LanguageOf(const HostEngineLibrary& engine) {
    using GetLanguage = void(HOST_RUNTIME_CALL*)(unsigned char*);
    unsigned char buffer[256] = {};
    engine.Export<GetLanguage>("GetLangStr")(buffer);
    return std::string(reinterpret_cast<char*>(buffer + 1), buffer[0]);
}

TEST_F(HostRuntimeModuleTest, WithoutAnyEngineThereIsNoneAndTheFirstCallEndsTheProcess) {
    ASSERT_EQ(nullptr, GetModuleHandleA("ovrt.dll"));
    ASSERT_EQ(nullptr, GetModuleHandleA("ovffrt.dll"));
    EXPECT_EQ(nullptr, GetHostRuntimeModule());
    // The statement runs in a child process, so its exit and the redirected message box do not
    // affect this one. The expected text is a regular expression, hence the escaped dots.
    EXPECT_EXIT(
        {
            RedirectMessageBoxToStderr();
            DSNewHClr(4);
        },
        testing::ExitedWithCode(1),
        "MessageBoxA title=\"Fatal Error\" style=0x2010 owner=0 "
        "text=\"orvanav\\.lib was not called from a Orvana process\\.\"");
}

TEST_F(HostRuntimeModuleTest, TheRealMessageBoxDoesNotWaitWithoutADisplay) {
    // Under Wine without a display the box returns at once; were it waiting for a click, this
    // test would run into its time-out instead of seeing the exit.
    ASSERT_EQ(nullptr, GetHostRuntimeModule());
    EXPECT_EXIT(FExists(nullptr), testing::ExitedWithCode(1), "");
}

TEST_F(HostRuntimeModuleTest, OvrtIsPreferredToOvffrtAndTheCallReachesIt) {
    HostEngineLibrary ovffrt("ovffrt.dll");
    ASSERT_NE(nullptr, ovffrt.get());
    EXPECT_EQ(ovffrt.get(), GetHostRuntimeModule());
    HostHandle madeByOvffrt = DSNewHClr(8);
    EXPECT_TRUE(EngineOwnsHandle(ovffrt, madeByOvffrt));

    // ovffrt stays loaded, and GetHostRuntimeModule has already answered with it. The change to
    // ovrt shows that the choice is not kept from an earlier call.
    HostEngineLibrary ovrt("ovrt.dll");
    ASSERT_NE(nullptr, ovrt.get());
    EXPECT_EQ(ovrt.get(), GetHostRuntimeModule());
    HostHandle madeByOvrt = DSNewHClr(8);
    EXPECT_FALSE(EngineOwnsHandle(ovffrt, madeByOvrt));
    EXPECT_TRUE(EngineOwnsHandle(ovrt, madeByOvrt));
}

TEST_F(HostRuntimeModuleTest, TheSetModuleComesBeforeTheEnginesFoundByName) {
    HostEngineLibrary ovrt("ovrt.dll");
    HostEngineLibrary v2("ovrt_v2.dll");
    ASSERT_NE(nullptr, v2.get());
    SetOVRTModule(v2.get());
    EXPECT_EQ(v2.get(), GetHostRuntimeModule());
    EXPECT_TRUE(EngineOwnsHandle(v2, DSNewHClr(8)));
    SetOVRTModule(nullptr);
    EXPECT_EQ(ovrt.get(), GetHostRuntimeModule());
}

TEST_F(HostRuntimeModuleTest, TheThreadsSlotComesFirstWhileItNamesAnEngine) {
    HostEngineLibrary ovrt("ovrt.dll");
    HostEngineLibrary v2("ovrt_v2.dll");
    HostEngineLibrary v3("ovrt_v3.dll");
    const DWORD index = TlsAlloc();
    ASSERT_NE(TLS_OUT_OF_INDEXES, index);
    SetOVRTModule(v3.get());
    TlsSetValue(index, v2.get());
    SetOVRTTLSIndex(index);

    EXPECT_EQ(v2.get(), GetHostRuntimeModule());
    EXPECT_TRUE(EngineOwnsHandle(v2, DSNewHClr(8)));
    // TLS slots start as null in a new thread, so this one falls through to the set module v3. The
    // join finishes the write before the check reads it.
    HMODULE onOtherThread = nullptr;
    std::thread([&] { onOtherThread = GetHostRuntimeModule(); }).join();
    EXPECT_EQ(v3.get(), onOtherThread) << "a thread whose slot is empty";

    SetOVRTTLSIndex(TLS_OUT_OF_INDEXES);
    EXPECT_EQ(v3.get(), GetHostRuntimeModule()) << "the slot step is off although the slot is set";
    EXPECT_TRUE(EngineOwnsHandle(v3, DSNewHClr(8)));
    // The index is valid again but the slot is now null, which leads to the set module just as a
    // switched-off index does.
    SetOVRTTLSIndex(index);
    TlsSetValue(index, nullptr);
    EXPECT_EQ(v3.get(), GetHostRuntimeModule());
    TlsFree(index);
}

TEST_F(HostRuntimeModuleTest, AnExecutableThatExportsAProbeNameIsItsOwnEngine) {
    HostEngineLibrary ovrt("ovrt.dll");
    const std::string expected = "start engine=executable language=ProbeExecutable\n"
                                 "set-module engine=ovrt.dll language=" +
                                 LanguageOf(ovrt) + "\n";
    for (const char* probe : {"hostbinding_probe_version.exe", "hostbinding_probe_handle.exe"}) {
        // RunProgram writes the exit code only if the program started, so 99 remains after a
        // failed start and the exit code check fails as well.
        DWORD exitCode = 99;
        const std::string output = RunProgram(probe, exitCode);
        EXPECT_EQ(expected, output) << probe;
        EXPECT_EQ(0u, exitCode) << probe;
    }
}

// The hooks are for tools that patch their entry to watch the settings; this test patches
// them the same way, with a jump to a recorder, and restores them afterwards.
class HookPatch {
public:
    // E9 is the x86 near jump, whose operand counts from the end of its five bytes. With hook_ at
    // 0x1000 and recorder at 0x1800 it is 0x1800 - 0x1005 = 0x7FB. The distance has to fit in 32
    // bits. The old bytes are saved before Write replaces them, because the destructor puts them
    // back.
    HookPatch(void* hook, void* recorder) : hook_(static_cast<unsigned char*>(hook)) {
        std::memcpy(saved_, hook_, sizeof saved_);
        unsigned char jump[5] = {0xE9};
        const auto distance = static_cast<std::int32_t>(reinterpret_cast<std::intptr_t>(recorder) -
                                                        reinterpret_cast<std::intptr_t>(hook_ + sizeof jump));
        std::memcpy(jump + 1, &distance, sizeof distance);
        Write(jump);
    }
    HookPatch(const HookPatch&) = delete;
    HookPatch& operator=(const HookPatch&) = delete;
    ~HookPatch() { Write(saved_); }

private:
    // Code pages are normally not writable, so the protection is opened for the copy and then put
    // back. The flush keeps the processor from running stale bytes of the old entry.
    void Write(const unsigned char (&bytes)[5]) {
        DWORD protection = 0;
        VirtualProtect(hook_, sizeof bytes, PAGE_EXECUTE_READWRITE, &protection);
        std::memcpy(hook_, bytes, sizeof bytes);
        VirtualProtect(hook_, sizeof bytes, protection, &protection);
        FlushInstructionCache(GetCurrentProcess(), hook_, sizeof bytes);
    }

    unsigned char* hook_;
    unsigned char saved_[5];
};

// The recorders are entered by a jump from the hook and have no object to write to, so they report
// through globals.
HMODULE gModuleHookSaw = nullptr;
DWORD gTlsIndexHookSaw = 0;
int gModuleHookCalls = 0;
int gTlsIndexHookCalls = 0;

// Return type, parameters and calling convention must match the hook, since the jump leaves the
// stack and the registers as the setter's call set them up.
void __cdecl RecordModuleHook(HMODULE module) {
    gModuleHookSaw = module;
    ++gModuleHookCalls;
}

void __cdecl RecordTlsIndexHook(DWORD index) {
    gTlsIndexHookSaw = index;
    ++gTlsIndexHookCalls;
}

TEST_F(HostRuntimeModuleTest, EachSetterCallsItsOwnHookWithTheValue) {
    const HookPatch moduleHook(reinterpret_cast<void*>(&SetOVRTModuleHook),
                               reinterpret_cast<void*>(&RecordModuleHook));
    const HookPatch tlsHook(reinterpret_cast<void*>(&SetOVRTTLSIndexHook),
                            reinterpret_cast<void*>(&RecordTlsIndexHook));
    gModuleHookCalls = 0;
    gTlsIndexHookCalls = 0;
    const auto marker = reinterpret_cast<HMODULE>(0x5A5A0000);
    SetOVRTModule(marker);
    EXPECT_EQ(1, gModuleHookCalls);
    EXPECT_EQ(0, gTlsIndexHookCalls);
    EXPECT_EQ(marker, gModuleHookSaw);
    SetOVRTTLSIndex(17);
    EXPECT_EQ(1, gModuleHookCalls);
    EXPECT_EQ(1, gTlsIndexHookCalls);
    EXPECT_EQ(17u, gTlsIndexHookSaw);
}

} // namespace
} // namespace qx::test
