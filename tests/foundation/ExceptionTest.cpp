/*
 * Checks the text, error code and base class of each exception, the throw site recorded by
 * QX_THROW, and how WinError turns Windows error codes into its own. The class checks run from one
 * table, whose rows Case builds from a sample object. WinError keeps two codes: GetErrorCode gives
 * the mapped one and GetOSErrorCode the one it was built from. System texts are fetched at run
 * time, as they depend on the language of Windows.
 */
#include "qx/kfe/Exception.h"
#include "qx/kfe/Throw.h"
#include "qx/kfe/osdep/NotResolvedException.h"
#include "qx/kfe/osdep/OSException.h"
#include "qx/kfe/osdep/WinError.h"

#include "support/TaskMemCheckedTest.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace {

using namespace qx::kfe::exception;
using qx::kfe::osdep::NotResolvedException;
using qx::kfe::osdep::OSException;
using qx::kfe::osdep::WinError;

// The codes are written as unsigned hexadecimal numbers above the range of int32_t, and become
// negative here.
constexpr std::int32_t Code(std::uint32_t bits) {
    return static_cast<std::int32_t>(bits);
}

struct ExceptionCase {
    std::string name;
    // Throws through QX_THROW, for the check of text and code.
    std::function<void()> raise;
    // Throws the exception again and answers whether a handler for the class's base takes it.
    std::function<bool()> caughtByBase;
    std::string text;
    std::int32_t code;
};

// Base is named by the caller and E is deduced from the sample. Both lambdas hold their own copy
// of the sample, since it is a temporary that is gone once the table is built. Throwing it as type
// E keeps the class whole.
template <typename Base, typename E>
ExceptionCase Case(std::string name, const E& prototype, std::string text, std::int32_t code) {
    return {std::move(name), [prototype] { QX_THROW(prototype); },
            [prototype] {
                try {
                    throw prototype;
                } catch (const Base&) {
                    // The base handler comes first, so false means that E does not derive from
                    // Base.
                    return true;
                } catch (...) {
                    return false;
                }
            },
            std::move(text), code};
}

// What FormatMessageA gives for the code, or the empty text when it has none.
std::string SystemText(DWORD code) {
    // With FORMAT_MESSAGE_ALLOCATE_BUFFER the function stores a pointer to memory of its own here,
    // which is why the address of the pointer is passed as if it were the buffer. LocalFree must
    // release it once the text is copied.
    char* buffer = nullptr;
    // Inserts are ignored because some system texts contain placeholders such as %1, for which no
    // arguments are given.
    const DWORD flags =
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_IGNORE_INSERTS | FORMAT_MESSAGE_FROM_SYSTEM;
    if (::FormatMessageA(flags, nullptr, code, 0, reinterpret_cast<LPSTR>(&buffer), 0, nullptr) == 0) {
        return {};
    }
    std::string text(buffer);
    ::LocalFree(buffer);
    return text;
}

class ExceptionTest : public qx::test::TaskMemCheckedTest {};

TEST_F(ExceptionTest, EveryClassReportsItsTextAndCodeAndIsCaughtByItsBase) {
    // The classes ending in 2 add a colon and the detail even if it is empty, as in "Not found: ",
    // while SyntaxError drops the colon for an empty text. OSException reports 42 although it is
    // given 5; WinError maps the same 5 to E_ACCESSDENIED.
    const std::vector<ExceptionCase> cases = {
        Case<std::exception>("Exception", Exception(), "unspecified exception", -1),
        Case<Exception>("UnableToConvert", UnableToConvert(), "Unable to convert.", Code(0x8ABC7034)),
        Case<Exception>("InvalidArgument", InvalidArgument(), "Invalid argument(s)", Code(0x8ABC700F)),
        Case<Exception>("NotImplemented", NotImplemented(), "Not implemented", E_NOTIMPL),
        Case<Exception>("OutOfRange", OutOfRange(), "Out of range", Code(0x8ABC7007)),
        Case<OutOfRange>("OutOfRange2", OutOfRange2("String offset out of range"),
                         "Out of range: String offset out of range", Code(0x8ABC7007)),
        Case<Exception>("BoundExceeded", BoundExceeded(), "A request was made that would exceed the bounds",
                        Code(0x8ABC7007)),
        Case<BoundExceeded>("BoundExceeded2", BoundExceeded2("Resulting string too large"),
                            "A request was made that would exceed the bounds: Resulting string too large",
                            Code(0x8ABC7007)),
        Case<Exception>("BufferOverflow", BufferOverflow(), "Buffer overflowed", Code(0x8ABC7017)),
        Case<Exception>("InvalidOperation", InvalidOperation(), "Invalid operation", Code(0x8ABC700E)),
        Case<Exception>("NotFound", NotFound(), "Not found", Code(0x8ABC700A)),
        Case<NotFound>("NotFound2", NotFound2("QXSHAREDDIR"), "Not found: QXSHAREDDIR", Code(0x8ABC700A)),
        Case<NotFound>("NotFound2 empty", NotFound2(""), "Not found: ", Code(0x8ABC700A)),
        Case<Exception>("BadGuidString", BadGuidString(), "Badly formatted Guid string.", Code(0x8ABC7032)),
        Case<Exception>("InvalidSequence", InvalidSequence(), "Invalid UTF8 encoding sequence",
                        Code(0x8ABC7030)),
        Case<Exception>("InvalidLocale", InvalidLocale(), "Invalid locale", Code(0x8ABC7024)),
        Case<Exception>("InitializationFailure", InitializationFailure(), "Initialization failed",
                        Code(0x8ABC7010)),
        Case<Exception>("SyntaxError", SyntaxError(L"missing host"), "SyntaxError: missing host",
                        Code(0x8ABC7004)),
        Case<Exception>("SyntaxError empty", SyntaxError(L""), "SyntaxError", Code(0x8ABC7004)),
        Case<Exception>("OSException", OSException(), "Unknown error", 42),
        Case<Exception>("OSException with message", OSException("disk on fire", 5), "disk on fire", 42),
        Case<OSException>("WinError with message", WinError("given", 5), "given", E_ACCESSDENIED),
        Case<Exception>("NotResolvedException", NotResolvedException(),
                        "Not able to resolve the network name or address", -1),
    };
    for (const ExceptionCase& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            c.raise();
            ADD_FAILURE() << "nothing thrown";
        } catch (const Exception& e) {
            EXPECT_EQ(c.text, e.what());
            EXPECT_EQ(c.code, e.GetErrorCode());
        }
        EXPECT_TRUE(c.caughtByBase());
    }
}

TEST_F(ExceptionTest, ThrowSiteRecordsFileAndLine) {
    const Exception unthrown;
    EXPECT_EQ(nullptr, unthrown.GetFile());
    EXPECT_EQ(0u, unthrown.GetLine());

    auto raise = [] { QX_THROW(InvalidArgument()); };
    // Has to stay directly below the lambda, because the 1 taken off leads back to the line of
    // QX_THROW.
    const std::uint32_t line = __LINE__ - 1;
    try {
        raise();
        FAIL() << "nothing thrown";
    } catch (const Exception& e) {
        EXPECT_STREQ(__FILE__, e.GetFile());
        EXPECT_EQ(line, e.GetLine());
    }
}

TEST_F(ExceptionTest, CopiesOwnTheirMessage) {
    const OutOfRange2 original("String offset out of range");
    const OutOfRange2 copy(original);
    EXPECT_STREQ(original.what(), copy.what());
    // The texts are equal but the pointers differ: the copy has a message of its own and does not
    // depend on the life of the original.
    EXPECT_NE(original.what(), copy.what());

    const OSException osOriginal("disk on fire", 5);
    const OSException osCopy(osOriginal);
    EXPECT_STREQ(osOriginal.what(), osCopy.what());
    EXPECT_NE(osOriginal.what(), osCopy.what());
    EXPECT_EQ(5u, osCopy.GetOSErrorCode());
}

TEST_F(ExceptionTest, SyntaxErrorConvertsItsTextToTheAnsiCodePage) {
    const wchar_t text[] = L"caf\u00e9 \u20ac";
    char ansi[32] = {};
    // The length -1 converts the terminating NUL as well, so the buffer can be read as a C string.
    ASSERT_NE(0, ::WideCharToMultiByte(CP_ACP, 0, text, -1, ansi, sizeof ansi, nullptr, nullptr));
    // The temporary exception lives until the comparison is over, so the pointer from what() is
    // still valid in it.
    EXPECT_EQ("SyntaxError: " + std::string(ansi), SyntaxError(text).what());
}

class WinErrorTest : public qx::test::TaskMemCheckedTest {};

TEST_F(WinErrorTest, MapsWin32CodesToTheCodesItReports) {
    // Many codes share a reported one, such as 7 for a missing file, path or drive, so only
    // GetOSErrorCode can tell them apart. The last three rows have nothing in common but the
    // general 42, which a plain OSException reports too.
    const struct {
        std::uint32_t win32;
        std::int32_t reported;
    } table[] = {
        {ERROR_SUCCESS, 0},
        {ERROR_FILE_NOT_FOUND, 7},
        {ERROR_PATH_NOT_FOUND, 7},
        {ERROR_INVALID_DRIVE, 7},
        {ERROR_TOO_MANY_OPEN_FILES, 11},
        {ERROR_ACCESS_DENIED, E_ACCESSDENIED},
        {ERROR_INVALID_HANDLE, 1},
        {ERROR_INVALID_PARAMETER, 1},
        {ERROR_NOT_ENOUGH_MEMORY, 2},
        {ERROR_OUTOFMEMORY, 2},
        {ERROR_BAD_FORMAT, 23},
        {ERROR_CURRENT_DIRECTORY, 8},
        {ERROR_WRITE_PROTECT, 8},
        {ERROR_SHARING_VIOLATION, 8},
        {ERROR_LOCK_VIOLATION, 8},
        {ERROR_BAD_UNIT, 37},
        {ERROR_CRC, -508},
        {ERROR_HANDLE_EOF, 4},
        {ERROR_HANDLE_DISK_FULL, 9},
        {ERROR_FILE_EXISTS, -98},
        {ERROR_INVALID_FUNCTION, 42},
        {ERROR_NO_SYSTEM_RESOURCES, 42},
        {ERROR_INSUFFICIENT_BUFFER, 42},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.win32);
        const WinError fromCode(row.win32);
        EXPECT_EQ(row.reported, fromCode.GetErrorCode());
        EXPECT_EQ(row.win32, fromCode.GetOSErrorCode());
        // A message given by the caller replaces the system's text but has no effect on the
        // mapping.
        const WinError withMessage("given", row.win32);
        EXPECT_EQ(row.reported, withMessage.GetErrorCode());
        EXPECT_STREQ("given", withMessage.what());
    }
}

TEST_F(WinErrorTest, SystemTextLosesItsFinalPeriodAndLineBreak) {
    for (const DWORD code :
         {ERROR_FILE_NOT_FOUND, ERROR_ACCESS_DENIED, ERROR_INVALID_PARAMETER, ERROR_NO_SYSTEM_RESOURCES}) {
        SCOPED_TRACE(code);
        const std::string system = SystemText(code);
        const std::size_t cr = system.find('\r');
        ASSERT_NE(std::string::npos, cr) << system;
        // Keeps cr - 1 below from wrapping round to a huge length.
        ASSERT_GT(cr, 0u);
        // The system's text ends in a period, a carriage return and a line feed. In "Access is
        // denied." the carriage return is at index 17, so the first 16 characters remain, without
        // the period.
        EXPECT_EQ(system.substr(0, cr - 1), WinError(code).what());
    }
}

TEST_F(WinErrorTest, DefaultTakesTheLastError) {
    ::SetLastError(ERROR_INVALID_PARAMETER);
    // Must directly follow SetLastError, since another system call in between could change the
    // last error.
    const WinError error;
    EXPECT_EQ(static_cast<std::uint32_t>(ERROR_INVALID_PARAMETER), error.GetOSErrorCode());
    EXPECT_EQ(1, error.GetErrorCode());
    EXPECT_STREQ(WinError(ERROR_INVALID_PARAMETER).what(), error.what());
}

TEST_F(WinErrorTest, CodeWithoutSystemTextIsUnknownError) {
    constexpr DWORD kNoText = 0x2FFFFFFF;
    // Makes sure that the system really has no text for this code; otherwise the check below would
    // prove nothing.
    ASSERT_EQ("", SystemText(kNoText));
    const WinError error(kNoText);
    EXPECT_STREQ("Unknown error", error.what());
    EXPECT_EQ(42, error.GetErrorCode());
}

} // namespace
