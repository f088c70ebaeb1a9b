/*
 * Checks the Windows path and symbolic-link functions in two ways. Some tests ask about real
 * objects: temporary files that live as long as their TemporaryFile, and the fixture folders that
 * DataPath names. The others build reparse data in memory with ReparseData and hand it to the
 * print-name parser, so they can state offsets and lengths that do not fit the data. Refusals are
 * checked by exception type, and for the parser by error code too.
 */
#include "qx/kfe/Exception.h"
#include "qx/kfe/osdep/FileTest.h"
#include "qx/kfe/osdep/SymbolicLink.h"
#include "qx/kfe/osdep/WinError.h"
#include "support/StringText.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <windows.h>

namespace {

using WString = qx::kfe::StringBase<wchar_t>;
namespace osdep = qx::kfe::osdep;
namespace exception = qx::kfe::exception;

// The fixture folder with Windows separators: the path functions know no "/".
std::wstring DataPath(const std::wstring& relative) {
    // Each char of the root is widened on its own, which gives the right path as long as the root
    // is plain ASCII.
    const std::string root = PAXUM_TEST_DATA_DIR;
    std::wstring path(root.begin(), root.end());
    path += L"\\" + relative;
    for (wchar_t& unit : path) {
        if (unit == L'/') {
            unit = L'\\';
        }
    }
    return path;
}

// A fresh, empty file in the temporary folder, deleted with the object.
class TemporaryFile {
public:
    TemporaryFile() {
        wchar_t folder[MAX_PATH + 1];
        wchar_t file[MAX_PATH + 1];
        EXPECT_NE(0u, ::GetTempPathW(MAX_PATH + 1, folder));
        // With 0 as the unique number the system picks an unused name and also creates the file,
        // so IsFile has a real object to find.
        EXPECT_NE(0u, ::GetTempFileNameW(folder, L"pxf", 0, file));
        path_ = file;
    }
    ~TemporaryFile() { ::DeleteFileW(path_.c_str()); }
    const std::wstring& Path() const { return path_; }

private:
    std::wstring path_;
};

TEST(FileSystemTest, IsFileTellsFilesFromFoldersAndMissingObjects) {
    const TemporaryFile file;
    wchar_t folder[MAX_PATH + 1];
    ASSERT_NE(0u, ::GetTempPathW(MAX_PATH + 1, folder));

    EXPECT_TRUE(osdep::IsFile(file.Path().c_str()));
    EXPECT_TRUE(osdep::IsFile(DataPath(L"links/target/file.txt").c_str()));
    // GetTempPathW ends its answer with a backslash, while the fixture folder below has none, so a
    // folder is tried in both spellings.
    EXPECT_FALSE(osdep::IsFile(folder));
    EXPECT_FALSE(osdep::IsFile(DataPath(L"links/target").c_str()));
    EXPECT_FALSE(osdep::IsFile((file.Path() + L".missing").c_str()));
    // A host that cannot be reached counts as no file: the answer is false, not an exception.
    EXPECT_FALSE(osdep::IsFile(L"\\\\paxum-no-such-host\\share\\f.txt"));
}

TEST(FileSystemTest, IsFileRefusesRelativePaths) {
    for (const wchar_t* path : {L"f.txt", L"C:f.txt", L"\\f.txt", L""}) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(path)));
        EXPECT_THROW(osdep::IsFile(path), exception::InvalidArgument);
    }
}

// Wine shows a Unix link to a folder as a reparse point that carries no reparse tag: only the
// tag makes a symbolic link, so this is an ordinary folder, which the system resolves itself.
TEST(FileSystemTest, AReparsePointWithoutTheSymbolicLinkTagIsNoLink) {
    const std::wstring link = DataPath(L"links/directory-link");
    const DWORD attributes = ::GetFileAttributesW(link.c_str());
    ASSERT_NE(INVALID_FILE_ATTRIBUTES, attributes);
    ASSERT_NE(0u, attributes & FILE_ATTRIBUTE_REPARSE_POINT)
        << "the fixture must be a symbolic link in the checkout";

    EXPECT_FALSE(osdep::IsSymbolicLink(link.c_str()));
    EXPECT_THROW(osdep::ReadSymbolicLink(link.c_str()), exception::InvalidArgument);
    EXPECT_FALSE(osdep::IsFile(link.c_str()));
    // The path goes on through the link, so the system follows it and finds a file behind it.
    EXPECT_TRUE(osdep::IsFile((link + L"\\file.txt").c_str()));
}

TEST(FileSystemTest, PlainFilesAndRelativePathsAreNoSymbolicLinks) {
    const TemporaryFile file;
    EXPECT_FALSE(osdep::IsSymbolicLink(file.Path().c_str()));
    // For a relative path the answer here is false, whereas IsFile throws InvalidArgument for one.
    EXPECT_FALSE(osdep::IsSymbolicLink(L"links\\directory-link"));
    EXPECT_FALSE(osdep::IsSymbolicLink((file.Path() + L".missing").c_str()));
    EXPECT_THROW(osdep::ReadSymbolicLink(file.Path().c_str()), exception::InvalidArgument);
}

// Symbolic-link reparse data: tag, data length, reserved, substitute name offset and length,
// print name offset and length, flags, then the names.
std::basic_string<std::uint8_t> ReparseData(std::uint16_t printOffset, std::uint16_t printLength,
                                            const std::wstring& names) {
    // The 20 bytes are the tag (4), six 16-bit fields (12) and the flags (4), which stay zero.
    std::basic_string<std::uint8_t> data(20, 0);
    const std::uint32_t tag = IO_REPARSE_TAG_SYMLINK;
    std::memcpy(&data[0], &tag, 4);
    // The substitute name is declared to span all the names from offset 0, and the data length
    // field stays 0; only the print name fields vary between calls.
    const std::uint16_t fields[] = {0,           0,          0, static_cast<std::uint16_t>(names.size() * 2),
                                    printOffset, printLength};
    std::memcpy(&data[4], fields, sizeof fields);
    data.append(reinterpret_cast<const std::uint8_t*>(names.data()), names.size() * 2);
    return data;
}

std::wstring PrintName(const std::basic_string<std::uint8_t>& data, std::uint32_t bytes) {
    return qx::test::Text(osdep::GetSymbolicLinkPrintName(data.data(), bytes));
}

TEST(FileSystemTest, SymbolicLinkPrintNameIsTakenFromWithinTheReturnedData) {
    // Substitute name \??\C:\t (8 units), print name C:\t (4 units).
    const auto data = ReparseData(16, 8, L"\\??\\C:\\tC:\\t");
    // 12 units make 24 bytes, so the data is 20 + 24 = 44 bytes. The other calls use names of the
    // same length, which is why one count serves them all.
    const auto bytes = static_cast<std::uint32_t>(data.size());
    EXPECT_EQ(L"C:\\t", PrintName(data, bytes));
    // Odd offsets and lengths are taken in whole units.
    EXPECT_EQ(L"C:\\t", PrintName(ReparseData(17, 9, L"\\??\\C:\\tC:\\t"), bytes));
    EXPECT_EQ(L"", PrintName(ReparseData(16, 0, L"\\??\\C:\\tC:\\t"), bytes));
    // Offset 0 and 8 bytes select the first four units, so the fields alone decide where the print
    // name lies.
    EXPECT_EQ(L"\\??\\", PrintName(ReparseData(0, 8, L"\\??\\C:\\tC:\\t"), bytes));
}

TEST(FileSystemTest, SymbolicLinkDataThatDoesNotHoldItsPrintNameIsRefused) {
    const auto data = ReparseData(16, 8, L"\\??\\C:\\tC:\\t");
    const auto bytes = static_cast<std::uint32_t>(data.size());
    // The names take 24 bytes: offset 18 plus length 8 ends at 26, two bytes too far, while 42
    // returned bytes leave only 22 for a name that ends at 24.
    const struct {
        const char* what;
        std::basic_string<std::uint8_t> data;
        std::uint32_t bytes;
    } cases[] = {
        {"name ends one unit past the data", ReparseData(18, 8, L"\\??\\C:\\tC:\\t"), bytes},
        {"offset far beyond", ReparseData(0xFFFE, 2, L"\\??\\C:\\tC:\\t"), bytes},
        {"length far beyond", ReparseData(0, 0xFFFE, L"\\??\\C:\\tC:\\t"), bytes},
        {"fewer bytes returned than the name needs", data, bytes - 2},
        {"shorter than the fixed part", data, 23},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        try {
            osdep::GetSymbolicLinkPrintName(c.data.data(), c.bytes);
            ADD_FAILURE() << "no exception";
        } catch (const osdep::WinError& error) {
            EXPECT_EQ(static_cast<std::uint32_t>(ERROR_INVALID_REPARSE_DATA), error.GetOSErrorCode());
            // Never a code that a caller could take for success.
            EXPECT_NE(0, error.GetErrorCode());
        }
    }
}

} // namespace
