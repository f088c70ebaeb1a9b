#pragma once

#include "qx/kfe/IniFile.h"
#include "qx/kfe/UniqueResource.h"

#include "support/TaskMemCheckedTest.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <initializer_list>
#include <string>

// Fixtures and scratch files for the tests of the INI reader and the configuration file.
namespace qx::test {

inline std::string IniDataPath(const std::string& name) {
    return std::string(PAXUM_TEST_DATA_DIR) + "/ini/" + name;
}

inline std::string ReadBytes(const std::string& path) {
    std::string bytes;
    if (std::FILE* file = std::fopen(path.c_str(), "rb")) {
        char block[4096];
        std::size_t read;
        while ((read = std::fread(block, 1, sizeof(block), file)) != 0) {
            bytes.append(block, read);
        }
        std::fclose(file);
    }
    return bytes;
}

// A file in the temporary folder holding the given bytes, deleted with the object.
class TempFile {
public:
    TempFile() {
        char folder[MAX_PATH];
        char path[MAX_PATH];
        EXPECT_NE(0u, ::GetTempPathA(MAX_PATH, folder));
        EXPECT_NE(0u, ::GetTempFileNameA(folder, "ini", 0, path));
        path_ = path;
    }
    explicit TempFile(const std::string& bytes) : TempFile() { Write(bytes); }
    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;
    ~TempFile() { ::DeleteFileA(path_.c_str()); }

    void Write(const std::string& bytes) const {
        std::FILE* file = std::fopen(path_.c_str(), "wb");
        ASSERT_NE(nullptr, file);
        EXPECT_EQ(bytes.size(), std::fwrite(bytes.data(), 1, bytes.size(), file));
        std::fclose(file);
    }
    const std::string& Path() const noexcept { return path_; }

private:
    std::string path_;
};

// A file opened without sharing: nobody else can open it while the object lives.
class ExclusiveOpen {
public:
    explicit ExclusiveOpen(const std::string& path)
        : handle_(::CreateFileA(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr)) {
        EXPECT_NE(INVALID_HANDLE_VALUE, handle_);
    }
    ExclusiveOpen(const ExclusiveOpen&) = delete;
    ExclusiveOpen& operator=(const ExclusiveOpen&) = delete;
    ~ExclusiveOpen() { ::CloseHandle(handle_); }

private:
    HANDLE handle_;
};

// A file that the system opens and seeks in but cannot read: the memory file of the process
// that Wine opens files in, read at address 0, which is never mapped.
inline const char kUnreadableFile[] = "Z:/proc/self/mem";

using UniqueIniFile = kfe::UniqueResource<kfe::IniFile*, &kfe::IniDestroy>;

inline void CloseFile(std::FILE* file) noexcept {
    std::fclose(file);
}
using UniqueFile = kfe::UniqueResource<std::FILE*, &CloseFile>;

// A look-up and what it must answer; value is checked only for result 1, and otherwise the out
// value must stay untouched.
struct IniLookup {
    const char* section;
    const char* key;
    int result;
    std::uint32_t value;
};

inline void ExpectLookups(kfe::IniFile* ini, std::initializer_list<IniLookup> lookups) {
    for (const IniLookup& lookup : lookups) {
        SCOPED_TRACE(testing::Message() << "[" << lookup.section << "] " << lookup.key);
        constexpr std::uint32_t kUntouched = 0xDEADBEEF;
        std::uint32_t value = kUntouched;
        EXPECT_EQ(lookup.result, kfe::IniGetUInt(ini, lookup.section, lookup.key, &value));
        EXPECT_EQ(lookup.result == 1 ? lookup.value : kUntouched, value);
    }
}

// Every task-allocator block of a test must be freed; an IniFile held by the fixture is destroyed
// before the check.
class IniFileTest : public TaskMemCheckedTest {
protected:
    kfe::IniFile* Load(const std::string& path, int expected = 0) {
        ini_.Reset(kfe::IniCreate(0));
        EXPECT_NE(nullptr, ini_.Get());
        EXPECT_EQ(expected, kfe::IniLoadFile(ini_.Get(), path.c_str())) << path;
        return ini_.Get();
    }
    kfe::IniFile* LoadData(const std::string& name, int expected = 0) {
        return Load(IniDataPath(name), expected);
    }

    void TearDown() override {
        ini_.Reset();
        TaskMemCheckedTest::TearDown();
    }

    UniqueIniFile ini_;
};

} // namespace qx::test
