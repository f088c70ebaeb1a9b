#include "IniFixture.h"

#include "qx/kfe/ConfigFile.h"

#include "support/RefusalLoop.h"
#include "support/TaskMemCheckedTest.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <cstdint>
#include <optional>
#include <string>

using AString = qx::kfe::StringBase<char>;
using qx::kfe::ConfigFile;
using qx::test::IniDataPath;

namespace {

using ConfigFileTest = qx::test::TaskMemCheckedTest;

constexpr std::uint32_t kUntouched = 0xDEADBEEF;

struct Answer {
    bool found;
    std::uint32_t value;
};

Answer Get(const ConfigFile& config, const char* section, const char* key) {
    std::uint32_t value = kUntouched;
    const bool found = config.GetUInt(AString(section), AString(key), value);
    return {found, value};
}

void ExpectAnswer(bool found, std::uint32_t value, const Answer& answer) {
    EXPECT_EQ(found, answer.found);
    EXPECT_EQ(found ? value : kUntouched, answer.value);
}

// Restores the process's current folder.
class CurrentFolder {
public:
    explicit CurrentFolder(const std::string& folder) {
        ::GetCurrentDirectoryA(MAX_PATH, saved_);
        EXPECT_TRUE(::SetCurrentDirectoryA(folder.c_str()));
    }
    CurrentFolder(const CurrentFolder&) = delete;
    CurrentFolder& operator=(const CurrentFolder&) = delete;
    ~CurrentFolder() { ::SetCurrentDirectoryA(saved_); }

private:
    char saved_[MAX_PATH] = {};
};

} // namespace

TEST_F(ConfigFileTest, EmptySectionAndKeyMeanQuorvexAndDefault) {
    const ConfigFile config(AString(IniDataPath("tovric.ini").c_str()), AString("Shared"));
    ExpectAnswer(true, 30, Get(config, "Shared", "LocalAdapterCacheTimeoutSeconds"));
    ExpectAnswer(true, 30, Get(config, "shared", "localadaptercachetimeoutseconds"));
    ExpectAnswer(true, 7, Get(config, "", ""));
    ExpectAnswer(true, 7, Get(config, "Quorvex", "Default"));
    ExpectAnswer(true, 8, Get(config, "", "Other"));
    // The section given on construction is not the default of a look-up.
    ExpectAnswer(false, 0, Get(config, "", "LocalAdapterCacheTimeoutSeconds"));
    ExpectAnswer(false, 0, Get(config, "Shared", ""));
    // A value that is not an unsigned number is not found either.
    ExpectAnswer(false, 0, Get(config, "Shared", "Name"));
    ExpectAnswer(false, 0, Get(config, "Missing", "Default"));
}

TEST_F(ConfigFileTest, RelativeFileNamesAreFoundInTheCurrentFolder) {
    const CurrentFolder folder(IniDataPath(""));
    const ConfigFile config(AString("tovric.ini"), AString("Shared"));
    ExpectAnswer(true, 30, Get(config, "Shared", "LocalAdapterCacheTimeoutSeconds"));
}

TEST_F(ConfigFileTest, UnreadableFilesAnswerEveryLookUpWithFalse) {
    const ConfigFile missing(AString(IniDataPath("missing.ini").c_str()), AString("Shared"));
    ExpectAnswer(false, 0, Get(missing, "Shared", "LocalAdapterCacheTimeoutSeconds"));
    ExpectAnswer(false, 0, Get(missing, "", ""));

    const ConfigFile refused(AString(IniDataPath("bom-utf16le.ini").c_str()), AString("Shared"));
    ExpectAnswer(false, 0, Get(refused, "Shared", "LocalAdapterCacheTimeoutSeconds"));

    const ConfigFile unreadable(AString(qx::test::kUnreadableFile), AString("Shared"));
    ExpectAnswer(false, 0, Get(unreadable, "", ""));
}

// Whatever allocation fails, the object either is not built (std::bad_alloc) or answers as if the
// file were unreadable, never with the part read before the failure; nothing is left allocated
// either way.
TEST_F(ConfigFileTest, ExhaustedMemoryGivesBadAllocOrNoKeysAndLeaksNothing) {
    const std::string path = IniDataPath("tovric.ini");
    std::uint32_t unbuilt = 0;
    std::uint32_t unread = 0;
    qx::test::TaskAllocatorRefusals refusals(*spy_);
    qx::test::RefusalLoop loop(refusals);
    while (loop.NextRound()) {
        std::optional<ConfigFile> config;
        try {
            loop.Run([&] { config.emplace(AString(path.c_str()), AString("Shared")); });
        } catch (const std::bad_alloc&) {
            EXPECT_TRUE(loop.Refused()) << loop;
            ++unbuilt;
            continue;
        }
        const Answer answer = Get(*config, "Shared", "LocalAdapterCacheTimeoutSeconds");
        // The file's last key is found exactly when its first one is.
        EXPECT_EQ(answer.found, Get(*config, "Quorvex", "Other").found) << loop;
        // A refusal reads as an unreadable file, never as the part read before it.
        EXPECT_EQ(!loop.Refused(), answer.found) << loop;
        if (answer.found) {
            EXPECT_EQ(30u, answer.value);
        } else {
            ++unread;
        }
    }
    EXPECT_GT(unbuilt, 0u);
    EXPECT_GT(unread, 0u);
}
