#include "RestreeTestSupport.h"
#include "qx/kfe/osdep/ModulePath.h"
#include "qx/kfe/osdep/ScopedHandle.h"
#include "source/c/ovhw/ResourceDirectory.h"
#include "support/ObjectHandle.h"
#include "support/ReportFile.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <memory>
#include <string>
#include <vector>

using namespace ovhw;
using namespace ovhw::test;

namespace {

namespace osdep = qx::kfe::osdep;

constexpr const wchar_t* kReportVariable = L"PAXUM_RESOURCE_DIRECTORY_REPORT";

std::wstring Lower(std::wstring text) {
    ::CharLowerBuffW(text.data(), static_cast<DWORD>(text.size()));
    return text;
}

// The directory is found once per process from where the executable lies, so each case runs
// a copy of this executable placed in a folder tree made for it; this test is that copy's
// part: it writes what it found into the file that the parent names.
TEST(ResourceDirectory, DISABLED_ReportOfACopy) {
    wchar_t report[MAX_PATH * 2];
    const DWORD length = ::GetEnvironmentVariableW(kReportVariable, report, MAX_PATH * 2);
    ASSERT_TRUE(length > 0 && length < MAX_PATH * 2);
    const std::wstring directory = S(GetResourceDirectory());
    const osdep::ScopedHandle file(
        ::CreateFileW(report, GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr));
    ASSERT_TRUE(file.IsValid());
    DWORD written = 0;
    const auto bytes = static_cast<DWORD>(directory.size() * sizeof(wchar_t));
    ASSERT_TRUE(::WriteFile(file.Get(), directory.data(), bytes, &written, nullptr));
    EXPECT_EQ(bytes, written);
}

// Folders and files made below a fresh folder of the temporary folder, removed with it.
class ScratchTree {
public:
    explicit ScratchTree(const std::wstring& name) {
        wchar_t temp[MAX_PATH + 1];
        EXPECT_NE(0u, ::GetTempPathW(MAX_PATH + 1, temp));
        root_ = std::wstring(temp) + name;
        EXPECT_TRUE(::CreateDirectoryW(root_.c_str(), nullptr)) << ::GetLastError();
        folders_.push_back(root_);
    }
    ScratchTree(const ScratchTree&) = delete;
    ScratchTree& operator=(const ScratchTree&) = delete;
    ~ScratchTree() {
        for (const std::wstring& file : files_) {
            ::DeleteFileW(file.c_str());
        }
        for (auto folder = folders_.rbegin(); folder != folders_.rend(); ++folder) {
            ::RemoveDirectoryW(folder->c_str());
        }
    }

    // The path below the root; the empty path is the root itself.
    std::wstring Path(const std::wstring& relative) const { return relative.empty() ? root_ : root_ + L"\\" + relative; }

    void Folder(const std::wstring& relative) {
        folders_.push_back(Path(relative));
        EXPECT_TRUE(::CreateDirectoryW(folders_.back().c_str(), nullptr)) << testing::PrintToString(relative);
    }

    // A path that this tree removes, for a file that someone else makes.
    std::wstring Track(const std::wstring& relative) {
        files_.push_back(Path(relative));
        return files_.back();
    }

    std::wstring File(const std::wstring& relative) {
        const std::wstring path = Track(relative);
        const osdep::ScopedHandle made(
            ::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr));
        EXPECT_TRUE(made.IsValid()) << testing::PrintToString(relative);
        return path;
    }

    // A copy, not a link: a link to the running executable could not be deleted while it runs.
    std::wstring Copy(const std::wstring& relative, const std::wstring& source) {
        const std::wstring path = Track(relative);
        EXPECT_TRUE(::CopyFileW(source.c_str(), path.c_str(), TRUE)) << ::GetLastError();
        return path;
    }

private:
    std::wstring root_;
    std::vector<std::wstring> folders_;
    std::vector<std::wstring> files_;
};

// The copy's part, started in a copy of this executable with the report file to write.
paxum::test::ObjectHandle StartCopy(const std::wstring& copy, const std::wstring& report) {
    if (!::SetEnvironmentVariableW(kReportVariable, report.c_str())) {
        return paxum::test::ObjectHandle();
    }
    std::wstring commandLine = L"\"" + copy +
                               L"\" --gtest_also_run_disabled_tests"
                               L" --gtest_filter=ResourceDirectory.DISABLED_ReportOfACopy";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    const BOOL started = ::CreateProcessW(copy.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                                          nullptr, &startup, &process);
    ::SetEnvironmentVariableW(kReportVariable, nullptr);
    if (!started) {
        return paxum::test::ObjectHandle();
    }
    ::CloseHandle(process.hThread);
    return paxum::test::ObjectHandle(process.hProcess);
}

// Waits for the copy and answers the directory it reported.
std::wstring ReportedDirectory(const paxum::test::ObjectHandle& child, const std::wstring& report) {
    DWORD exitCode = 1;
    if (!child || ::WaitForSingleObject(child.Get(), 60000) != WAIT_OBJECT_0 ||
        !::GetExitCodeProcess(child.Get(), &exitCode) || exitCode != 0) {
        return L"(copy failed)";
    }
    return qx::test::ReadReport(report);
}

TEST(ResourceDirectory, FoundFromWhereTheExecutableLies) {
    // Paths below the case's own folder. A found directory ends with a separator only when it
    // is the executable's own folder; kDriveTop stands for the top of the temporary folder's
    // drive.
    const wchar_t* const kDriveTop = L"<drive top>";
    struct Case {
        const wchar_t* what;
        std::vector<std::wstring> folders;
        std::wstring executable;
        std::vector<std::wstring> markers;
        std::wstring expected;
    };
    const Case cases[] = {
        {L"the cache maker stays in its folder although a marker lies above",
         {L"a", L"a\\b"}, L"a\\b\\ovfpga_make_resource_cache.exe", {L"a\\Orvana.exe"}, L"a\\b\\"},
        {L"the cache maker's name in any case, with no marker anywhere",
         {L"a"}, L"a\\OVFPGA_Make_Resource_Cache.exe", {}, L"a\\"},
        {L"the nearest ancestor with a marker",
         {L"a", L"a\\b", L"a\\b\\c"}, L"a\\b\\c\\probe.exe", {L"a\\b\\Orvana.exe", L"ovde.exe"}, L"a\\b"},
        {L"a marker beside the executable",
         {L"a"}, L"a\\probe.exe", {L"a\\ovre.exe", L"Orvana.exe"}, L"a\\"},
        {L"a folder with a marker's name is no marker",
         {L"a", L"a\\Orvana.exe"}, L"a\\probe.exe", {L"ovde.exe"}, L""},
        {L"no marker up to the top of the drive", {L"a"}, L"a\\probe.exe", {}, kDriveTop},
    };
    // The copies run side by side: each one's start is most of the time the case takes.
    struct Run {
        std::unique_ptr<ScratchTree> tree;
        std::wstring report;
        std::wstring expected;
        paxum::test::ObjectHandle child;
    };
    const std::wstring self = S(osdep::GetExePath());
    std::vector<Run> runs;
    for (const Case& c : cases) {
        Run run;
        run.tree = std::make_unique<ScratchTree>(L"restree_resdir_" + std::to_wstring(::GetCurrentProcessId()) +
                                                 L"_" + std::to_wstring(runs.size()));
        for (const std::wstring& folder : c.folders) {
            run.tree->Folder(folder);
        }
        for (const std::wstring& marker : c.markers) {
            run.tree->File(marker);
        }
        const std::wstring copy = run.tree->Copy(c.executable, self);
        run.report = run.tree->Track(L"report.txt");
        run.expected = c.expected == kDriveTop ? run.tree->Path(L"").substr(0, 3) : run.tree->Path(c.expected);
        run.child = StartCopy(copy, run.report);
        runs.push_back(std::move(run));
    }
    for (std::size_t i = 0; i < runs.size(); ++i) {
        EXPECT_EQ(Lower(runs[i].expected), Lower(ReportedDirectory(runs[i].child, runs[i].report)))
            << testing::PrintToString(cases[i].what);
    }
}

} // namespace
