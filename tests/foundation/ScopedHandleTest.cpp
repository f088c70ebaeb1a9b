/*
 * Uses the file system to see when a ScopedHandle closes what it owns. Each temporary file is
 * opened so that it vanishes with its last handle, and the tests then look for the path before and
 * after destruction, moves, Detach and Reset. A handle closed too early or not at all shows up as
 * a file that is missing or still there.
 */
#include "qx/kfe/osdep/ScopedHandle.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <windows.h>

namespace {

namespace osdep = qx::kfe::osdep;

// The 0 makes GetTempFileNameW pick an unused name and create an empty file under it, so the path
// exists before a test opens it.
std::wstring TemporaryName() {
    wchar_t folder[MAX_PATH + 1];
    wchar_t file[MAX_PATH + 1];
    EXPECT_NE(0u, ::GetTempPathW(MAX_PATH + 1, folder));
    EXPECT_NE(0u, ::GetTempFileNameW(folder, L"pxh", 0, file));
    return file;
}

// The file goes when its last handle closes, which shows when the owner closed it.
HANDLE OpenDeletedOnClose(const std::wstring& path) {
    // CREATE_ALWAYS is needed because TemporaryName has already created the file; CREATE_NEW would
    // fail.
    return ::CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_DELETE, nullptr, CREATE_ALWAYS,
                         FILE_FLAG_DELETE_ON_CLOSE, nullptr);
}

bool Exists(const std::wstring& path) {
    return ::GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

TEST(ScopedHandleTest, ClosesItsHandleWhenItGoes) {
    const std::wstring path = TemporaryName();
    {
        const osdep::ScopedHandle file(OpenDeletedOnClose(path));
        ASSERT_TRUE(file.IsValid());
        EXPECT_TRUE(Exists(path));
    }
    EXPECT_FALSE(Exists(path));
}

TEST(ScopedHandleTest, MovedDetachedAndResetHandlesAreClosedOnceByTheirOwner) {
    const std::wstring path = TemporaryName();
    osdep::ScopedHandle first(OpenDeletedOnClose(path));
    ASSERT_TRUE(first.IsValid());
    osdep::ScopedHandle second(std::move(first));
    EXPECT_FALSE(first.IsValid());
    EXPECT_EQ(INVALID_HANDLE_VALUE, first.Get());
    EXPECT_TRUE(Exists(path));

    const HANDLE detached = second.Detach();
    EXPECT_FALSE(second.IsValid());
    EXPECT_TRUE(Exists(path));
    // Takes back the handle that Detach gave up unclosed, so the Reset without an argument below
    // has it to close.
    second.Reset(detached);
    EXPECT_TRUE(Exists(path));
    second.Reset();
    EXPECT_FALSE(Exists(path));

    // INVALID_HANDLE_VALUE, the failure of CreateFileW, is never closed.
    const osdep::ScopedHandle failed(::CreateFileW(L"Z:\\paxum\\no\\such\\folder\\f", GENERIC_READ, 0,
                                                   nullptr, OPEN_EXISTING, 0, nullptr));
    EXPECT_FALSE(failed.IsValid());
}

} // namespace
