#include <gtest/gtest.h>

#include <windows.h>

#include <fstream>
#include <set>
#include <string>

namespace {

// The names in the module's export directory, read from the loaded image.
std::set<std::string> ExportedNames(HMODULE module) {
    const auto* const base = reinterpret_cast<const BYTE*>(module);
    const auto* const dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
    const auto* const nt = reinterpret_cast<const IMAGE_NT_HEADERS32*>(base + dos->e_lfanew);
    const IMAGE_DATA_DIRECTORY& entry = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_EXPORT];
    std::set<std::string> names;
    if (entry.Size == 0) {
        return names;
    }
    const auto* const directory = reinterpret_cast<const IMAGE_EXPORT_DIRECTORY*>(base + entry.VirtualAddress);
    const auto* const nameOffsets = reinterpret_cast<const DWORD*>(base + directory->AddressOfNames);
    for (DWORD i = 0; i < directory->NumberOfNames; ++i) {
        names.insert(reinterpret_cast<const char*>(base + nameOffsets[i]));
    }
    return names;
}

std::set<std::string> ListedNames() {
    std::ifstream list(PAXUM_MODULE_EXPORT_LIST);
    EXPECT_TRUE(list.is_open()) << PAXUM_MODULE_EXPORT_LIST;
    std::set<std::string> names;
    for (std::string line; std::getline(list, line);) {
        if (!line.empty()) {
            names.insert(line);
        }
    }
    return names;
}

} // namespace

TEST(ModuleExportsTest, TheModuleExportsExactlyTheListedNames) {
    const HMODULE module = ::LoadLibraryExW(L"paxumecat.zrx", nullptr, DONT_RESOLVE_DLL_REFERENCES);
    ASSERT_NE(nullptr, module) << ::GetLastError();
    const std::set<std::string> exported = ExportedNames(module);
    ::FreeLibrary(module);
    const std::set<std::string> listed = ListedNames();
    ASSERT_FALSE(listed.empty());
    EXPECT_EQ(listed, exported);
}

TEST(ModuleExportsTest, TheHostEntryIsFoundUnderItsDecoratedName) {
    const HMODULE module = ::LoadLibraryW(L"paxumecat.zrx");
    ASSERT_NE(nullptr, module) << ::GetLastError();
    EXPECT_NE(nullptr, ::GetProcAddress(module, "_zrGetProvider@8"));
    EXPECT_EQ(nullptr, ::GetProcAddress(module, "zrGetProvider"));
    ::FreeLibrary(module);
}
