/*
 * Checks how Windows path strings are classified, joined, split and completed, by comparing exact
 * result texts. One idea of a full root, a drive with colon and backslash or a leading double
 * backslash, decides both whether a path is absolute and whether a name replaces the directory it
 * is joined to. The tables hold narrow literals that are converted to wide strings, which lets the
 * first two tests run the same rows through both character types. The last test takes its expected
 * values from the process's current directory.
 */
#include "qx/kfe/Exception.h"
#include "qx/kfe/osdep/Path.h"
#include "qx/kfe/osdep/SharedLibrary.h"
#include "support/StringText.h"

#include <gtest/gtest.h>

#include <string>
#include <windows.h>

namespace {

using AString = qx::kfe::StringBase<char>;
using WString = qx::kfe::StringBase<wchar_t>;
namespace osdep = qx::kfe::osdep;
using qx::test::Text;

// One or two letters may stand before the colon, but no digit and no third letter. The backslash
// after the colon is required: "C:x" is relative to the current directory of that drive, and
// "C:/x" fails because a forward slash doesn't count as a separator here.
TEST(PathTest, IsAbsolutePathAcceptsUncAndDriveRootsOnly) {
    const struct {
        const char* path;
        bool absolute;
    } cases[] = {
        {"\\\\server\\share", true},
        {"C:\\x", true},
        {"AB:\\x", true},
        {"c:\\", true},
        {"\\\\", true},
        {"C:x", false},
        {"C:", false},
        {"\\x", false},
        {"x", false},
        {"", false},
        {"1:\\x", false},
        {"ABC:\\x", false},
        {"C:/x", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(c.absolute, osdep::IsAbsolutePath(AString(c.path)));
        EXPECT_EQ(c.absolute, osdep::IsAbsolutePath(WString(c.path)));
    }
}

// A separator is added unless the directory already ends in one or is empty. An empty name still
// gets it, so "C:\\dir" joined with "" ends in a backslash, while two empty parts stay empty.
TEST(PathTest, CombinePathPutsOneSeparatorBetweenUnlessNameIsAbsolute) {
    const struct {
        const char* dir;
        const char* name;
        const char* combined;
    } cases[] = {
        {"C:\\dir", "f.txt", "C:\\dir\\f.txt"},
        {"C:\\dir\\", "f.txt", "C:\\dir\\f.txt"},
        {"C:\\dir", "D:\\f.txt", "D:\\f.txt"},
        {"C:\\dir", "\\\\srv\\f.txt", "\\\\srv\\f.txt"},
        {"", "f.txt", "f.txt"},
        {"C:\\dir", "", "C:\\dir\\"},
        {"", "", ""},
        // Only a full root replaces the directory; a name that is merely rooted is appended.
        {"C:\\dir", "\\f.txt", "C:\\dir\\\\f.txt"},
        {"C:\\dir", "D:f.txt", "C:\\dir\\D:f.txt"},
        {"C:\\Shared", "PaxumECAT\\DD", "C:\\Shared\\PaxumECAT\\DD"},
        {"C:\\Shared\\", "PaxumECAT\\DD", "C:\\Shared\\PaxumECAT\\DD"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.dir) + " + " + c.name);
        const WString wide = osdep::CombinePath(WString(c.dir), WString(c.name));
        EXPECT_EQ(Text(WString(c.combined)), Text(wide));
        const AString narrow = osdep::CombinePathA(AString(c.dir), AString(c.name));
        EXPECT_EQ(std::string(c.combined), Text(narrow));
    }
}

// Without a separator the whole text is the name, even "C:f.txt" with its drive prefix. A bare
// drive such as "C:" is the exception and has no name.
TEST(PathTest, GetFileNamePartIsWhatFollowsTheLastSeparator) {
    const struct {
        const char* path;
        const char* name;
    } cases[] = {
        {"C:", ""},
        {"AB:", ""},
        {"C:\\dir\\f.txt", "f.txt"},
        {"f.txt", "f.txt"},
        {"C:\\dir\\", ""},
        {"\\\\server\\share", "share"},
        {"", ""},
        {"C:f.txt", "C:f.txt"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(Text(WString(c.name)), Text(osdep::GetFileNamePart(WString(c.path))));
    }
}

// A trailing separator counts as an empty last part, so "C:\\dir\\" gives "C:\\dir" and not the
// drive root. A run of separators before the last part goes with it, but the backslash of a root
// stays: "C:\\file" gives "C:\\", which is absolute, whereas "C:" would not be.
TEST(PathTest, GetDirectoryPartDropsTheLastPartButKeepsRoots) {
    const struct {
        const char* path;
        const char* directory;
    } cases[] = {
        {"C:\\dir\\file", "C:\\dir"},
        {"C:\\file", "C:\\"},
        {"C:\\dir\\", "C:\\dir"},
        {"C:\\dir\\\\\\file", "C:\\dir"},
        {"name", ""},
        {"\\\\server\\share", "\\\\server"},
        {"\\\\server", "\\\\"},
        {"\\file", "\\"},
        {"C:\\", "C:\\"},
        {"C:", "C:"},
        {"\\\\", "\\\\"},
        {"", ""},
        {"dir\\file", "dir"},
        {"AB:\\x\\y", "AB:\\x"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(Text(WString(c.directory)), Text(osdep::GetDirectoryPart(WString(c.path))));
    }
}

// Callers climb from a folder to the top of its drive until the directory part stops
// changing; that must happen for every kind of root.
TEST(PathTest, GetDirectoryPartReachesAFixedPointAtEveryRoot) {
    // The first row takes three steps: "C:\\p\\q\\" becomes "C:\\p\\q", then "C:\\p", then "C:\\",
    // which returns itself. The server path climbs past share and server down to the bare double
    // backslash.
    const struct {
        const char* start;
        const char* top;
    } cases[] = {
        {"C:\\p\\q\\", "C:\\"},
        {"\\\\server\\share\\dir\\", "\\\\"},
        {"AB:\\x", "AB:\\"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.start);
        WString candidate(c.start);
        int steps = 0;
        // The limit of 20 turns a climb that never settles into a failed check below instead of an
        // endless loop.
        for (WString up = osdep::GetDirectoryPart(candidate); Text(up) != Text(candidate) && steps < 20;
             up = osdep::GetDirectoryPart(candidate)) {
            candidate = up;
            ++steps;
        }
        EXPECT_LT(steps, 20);
        EXPECT_EQ(Text(WString(c.top)), Text(candidate));
    }
}

// Only the part after the last separator is searched for a dot, so the one in "x.y\\mpr" doesn't
// count as an extension. A final dot does count and keeps "mpr." unchanged, the same convention
// LoadLibrary follows. Paths without a file name are returned as they are.
TEST(PathTest, NormalizeLibraryNameAddsDllToANameWithoutExtension) {
    const struct {
        const char* path;
        const char* normalized;
    } cases[] = {
        {"mpr", "mpr.dll"},
        {"C:\\x\\mpr", "C:\\x\\mpr.dll"},
        {"x.y\\mpr", "x.y\\mpr.dll"},
        {"mpr.dll", "mpr.dll"},
        {"mpr.", "mpr."},
        {"", ""},
        {"C:\\x\\", "C:\\x\\"},
        {"C:", "C:"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(Text(WString(c.normalized)), Text(osdep::NormalizeLibraryName(WString(c.path))));
    }
}

// The path is changed in place, and a second call must leave it alone. An empty path is refused
// and stays empty; a lone backslash would mean the root of the current drive instead.
TEST(PathTest, AddTrailingSeparatorAppendsOnlyWhenMissingAndRefusesEmpty) {
    WString path(L"C:\\dir");
    osdep::AddTrailingSeparator(path);
    EXPECT_EQ(L"C:\\dir\\", Text(path));
    osdep::AddTrailingSeparator(path);
    EXPECT_EQ(L"C:\\dir\\", Text(path));

    WString empty;
    EXPECT_THROW(osdep::AddTrailingSeparator(empty), qx::kfe::exception::InvalidArgument);
    EXPECT_TRUE(empty.IsEmpty());
}

TEST(PathTest, GetAbsolutePathTakesRelativePathsInTheCurrentDirectory) {
    wchar_t current[MAX_PATH + 1];
    // On success the returned length leaves out the terminating null, so it can size the string
    // directly; zero means the call failed.
    const DWORD length = ::GetCurrentDirectoryW(MAX_PATH + 1, current);
    ASSERT_GT(length, 0u);
    const std::wstring cwd(current, length);
    ASSERT_EQ(cwd, Text(osdep::GetCurrentDirectoryPath()));

    // A drive root such as "C:\\" already ends in a separator, any deeper directory does not; the
    // expected texts below need exactly one.
    const std::wstring withSeparator = cwd.back() == L'\\' ? cwd : cwd + L"\\";
    EXPECT_EQ(cwd, Text(osdep::GetAbsolutePath(L".")));
    EXPECT_EQ(withSeparator + L"sub\\f.txt", Text(osdep::GetAbsolutePath(L"sub\\f.txt")));
    EXPECT_EQ(L"D:\\elsewhere", Text(osdep::GetAbsolutePath(L"D:\\elsewhere")));
    // Only "." itself is the current directory; ".\" and ".." are ordinary relative paths.
    EXPECT_EQ(withSeparator + L"..", Text(osdep::GetAbsolutePath(L"..")));
}

} // namespace
