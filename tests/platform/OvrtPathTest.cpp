/*
 * Drives the engine's path objects: texts are turned into paths, classified, split into name and
 * folder, copied, destroyed and looked up on disk. Most checks go through NameOf and KindOf, which
 * turn the engine's answers into values that a table can hold. The tests own the paths they create
 * and release them with FDestroyPath, which also nulls the variable it is given.
 */
#include "support/HostEngineLibrary.h"

#include <ovrt/HostRuntime.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace qx::test {
namespace {

using OvrtPathTest = OvrtEngineTest;

constexpr int32_t kKinds[] = {kHostPathAbsolute, kHostPathRelative, kHostPathNotAPath, kHostPathNetwork};

// The path's last name, or "<none>" with the engine's code when it has none.
std::string NameOf(HostPath path) {
    // Filling the buffer with a visible character means that the NUL ending the name has to come
    // from the engine and not from memory that happened to be zero.
    char name[kHostNameCapacity];
    std::memset(name, 'x', sizeof name);
    const HostError result = FNamePtr(path, name);
    return result == kHostNoError ? std::string(name) : "<none " + std::to_string(result) + ">";
}

// Asks about each kind in turn instead of stopping at the first match, so a path that claims two
// kinds fails the test. The result is -1 when no kind matches, as happens for a destroyed path.
int32_t KindOf(HostPath path) {
    int32_t found = -1;
    for (int32_t kind : kKinds) {
        if (FIsAPathOfType(path, kind) != 0) {
            EXPECT_EQ(-1, found) << "a path of two kinds";
            found = kind;
        }
    }
    return found;
}

struct PathCase {
    const char* text;
    int32_t kind;
    std::string name;
    std::string folderName; // of the path's folder; unused when the path has no name
};

// The text NameOf builds when the engine answers 3. ExpectPathAsInCase compares against it to
// decide whether a folder can be taken, so the two spellings must stay the same.
const std::string kNoName = "<none 3>";

// The expected values show how texts are normalised. In C:\Work\..\..\Gauge.gd the first ".."
// cancels Work and the second has nothing left to cancel at the drive root, so the path is
// C:\Gauge.gd and its folder has no name. In ..\Work\.. the last two parts cancel and leave "..",
// whose folder is the nameless relative path. Slashes of both sorts, doubled slashes, "." and a
// trailing slash make no difference.
const PathCase kPathCases[] = {
    {"C:\\Work\\Gauge.gd", kHostPathAbsolute, "Gauge.gd", "Work"},
    {"c:/Work//./Gauge.gd/", kHostPathAbsolute, "Gauge.gd", "Work"},
    {"C:\\Work\\..\\..\\Gauge.gd", kHostPathAbsolute, "Gauge.gd", kNoName},
    {"C:", kHostPathAbsolute, kNoName, ""},
    {"C:\\", kHostPathAbsolute, kNoName, ""},
    {"\\\\server\\share\\Work\\Gauge.gd", kHostPathNetwork, "Gauge.gd", "Work"},
    {"//server/share", kHostPathNetwork, kNoName, ""},
    {"Work\\Gauge.gd", kHostPathRelative, "Gauge.gd", "Work"},
    {"..\\Work\\..", kHostPathRelative, "..", kNoName},
    {"", kHostPathRelative, kNoName, ""},
    {"C:Gauge.gd", kHostPathNotAPath, kNoName, ""},
    {"\\Work", kHostPathNotAPath, kNoName, ""},
    {"\\\\server", kHostPathNotAPath, kNoName, ""},
    {"C:\\Work\\Ga?ge.gd", kHostPathNotAPath, kNoName, ""},
    {"C:\\Work\\Gauge:gd", kHostPathNotAPath, kNoName, ""},
    {"C:\\Work\\Tab\there", kHostPathNotAPath, kNoName, ""},
};

// Works on a copy, because FPathToPath replaces the path in the variable with a new one and the
// caller's path must survive. The folder is then written over that same copy, which also shows
// that FDirName accepts one path as both source and target.
void ExpectPathAsInCase(HostPath path, const PathCase& expected) {
    EXPECT_EQ(expected.kind, KindOf(path));
    EXPECT_EQ(expected.name, NameOf(path));
    HostPath folder = path;
    ASSERT_EQ(kHostNoError, FPathToPath(&folder));
    if (expected.name == kNoName) {
        // The copy stays a live path after this refusal, so it is still destroyed below.
        EXPECT_EQ(kHostPathKindError, FDirName(folder, folder));
    } else {
        ASSERT_EQ(kHostNoError, FDirName(folder, folder));
        EXPECT_EQ(expected.kind, KindOf(folder));
        EXPECT_EQ(expected.folderName, NameOf(folder));
    }
    EXPECT_EQ(kHostNoError, FDestroyPath(&folder));
}

TEST_F(OvrtPathTest, TextsBecomePathsOfTheirKind) {
    for (const PathCase& pathCase : kPathCases) {
        SCOPED_TRACE(pathCase.text);
        HostPath fromCString = nullptr;
        ASSERT_EQ(kHostNoError, FFileSystemCStrToPath(pathCase.text, &fromCString));
        ExpectPathAsInCase(fromCString, pathCase);
        EXPECT_EQ(kHostNoError, FDestroyPath(&fromCString));

        // The same text goes through the counted entry point, whose count leaves out the NUL, and
        // must give the same path.
        HostPath fromText = nullptr;
        ASSERT_EQ(kHostNoError,
                  FTextToPath(pathCase.text, static_cast<int32_t>(std::strlen(pathCase.text)), &fromText));
        ExpectPathAsInCase(fromText, pathCase);
        EXPECT_EQ(kHostNoError, FDestroyPath(&fromText));
    }
}

TEST_F(OvrtPathTest, ACountedTextEndsAtItsCount) {
    HostPath path = nullptr;
    // Seven characters cover just C:\Work, so the rest of the literal must be ignored.
    ASSERT_EQ(kHostNoError, FTextToPath("C:\\Work\\Gauge.gd", 7, &path));
    EXPECT_EQ("Work", NameOf(path));
    EXPECT_EQ(kHostNoError, FDestroyPath(&path));

    ASSERT_EQ(kHostNoError, FTextToPath("C:\\a\0b", 6, &path));
    EXPECT_EQ(kHostPathNotAPath, KindOf(path)) << "a NUL inside the count";
    EXPECT_EQ(kHostNoError, FDestroyPath(&path));

    // A null text is accepted only with a count of 0 and then acts as the empty text.
    ASSERT_EQ(kHostNoError, FTextToPath(nullptr, 0, &path));
    EXPECT_EQ(kHostPathRelative, KindOf(path));
    EXPECT_EQ(kHostNoError, FDestroyPath(&path));

    EXPECT_EQ(kHostArgumentError, FTextToPath(nullptr, 3, &path));
    EXPECT_EQ(kHostArgumentError, FTextToPath("C:\\", -1, &path));
    EXPECT_EQ(kHostArgumentError, FTextToPath("C:\\", 3, nullptr));
    EXPECT_EQ(kHostArgumentError, FFileSystemCStrToPath(nullptr, &path));
    EXPECT_EQ(kHostArgumentError, FFileSystemCStrToPath("C:\\", nullptr));
    // The last successful FDestroyPath left the variable null, so this shows that none of the
    // refused calls stored anything in it.
    EXPECT_EQ(nullptr, path);
}

TEST_F(OvrtPathTest, ACopyIsIndependentAndADestroyedPathIsRefused) {
    HostPath path = nullptr;
    ASSERT_EQ(kHostNoError, FFileSystemCStrToPath("C:\\Work\\Gauge.gd", &path));
    HostPath copy = path;
    ASSERT_EQ(kHostNoError, FPathToPath(&copy));
    EXPECT_NE(path, copy);
    ASSERT_EQ(kHostNoError, FDirName(copy, copy));
    EXPECT_EQ("Work", NameOf(copy));
    EXPECT_EQ("Gauge.gd", NameOf(path));

    HostPath other = nullptr;
    ASSERT_EQ(kHostNoError, FFileSystemCStrToPath("Elsewhere", &other));
    // The target must already be a live path. Its old content is replaced entirely, so the
    // relative path becomes an absolute one.
    ASSERT_EQ(kHostNoError, FDirName(path, other));
    EXPECT_EQ(kHostPathAbsolute, KindOf(other));
    EXPECT_EQ("Work", NameOf(other));

    EXPECT_EQ(kHostNoError, FDestroyPath(&copy));
    EXPECT_EQ(nullptr, copy);
    EXPECT_EQ(kHostNoError, FDestroyPath(&copy)) << "a null path is no error";
    // FDestroyPath nulls only the variable passed to it, so this second variable still holds the
    // old value and can be used to test that the engine refuses it.
    HostPath stale = path;
    EXPECT_EQ(kHostNoError, FDestroyPath(&path));
    EXPECT_EQ(kHostArgumentError, FDestroyPath(&stale));
    EXPECT_EQ(kHostArgumentError, FPathToPath(&stale));
    EXPECT_EQ(kHostArgumentError, FDirName(other, stale));
    EXPECT_EQ("<none 1>", NameOf(stale));
    EXPECT_EQ(-1, KindOf(stale));
    EXPECT_EQ(0, FExists(stale));
    EXPECT_EQ(kHostNoError, FDestroyPath(&other));
}

TEST_F(OvrtPathTest, ANameMustLeaveRoomForItsNul) {
    // The capacity counts the NUL, so a name one character shorter fits and a name of the full
    // capacity is refused with code 1, although the path itself can still be made.
    for (const std::size_t length : {std::size_t{kHostNameCapacity} - 1, std::size_t{kHostNameCapacity}}) {
        const std::string name(length, 'n');
        HostPath path = nullptr;
        ASSERT_EQ(kHostNoError, FFileSystemCStrToPath(("C:\\" + name).c_str(), &path));
        EXPECT_EQ(length < kHostNameCapacity ? name : "<none 1>", NameOf(path)) << length;
        EXPECT_EQ(kHostNoError, FDestroyPath(&path));
    }
}

TEST_F(OvrtPathTest, OnlyPathsThatNameAPlaceCanExist) {
    const std::string data = PAXUM_TEST_DATA_DIR "/hostruntime";
    // The expected results are 2 for the data folder, 1 for the library in it and 0 for whatever
    // cannot be found, including a name below the library, a relative path and a text that is not
    // a path.
    const struct {
        std::string text;
        int32_t expected;
    } cases[] = {
        {data, 2},
        {data + "/Widgets.ovlib", 1},
        {data + "/Absent.gd", 0},
        {data + "/Widgets.ovlib/Gauge.gd", 0},
        {"hostruntime", 0},
        {data + "/Ga?ge.gd", 0},
    };
    for (const auto& testCase : cases) {
        HostPath path = nullptr;
        ASSERT_EQ(kHostNoError, FFileSystemCStrToPath(testCase.text.c_str(), &path));
        EXPECT_EQ(testCase.expected, FExists(path)) << testCase.text;
        EXPECT_EQ(kHostNoError, FDestroyPath(&path));
    }
    EXPECT_EQ(0, FExists(nullptr));
}

} // namespace
} // namespace qx::test
