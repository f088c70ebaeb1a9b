// The functions that the property pages call, found by name in the loaded module and called
// with the "_logicItemPtr" values of a loaded project (a target with two masters), on handles
// of the host run-time engine that the module binds.

#include "HostProjectItem.h"
#include "HostPropertyBag.h"
#include "HostSession.h"

#include "E2eSupport.h"

#include <ovrt/HostRuntime.h>

#include <gtest/gtest.h>

#include <windows.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace {

using InitCmdFunction = std::int32_t(__cdecl*)(std::int32_t, HostHandle*);
using NameCheckFunction = std::int32_t(__cdecl*)(std::int32_t, const char*);
using AdapterCheckFunction = std::int32_t(__cdecl*)(std::int32_t, std::uint32_t, std::uint8_t*);
using ConversionFunction = std::int32_t(__cdecl*)(HostHandle, HostHandle*);

constexpr std::int32_t kBadItem = static_cast<std::int32_t>(0x80054402);

// An export of a module under the type its caller knows it by.
template <typename Function>
Function Find(HMODULE module, const char* name) {
    return reinterpret_cast<Function>(reinterpret_cast<void*>(::GetProcAddress(module, name)));
}

// The handles of the engine that the module binds, made and disposed of through its exports.
class Engine {
public:
    Engine() : module_(::LoadLibraryW(L"ovrt.dll")) {}
    ~Engine() {
        for (HostHandle handle : owned_) {
            dispose_(handle);
        }
        ::FreeLibrary(module_);
    }
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    bool Loaded() const { return newHandle_ != nullptr && dispose_ != nullptr; }

    HostHandle String(const std::string& bytes) {
        HostHandle handle = Adopt(newHandle_(sizeof(std::int32_t) + bytes.size()));
        const std::int32_t count = static_cast<std::int32_t>(bytes.size());
        std::memcpy(*handle, &count, sizeof count);
        std::memcpy(*handle + sizeof count, bytes.data(), bytes.size());
        return handle;
    }
    HostHandle Adopt(HostHandle handle) {
        if (handle != nullptr) {
            owned_.push_back(handle);
        }
        return handle;
    }

    static std::int32_t Count(HostHandle handle) {
        std::int32_t count = 0;
        std::memcpy(&count, *handle, sizeof count);
        return count;
    }
    static std::string Text(HostHandle handle) {
        return std::string(reinterpret_cast<const char*>(*handle + sizeof(std::int32_t)),
                           static_cast<std::size_t>(Count(handle)));
    }

private:
    HMODULE module_;
    decltype(&DSNewHClr) newHandle_ = Find<decltype(&DSNewHClr)>(module_, "DSNewHClr");
    decltype(&DSDisposeHandle) dispose_ = Find<decltype(&DSDisposeHandle)>(module_, "DSDisposeHandle");
    std::vector<HostHandle> owned_;
};

class PropertyPageExportsTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(engine_.Loaded());
        std::wstring error;
        ASSERT_EQ(S_OK, session_.LoadModule(e2e::kModule, error)) << std::string(error.begin(), error.end());
        ASSERT_EQ(S_OK, session_.OpenProject(e2e::DataFile(L"target-two-masters.xml"), error))
            << std::string(error.begin(), error.end());
    }

    template <typename Function>
    Function Export(const char* name) const {
        return Find<Function>(session_.Module().Get(), name);
    }

    // The "_logicItemPtr" of the item at the path of child positions below the project's root.
    std::int32_t LogicItemOf(std::initializer_list<std::size_t> path) const {
        HostProjectItem* item = session_.Project()->Root();
        for (const std::size_t index : path) {
            item = item->Children().at(index).Get();
        }
        const HostProperty* link = item->Bag()->Find(L"_logicItemPtr");
        EXPECT_NE(nullptr, link) << "no link on " << std::string(item->Name().begin(), item->Name().end());
        return link != nullptr ? static_cast<std::int32_t>(link->number) : 0;
    }

    Engine engine_;
    HostSession session_;
};

TEST_F(PropertyPageExportsTest, EveryFunctionIsExportedUnderItsPlainName) {
    for (const char* name : {"ValidateDeviceProfiles", "SetInitCmd", "GetInitCmd", "GetUsedSlotNum",
                             "CheckNameConflict", "IsPositionAvailable", "IsSlotAvailable", "IsFactoryFresh",
                             "GetModuleList", "ConvertMBCSToUTF8", "ConvertUTF8ToMBCS", "CanUseAdapter"}) {
        EXPECT_NE(nullptr, session_.Module().Find(name)) << name;
    }
}

TEST_F(PropertyPageExportsTest, TheMasterPageChecksNamesAndAdapters) {
    const auto checkName = Export<NameCheckFunction>("CheckNameConflict");
    const auto canUseAdapter = Export<AdapterCheckFunction>("CanUseAdapter");
    const std::int32_t master = LogicItemOf({0, 0});
    EXPECT_EQ(0, checkName(master, "EtherCAT Master"));
    EXPECT_EQ(-2, checkName(master, "ABSENT MASTER"));
    EXPECT_EQ(-3, checkName(master, "Master|1"));
    EXPECT_EQ(-1, checkName(master, ""));

    const struct {
        std::uint32_t index;
        std::uint8_t usable;
    } cases[] = {{0, 1}, {1, 1}, {5, 0}};
    for (const auto& c : cases) {
        std::uint8_t usable = 0xAA;
        EXPECT_EQ(0, canUseAdapter(master, c.index, &usable)) << c.index;
        EXPECT_EQ(c.usable, usable) << c.index;
    }
}

TEST_F(PropertyPageExportsTest, ValuesThatNameNoItemOfTheRightKind) {
    const auto getInitCmd = Export<InitCmdFunction>("GetInitCmd");
    const auto canUseAdapter = Export<AdapterCheckFunction>("CanUseAdapter");
    // The page's array of one cluster stays as it was.
    HostHandle array = engine_.String(std::string(20, '\x5A'));
    const struct {
        const char* what;
        std::int32_t item;
    } cases[] = {
        {"a master has no init commands", LogicItemOf({0, 0})},
        {"a target", LogicItemOf({0})},
        {"no logic item", 0x12345678},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(kBadItem, getInitCmd(c.item, &array)) << c.what;
        EXPECT_EQ(std::string(20, '\x5A'), Engine::Text(array)) << c.what;
    }
    std::uint8_t usable = 0xAA;
    EXPECT_EQ(kBadItem, canUseAdapter(LogicItemOf({0}), 1, &usable));
    EXPECT_EQ(0, usable);
}

TEST_F(PropertyPageExportsTest, TextsConvertThroughTheEnginesHandles) {
    const auto toUtf8 = Export<ConversionFunction>("ConvertMBCSToUTF8");
    const auto toAnsi = Export<ConversionFunction>("ConvertUTF8ToMBCS");
    HostHandle text = engine_.String("Axis 1");
    HostHandle utf8 = nullptr;
    EXPECT_EQ(0, toUtf8(text, &utf8));
    ASSERT_NE(nullptr, engine_.Adopt(utf8));
    EXPECT_EQ("Axis 1", Engine::Text(utf8));
    // The engine's handle in the place is sized, not replaced.
    const HostHandle held = text;
    EXPECT_EQ(0, toAnsi(engine_.String("\xE2\x82\xAC"), &text));
    EXPECT_EQ(held, text);
    EXPECT_EQ(1u, Engine::Text(text).size()) << "one character of the ANSI code page";
    EXPECT_EQ(E_POINTER, toAnsi(nullptr, &text));
}

} // namespace
