/*
 * Checks the paths reported for the running executable, for loaded libraries and for a handle
 * without a module, mostly against one another or the system's own answers. The last test needs an
 * executable with another name, so it copies this one and starts the copy as a child, in which the
 * disabled test writes its own locations to a report file. An environment variable tells the child
 * where that report goes.
 */
#include "qx/kfe/osdep/FileTest.h"
#include "qx/kfe/osdep/ModulePath.h"
#include "qx/kfe/osdep/Path.h"
#include "qx/kfe/osdep/ScopedHandle.h"
#include "qx/kfe/osdep/WinError.h"
#include "support/ObjectHandle.h"
#include "support/ReportFile.h"
#include "support/StringText.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>
#include <windows.h>

namespace {

using WString = qx::kfe::StringBase<wchar_t>;
namespace osdep = qx::kfe::osdep;
using qx::test::Text;

constexpr const wchar_t* kReportVariable = L"PAXUM_EXE_LOCATION_REPORT";

// Windows file names ignore case, so paths from different sources may differ in it and are
// compared in lower case.
std::wstring Lower(std::wstring text) {
    ::CharLowerBuffW(text.data(), static_cast<DWORD>(text.size()));
    return text;
}

TEST(ModulePathTest, ExeLocationsFitTogether) {
    const std::wstring path = Text(osdep::GetExePath());
    const std::wstring directory = Text(osdep::GetExeDirectory());
    const std::wstring baseName = Text(osdep::GetExeBaseName());

    EXPECT_TRUE(osdep::IsAbsolutePath(WString(path.c_str()))) << testing::PrintToString(path);
    ASSERT_FALSE(directory.empty());
    // The separator belongs to the directory, so the full path is directory, base name and
    // extension with nothing put between.
    EXPECT_EQ(L'\\', directory.back());
    EXPECT_EQ(Lower(L"foundation_tests"), Lower(baseName));
    EXPECT_EQ(Lower(path), Lower(directory + baseName + L".exe"));
    EXPECT_TRUE(osdep::IsFile(path.c_str()));
    // The build puts the test library beside the executable.
    EXPECT_TRUE(osdep::IsFile((directory + L"foundation_test_library.dll").c_str()));
}

TEST(ModulePathTest, ModuleDirectoryIsTheFolderOfTheLoadedFile) {
    const HMODULE library = ::LoadLibraryW(L"foundation_test_library.dll");
    ASSERT_NE(nullptr, library);
    // Has to come before FreeLibrary, after which the handle may no longer stand for a loaded
    // module.
    EXPECT_EQ(Lower(Text(osdep::GetExeDirectory())), Lower(Text(osdep::GetModuleDirectory(library))));
    ::FreeLibrary(library);

    wchar_t system[MAX_PATH + 1];
    const UINT length = ::GetSystemDirectoryW(system, MAX_PATH + 1);
    ASSERT_GT(length, 0u);
    EXPECT_EQ(Lower(std::wstring(system, length) + L"\\"),
              Lower(Text(osdep::GetModuleDirectory(::GetModuleHandleW(L"kernel32.dll")))));
}

TEST(ModulePathTest, ModuleDirectoryOfAnUnloadedModuleThrowsTheSystemError) {
    const HMODULE notLoaded = reinterpret_cast<HMODULE>(0x7FFE0000);
    try {
        osdep::GetModuleDirectory(notLoaded);
        FAIL() << "no exception";
    } catch (const osdep::WinError& error) {
        ::SetLastError(0);
        // Asks the system itself for the expected code; the error was cleared first so that a
        // stale one cannot pass. Four units are enough for a call that has to fail.
        wchar_t unused[4];
        EXPECT_EQ(0u, ::GetModuleFileNameW(notLoaded, unused, 4));
        EXPECT_EQ(::GetLastError(), error.GetOSErrorCode());
        EXPECT_NE(0u, error.GetOSErrorCode());
    }
}

// Run only as the child of the next test: writes what the executable finds out about itself
// into the file that the parent names.
TEST(ModulePathTest, DISABLED_ReportExeLocation) {
    wchar_t report[MAX_PATH * 2];
    const DWORD length = ::GetEnvironmentVariableW(kReportVariable, report, MAX_PATH * 2);
    // The length is 0 without the variable and the needed size when the buffer is too small, so
    // both ends are checked.
    ASSERT_TRUE(length > 0 && length < MAX_PATH * 2);
    const std::wstring lines = Text(osdep::GetExePath()) + L"\n" + Text(osdep::GetExeDirectory()) + L"\n" +
                               Text(osdep::GetExeBaseName());
    const osdep::ScopedHandle file(
        ::CreateFileW(report, GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr));
    ASSERT_TRUE(file.IsValid());
    DWORD written = 0;
    const auto bytes = static_cast<DWORD>(lines.size() * sizeof(wchar_t));
    ASSERT_TRUE(::WriteFile(file.Get(), lines.data(), bytes, &written, nullptr));
    EXPECT_EQ(bytes, written);
}

using qx::test::ReadReport;

// A unit of a script that the ANSI code page cannot hold, or 0 when it holds them all.
wchar_t UnitOutsideAnsiCodePage() {
    // Several scripts are tried because a code page may hold one of them: 1253 has the Greek
    // letter, so there the search moves on to the Cyrillic one.
    for (const wchar_t unit : {L'\u03A9', L'\u0416', L'\u4E2D', L'\u0E01'}) {
        char bytes[8];
        BOOL lost = FALSE;
        ::WideCharToMultiByte(CP_ACP, 0, &unit, 1, bytes, sizeof bytes, nullptr, &lost);
        if (lost) {
            return unit;
        }
    }
    return 0;
}

// A folder of the temporary folder, removed with what the test put into it.
class ScratchFolder {
public:
    explicit ScratchFolder(std::wstring path) : path_(std::move(path)) {
        EXPECT_TRUE(::CreateDirectoryW(path_.c_str(), nullptr)) << ::GetLastError();
    }
    // Files go first, since RemoveDirectoryW only removes an empty folder. A name whose file was
    // never created costs just a failed delete.
    ~ScratchFolder() {
        for (const std::wstring& file : files_) {
            ::DeleteFileW(file.c_str());
        }
        ::RemoveDirectoryW(path_.c_str());
    }
    // Only registers the path for deletion; the caller creates the file. Returned by value, since
    // a reference into the vector would dangle once a later name makes it grow.
    std::wstring File(const std::wstring& name) {
        files_.push_back(path_ + L"\\" + name);
        return files_.back();
    }
    const std::wstring& Path() const { return path_; }

private:
    std::wstring path_;
    std::vector<std::wstring> files_;
};

// A folder and executable name that the ANSI code page would turn into "?" come back whole,
// and the base name keeps every "." but the last.
TEST(ModulePathTest, ExeLocationsKeepNamesOutsideTheAnsiCodePage) {
    const wchar_t foreign = UnitOutsideAnsiCodePage();
    ASSERT_NE(0, foreign) << "no test unit lies outside this ANSI code page";

    wchar_t temp[MAX_PATH + 1];
    ASSERT_NE(0u, ::GetTempPathW(MAX_PATH + 1, temp));
    ScratchFolder folder(std::wstring(temp) + L"paxum-" + foreign + L"-" +
                         std::to_wstring(::GetCurrentProcessId()));
    const std::wstring baseName = std::wstring(L"tool-") + foreign + L".a.b";
    const std::wstring copy = folder.File(baseName + L".exe");
    const std::wstring report = folder.File(L"report.txt");
    ASSERT_TRUE(::CopyFileW(Text(osdep::GetExePath()).c_str(), copy.c_str(), TRUE));

    ASSERT_TRUE(::SetEnvironmentVariableW(kReportVariable, report.c_str()));
    // The filter keeps the child to the one disabled test; without it the child would run this
    // test too and start a child of its own. The string is not const because CreateProcessW may
    // write to its command line buffer.
    std::wstring commandLine = L"\"" + copy +
                               L"\" --gtest_also_run_disabled_tests"
                               L" --gtest_filter=ModulePathTest.DISABLED_ReportExeLocation";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    const BOOL started = ::CreateProcessW(copy.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0,
                                          nullptr, nullptr, &startup, &process);
    ::SetEnvironmentVariableW(kReportVariable, nullptr);
    ASSERT_TRUE(started) << ::GetLastError();
    const paxum::test::ObjectHandle child(process.hProcess);
    const paxum::test::ObjectHandle thread(process.hThread);
    ASSERT_EQ(WAIT_OBJECT_0, ::WaitForSingleObject(child.Get(), 60000));
    // Starts at 1 so that a failed query does not look like success.
    DWORD exitCode = 1;
    ::GetExitCodeProcess(child.Get(), &exitCode);

    EXPECT_EQ(0u, exitCode);
    // A filter that matches no test also exits with 0, so it is the report that shows the child
    // did its work.
    EXPECT_EQ(copy + L"\n" + folder.Path() + L"\\\n" + baseName, ReadReport(report));
}

} // namespace
