/*
 * Checks the language name that GetLangStr reports, first with OVRT_LANGUAGE set and then with it
 * removed. ScopedLanguageVariable changes the process environment around each query, so a
 * BoundLanguage call has to happen while that object is alive.
 */
#include "support/HostEngineLibrary.h"

#include <ovrt/HostRuntime.h>

#include <gtest/gtest.h>

#include <windows.h>

#include <cstring>
#include <string>

namespace qx::test {
namespace {

// Sets or clears OVRT_LANGUAGE for the life of the object, then puts back what was there.
class ScopedLanguageVariable {
public:
    explicit ScopedLanguageVariable(const char* value) {
        char previous[512];
        const DWORD length = GetEnvironmentVariableA(kName, previous, sizeof previous);
        // On success the returned length leaves out the NUL, but for a buffer that is too small it
        // is the size needed, so only a length below the buffer size means the text was copied.
        hadValue_ = length > 0 && length < sizeof previous;
        if (hadValue_) {
            previous_.assign(previous, length);
        }
        // A null value removes the variable.
        SetEnvironmentVariableA(kName, value);
    }
    ScopedLanguageVariable(const ScopedLanguageVariable&) = delete;
    ScopedLanguageVariable& operator=(const ScopedLanguageVariable&) = delete;
    ~ScopedLanguageVariable() { SetEnvironmentVariableA(kName, hadValue_ ? previous_.c_str() : nullptr); }

private:
    static constexpr const char* kName = "OVRT_LANGUAGE";
    bool hadValue_ = false;
    std::string previous_;
};

// The engine writes a length byte followed by the characters, so 256 bytes hold the longest
// possible answer.
std::string BoundLanguage() {
    unsigned char buffer[256];
    std::memset(buffer, 0xEE, sizeof buffer);
    GetLangStr(buffer);
    return std::string(reinterpret_cast<char*>(buffer + 1), buffer[0]);
}

using OvrtLanguageTest = OvrtEngineTest;

TEST_F(OvrtLanguageTest, TheConfiguredLanguageIsNamedAndCutTo255Characters) {
    {
        const ScopedLanguageVariable language("Japanese");
        EXPECT_EQ("Japanese", BoundLanguage());
    }
    const std::string longName(300, 'x');
    const ScopedLanguageVariable language(longName.c_str());
    EXPECT_EQ(longName.substr(0, 255), BoundLanguage());
}

TEST_F(OvrtLanguageTest, WithoutASettingTheWindowsUserInterfaceLanguageIsNamed) {
    const ScopedLanguageVariable language(nullptr);
    const LANGID windows = GetUserDefaultUILanguage();
    // Comparing only the primary language lets every regional variant of English through.
    if (PRIMARYLANGID(windows) != LANG_ENGLISH) {
        GTEST_SKIP() << "the prefix's user-interface language is " << windows;
    }
    EXPECT_EQ("English", BoundLanguage());
}

} // namespace
} // namespace qx::test
