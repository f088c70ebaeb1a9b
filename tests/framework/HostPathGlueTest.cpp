/*
 * Checks how text becomes a host path in each mode and encoding, and when a path counts as lying
 * in a library. The helpers build a path from text, read its last name back through the engine and
 * compute the ANSI bytes to compare with. Most tests judge a conversion by that last name alone,
 * so the folders in front of it are not compared.
 */
#include "support/HostEngineLibrary.h"

#include "qx/kfe/ov/HostPath.h"
#include "qx/kfe/ov/HostPathIsInLibrary.h"
#include "qx/kfe/ov/OVErrorException.h"

#include <gtest/gtest.h>

#include <string>

namespace qx::test {
namespace {

using qx::kfe::StringBase;
using qx::kfe::ov::HostPathIsInLibrary;
using qx::kfe::ov::ScopedHostPath;

using HostPathGlueTest = OvrtEngineTest;

// Widgets.ovlib: an archive of Gauge.gd, Dialogs\Confirm.gd and Dialogs\Progress.gd;
// Folder.ovlib: a folder that holds Inside.gd.
const std::string kData = PAXUM_HOST_RUNTIME_DATA_DIR "/";

std::string LastName(HostPath path) {
    // Zeroed so that a failing engine call yields an empty name besides the recorded failure.
    char name[kHostNameCapacity] = {};
    EXPECT_EQ(kHostNoError, FNamePtr(path, name));
    return name;
}

ScopedHostPath FileSystemPath(const std::string& text) {
    ScopedHostPath path;
    qx::kfe::ov::TextToHostPath(StringBase<char>(text.c_str()), path.Receive(), 1);
    return path;
}

// The ANSI bytes of the text, as the system converts it.
std::string Ansi(const wchar_t* text) {
    char bytes[64] = {};
    // The length -1 makes the system count the terminator, which is cut off again: "abc" gives 4
    // and a string of 3. A failure gives 0 and an empty string.
    const int length = WideCharToMultiByte(CP_ACP, 0, text, -1, bytes, sizeof bytes, nullptr, nullptr);
    return std::string(bytes, length > 0 ? length - 1 : 0);
}

TEST_F(HostPathGlueTest, APathIsInALibraryWhenItExistsOrAnArchiveHoldsIt) {
    const struct {
        const char* path;
        std::int32_t expected;
    } cases[] = {
        {"Widgets.ovlib", 1},                      // a file on disk
        {"Folder.ovlib", 2},                       // a folder on disk
        {"Widgets.ovlib\\Gauge.gd", 1},            // a member of its folder's archive, not on disk
        {"Widgets.ovlib\\Dialogs\\Confirm.gd", 1}, // a member of an ancestor library
        {"Widgets.ovlib\\Absent.gd", 0},
        {"Folder.ovlib\\Absent.gd", 0}, // a folder is no archive
        {"Absent.ovlib\\Gauge.gd", 0},
        {"Absent.gd", 0},
    };
    for (const auto& testCase : cases) {
        const ScopedHostPath path = FileSystemPath(kData + testCase.path);
        // Kept for comparison after the call, which receives the handle by address and must not
        // replace it.
        const HostPath given = path.Get();
        EXPECT_EQ(testCase.expected, HostPathIsInLibrary(&given)) << testCase.path;
        EXPECT_EQ(given, path.Get());
        // Without a backslash the search gives npos, and adding 1 wraps to 0, so the whole text is
        // the name.
        EXPECT_EQ(std::string(testCase.path).substr(std::string(testCase.path).find_last_of('\\') + 1),
                  LastName(path.Get()))
            << "the caller's path keeps its name";
    }
}

TEST_F(HostPathGlueTest, NoPathIsInNoLibrary) {
    const HostPath none = nullptr;
    EXPECT_EQ(0, HostPathIsInLibrary(&none));
    EXPECT_EQ(0, HostPathIsInLibrary(nullptr));
}

TEST_F(HostPathGlueTest, TheModeChoosesBetweenTheCountedAndTheFileSystemText) {
    const StringBase<char> text("C:\\dir\\abc");
    ScopedHostPath counted;
    // The first eight characters are "C:\dir\a", so mode 0 ends the name after "a". Mode 1 below
    // ignores the count and reads up to the terminator.
    qx::kfe::ov::TextToHostPath(text.c_str(), 8, counted.Receive(), 0);
    EXPECT_EQ("a", LastName(counted.Get()));
    ScopedHostPath fileSystem;
    qx::kfe::ov::TextToHostPath(text.c_str(), 8, fileSystem.Receive(), 1);
    EXPECT_EQ("abc", LastName(fileSystem.Get()));
}

TEST_F(HostPathGlueTest, TheEncodingChoosesUtf8OrTheAnsiCodePage) {
    const StringBase<wchar_t> wide(L"C:\\dir\\Gr\u00f6\u00dfe");
    ScopedHostPath utf8;
    qx::kfe::ov::ToHostPath(wide, 1, utf8.Receive(), 1);
    // The literal is split because a hex escape would otherwise take the "e" as another digit.
    EXPECT_EQ("Gr\xC3\xB6\xC3\x9F"
              "e",
              LastName(utf8.Get()));
    ScopedHostPath ansi;
    // This overload takes no encoding and converts to the ANSI code page.
    qx::kfe::ov::ToHostPath(wide, ansi.Receive(), 0);
    EXPECT_EQ(Ansi(L"Gr\u00f6\u00dfe"), LastName(ansi.Get()));

    const StringBase<char> bytes("C:\\dir\\Gr\xC3\xB6\xC3\x9F"
                                 "e");
    ScopedHostPath asGiven;
    qx::kfe::ov::Utf8TextToHostPath(bytes, 1, asGiven.Receive(), 0);
    EXPECT_EQ("Gr\xC3\xB6\xC3\x9F"
              "e",
              LastName(asGiven.Get()));
    ScopedHostPath converted;
    qx::kfe::ov::Utf8TextToHostPath(bytes, 0, converted.Receive(), 0);
    // The expected bytes are computed at run time, since they depend on the system's code page.
    EXPECT_EQ(Ansi(L"Gr\u00f6\u00dfe"), LastName(converted.Get()));
}

TEST_F(HostPathGlueTest, ARefusedConversionThrowsTheEnginesResult) {
    try {
        // The null destination is what the engine refuses. The function returns no result, so the
        // error code can only be read from the exception.
        qx::kfe::ov::TextToHostPath(StringBase<char>("C:\\dir"), nullptr, 0);
        ADD_FAILURE() << "nothing thrown";
    } catch (const qx::kfe::ov::OVErrorException& error) {
        EXPECT_EQ(kHostArgumentError, error.GetErrorCode());
        EXPECT_NE(nullptr, error.GetFile());
    }
}

} // namespace
} // namespace qx::test
