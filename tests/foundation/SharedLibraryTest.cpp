/*
 * Exercises SharedLibrary against a small DLL built for the tests, and judges each load and unload
 * by asking Windows whether that DLL is still mapped into the process. The tests cover symbol
 * lookup by narrow and wide name, failed loads, owning and non-owning objects, repeated loads and
 * paths set late. Because the module list is shared by the whole process, each test has to leave
 * the DLL unloaded, and the fixture refuses to start a test when an earlier one did not.
 */
#include "qx/kfe/Exception.h"
#include "qx/kfe/osdep/ModulePath.h"
#include "qx/kfe/osdep/SharedLibrary.h"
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

// Built with the tests and placed beside them; its name has no extension on purpose.
constexpr const wchar_t* kLibraryName = L"foundation_test_library";
// Windows appends .dll to a name without an extension, so this is the name the loaded module is
// found under.
constexpr const wchar_t* kLibraryFile = L"foundation_test_library.dll";

using AnswerFunction = int (*)();

// GetModuleHandleW adds no reference, so asking does not itself keep the library loaded.
bool IsInProcess() {
    return ::GetModuleHandleW(kLibraryFile) != nullptr;
}

class SharedLibraryTest : public testing::Test {
protected:
    // A leftover reference would make the later checks for an unloaded library fail in the wrong
    // test, so it is caught here first.
    void SetUp() override { ASSERT_FALSE(IsInProcess()) << "a test left the library loaded"; }
};

TEST_F(SharedLibraryTest, LoadsByNameAndFindsItsExports) {
    {
        const osdep::SharedLibrary library(kLibraryName);
        ASSERT_TRUE(library.IsLoaded());
        // The path is reported with the extension, although the library was given a name without
        // one.
        EXPECT_EQ(std::wstring(kLibraryFile), qx::test::Text(library.GetPath()));
        EXPECT_EQ(::GetModuleHandleW(kLibraryFile), library.GetModule());

        const auto answer = reinterpret_cast<AnswerFunction>(library.GetSymbol("TestLibraryAnswer"));
        ASSERT_NE(nullptr, answer);
        EXPECT_EQ(42, answer());
        EXPECT_EQ(reinterpret_cast<void*>(answer), library.GetSymbol(L"TestLibraryAnswer"));
    }
    EXPECT_FALSE(IsInProcess());
}

TEST_F(SharedLibraryTest, AMissingExportThrowsTheSystemErrorUnlessItMayFail) {
    const osdep::SharedLibrary library(kLibraryName);
    ASSERT_TRUE(library.IsLoaded());
    // With true as the second argument a missing export gives null; without it, the calls below
    // throw.
    EXPECT_EQ(nullptr, library.GetSymbol("NoSuchExport", true));
    EXPECT_EQ(nullptr, library.GetSymbol(L"NoSuchExport", true));
    for (const bool wide : {false, true}) {
        SCOPED_TRACE(wide);
        try {
            // Both branches are called only for the exception; the flag picks the narrow or the
            // wide overload.
            wide ? library.GetSymbol(L"NoSuchExport") : library.GetSymbol("NoSuchExport");
            ADD_FAILURE() << "no exception";
        } catch (const osdep::WinError& error) {
            EXPECT_EQ(static_cast<std::uint32_t>(ERROR_PROC_NOT_FOUND), error.GetOSErrorCode());
        }
    }
}

TEST_F(SharedLibraryTest, AFailedLoadThrowsNothingAndLeavesNoModule) {
    const osdep::SharedLibrary missing(L"paxum_no_such_library");
    EXPECT_FALSE(missing.IsLoaded());
    EXPECT_EQ(nullptr, missing.GetModule());
    EXPECT_EQ(nullptr, missing.GetSymbol("TestLibraryAnswer", true));
    try {
        missing.GetSymbol("TestLibraryAnswer");
        ADD_FAILURE() << "no exception";
    } catch (const osdep::WinError& error) {
        // With no module there is no system lookup to fail, so the error carries 9999 and its own
        // text instead of ERROR_PROC_NOT_FOUND.
        EXPECT_EQ(9999u, error.GetOSErrorCode());
        EXPECT_STREQ("library not loaded", error.what());
    }
}

TEST_F(SharedLibraryTest, OwnershipDecidesWhetherDestructionFreesAndUnloadAlwaysFrees) {
    {
        const osdep::SharedLibrary kept(kLibraryName, false);
        ASSERT_TRUE(kept.IsLoaded());
    }
    // The non-owning object is gone but its reference remains. The handle obtained here adds none,
    // so the single FreeLibrary below drops the count to zero and unloads the DLL.
    const HMODULE leftLoaded = ::GetModuleHandleW(kLibraryFile);
    ASSERT_NE(nullptr, leftLoaded);
    ::FreeLibrary(leftLoaded);
    ASSERT_FALSE(IsInProcess());

    osdep::SharedLibrary notOwning(kLibraryName, false);
    ASSERT_TRUE(notOwning.IsLoaded());
    // Unlike destruction, an explicit Unload frees the module even when the object does not own
    // it.
    notOwning.Unload();
    EXPECT_FALSE(notOwning.IsLoaded());
    EXPECT_FALSE(IsInProcess());
    EXPECT_THROW(notOwning.GetSymbol("TestLibraryAnswer"), osdep::WinError);

    // Unload again holds nothing to free; Load takes the stored path once more.
    notOwning.Unload();
    EXPECT_NE(nullptr, notOwning.Load());
    notOwning.Unload();
    EXPECT_FALSE(IsInProcess());
}

// Loading twice must not leave a reference behind that nothing frees.
TEST_F(SharedLibraryTest, AnOwningLibraryHoldsOneReferenceHoweverOftenItLoads) {
    {
        osdep::SharedLibrary library(kLibraryName);
        ASSERT_TRUE(library.IsLoaded());
        EXPECT_EQ(library.GetModule(), library.Load());
        EXPECT_EQ(library.GetModule(), library.Load());
    }
    EXPECT_FALSE(IsInProcess());
}

TEST_F(SharedLibraryTest, LoadFromIsOnlyForALibraryWithoutAPath) {
    osdep::SharedLibrary library;
    EXPECT_FALSE(library.IsLoaded());
    // Without a path there is nothing to load, and Load answers null instead of throwing.
    EXPECT_EQ(nullptr, library.Load());
    EXPECT_NE(nullptr, library.LoadFrom(kLibraryName));
    EXPECT_TRUE(library.IsLoaded());
    EXPECT_EQ(std::wstring(kLibraryFile), qx::test::Text(library.GetPath()));
    // The refusal depends on the path already being set, not on whether the new name could be
    // loaded, and it leaves the present module in place.
    EXPECT_THROW(library.LoadFrom(L"mpr"), exception::InvalidOperation);
    EXPECT_EQ(::GetModuleHandleW(kLibraryFile), library.GetModule());

    // A library whose load failed still has its path.
    osdep::SharedLibrary missing(L"paxum_no_such_library");
    EXPECT_THROW(missing.LoadFrom(kLibraryName), exception::InvalidOperation);
    EXPECT_FALSE(missing.IsLoaded());
}

TEST_F(SharedLibraryTest, AlteredSearchPathLoadsAFullPath) {
    // Windows defines the altered search order only for absolute paths, hence the directory in
    // front. The name is appended directly, so the directory has to end in a separator.
    const WString path = osdep::GetExeDirectory() + kLibraryName;
    {
        const osdep::SharedLibrary library(path, true, true);
        ASSERT_TRUE(library.IsLoaded());
        EXPECT_EQ(42, reinterpret_cast<AnswerFunction>(library.GetSymbol("TestLibraryAnswer"))());
    }
    EXPECT_FALSE(IsInProcess());
}

} // namespace
