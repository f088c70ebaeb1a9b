/*
 * Asks the engine whether a file is a member of a library archive, in two ways: FileInArchive
 * takes the archive's path and a member name, FileInOVLibp takes one path that runs through the
 * archive. Paths are engine handles, which EnginePath creates from text and destroys at the end of
 * its scope. The tests pin down which error code answers which kind of wrong input, and the last
 * one splits a member's path by hand to get from the one form of question to the other.
 */
#include "support/HostEngineLibrary.h"

#include <ovrt/HostRuntime.h>

#include <gtest/gtest.h>

#include <string>

namespace qx::test {
namespace {

using OvrtArchiveTest = OvrtEngineTest;

// The fixtures: Widgets.ovlib, an archive of Gauge.gd, Dialogs\Confirm.gd and
// Dialogs\Progress.gd; Unsigned.ovlib, a member list without the signature; Folder.ovlib, a
// folder that holds Inside.gd.
const std::string kData = PAXUM_TEST_DATA_DIR "/hostruntime/";

// A path made by the engine and destroyed at the end of the scope.
class EnginePath {
public:
    // A constructor cannot use the fatal assertions, so a failed conversion is recorded and the
    // test goes on.
    explicit EnginePath(const std::string& text) {
        EXPECT_EQ(kHostNoError, FFileSystemCStrToPath(text.c_str(), &path_));
    }
    // Not copyable, because two owners would destroy the same handle twice.
    EnginePath(const EnginePath&) = delete;
    EnginePath& operator=(const EnginePath&) = delete;
    ~EnginePath() { EXPECT_EQ(kHostNoError, FDestroyPath(&path_)); }

    HostPath get() const { return path_; }
    HostPath* place() { return &path_; }

private:
    HostPath path_ = nullptr;
};

TEST_F(OvrtArchiveTest, AnArchiveIsAskedForAMemberByName) {
    // Member names match without regard to case and with either slash, but the folder is part of
    // the name: "Confirm.gd" alone is not found, although Dialogs\Confirm.gd is a member.
    const struct {
        const char* archive;
        const char* member;
        HostError expected;
    } cases[] = {
        {"Widgets.ovlib", "Gauge.gd", kHostNoError},
        {"Widgets.ovlib", "GAUGE.GD", kHostNoError},
        {"Widgets.ovlib", "Dialogs\\Confirm.gd", kHostNoError},
        {"Widgets.ovlib", "Dialogs/Progress.gd", kHostNoError},
        {"Widgets.ovlib", "Confirm.gd", kHostNotInArchive},
        {"Unsigned.ovlib", "Gauge.gd", kHostNotAnArchive},
        {"Folder.ovlib", "Inside.gd", kHostNotAnArchive},
        {"Absent.ovlib", "Gauge.gd", kHostFileNotFound},
    };
    for (const auto& testCase : cases) {
        const EnginePath archive(kData + testCase.archive);
        EXPECT_EQ(testCase.expected, FileInArchive(archive.get(), testCase.member, 0))
            << testCase.archive << " " << testCase.member;
    }
}

TEST_F(OvrtArchiveTest, AnArchiveQuestionNeedsAPlaceANameAndNoFlags) {
    const EnginePath archive(kData + "Widgets.ovlib");
    // Each of these calls has one wrong argument: a flag, an empty name, a null name and a null
    // path.
    EXPECT_EQ(kHostArgumentError, FileInArchive(archive.get(), "Gauge.gd", 1));
    EXPECT_EQ(kHostArgumentError, FileInArchive(archive.get(), "", 0));
    EXPECT_EQ(kHostArgumentError, FileInArchive(archive.get(), nullptr, 0));
    EXPECT_EQ(kHostArgumentError, FileInArchive(nullptr, "Gauge.gd", 0));
    // A relative path and a bare drive root are valid handles of the wrong kind, so they get a
    // different error from a missing argument.
    const EnginePath relative("Widgets.ovlib");
    EXPECT_EQ(kHostPathKindError, FileInArchive(relative.get(), "Gauge.gd", 0));
    const EnginePath driveRoot("C:\\");
    EXPECT_EQ(kHostPathKindError, FileInArchive(driveRoot.get(), "Gauge.gd", 0));
}

TEST_F(OvrtArchiveTest, APathInsideALibraryIsFoundThroughItsLibraryAncestor) {
    // The library's own path has no library above it and counts as not found. A folder or an
    // unsigned file with the library extension is no library here either, so the answer is
    // kHostFileNotFound, where FileInArchive says kHostNotAnArchive.
    const struct {
        const char* path;
        HostError expected;
    } cases[] = {
        {"Widgets.ovlib/Dialogs/progress.GD", kHostNoError},
        {"Widgets.ovlib/Gauge.gd", kHostNoError},
        {"Widgets.ovlib/Dialogs/Absent.gd", kHostNotInArchive},
        {"Widgets.ovlib", kHostFileNotFound},
        {"Folder.ovlib/Inside.gd", kHostFileNotFound},
        {"Unsigned.ovlib/Gauge.gd", kHostFileNotFound},
        {"Absent.ovlib/Gauge.gd", kHostFileNotFound},
    };
    for (const auto& testCase : cases) {
        const EnginePath path(kData + testCase.path);
        EXPECT_EQ(testCase.expected, FileInOVLibp(path.get())) << testCase.path;
    }
    const EnginePath relative("Widgets.ovlib/Gauge.gd");
    EXPECT_EQ(kHostPathKindError, FileInOVLibp(relative.get()));
    EXPECT_EQ(kHostArgumentError, FileInOVLibp(nullptr));
}

TEST_F(OvrtArchiveTest, AMemberIsFoundFromItsPathAsTheModuleAsksForIt) {
    // A member does not exist on disk; its folder is the archive and its last name the member.
    const EnginePath member(kData + "Widgets.ovlib/Gauge.gd");
    EXPECT_EQ(0, FExists(member.get()));
    HostPath folder = member.get();
    // Starts from member's handle and must leave a separate one in folder, because folder is
    // changed below and both are destroyed at the end.
    ASSERT_EQ(kHostNoError, FPathToPath(&folder));
    char name[kHostNameCapacity];
    // The name has to be taken first: FDirName then writes its result into the same path, which
    // cuts off the last name.
    ASSERT_EQ(kHostNoError, FNamePtr(folder, name));
    ASSERT_EQ(kHostNoError, FDirName(folder, folder));
    EXPECT_EQ(kHostNoError, FileInArchive(folder, name, 0));
    EXPECT_EQ(kHostNoError, FDestroyPath(&folder));
}

} // namespace
} // namespace qx::test
