// The functions that the property pages call, found by name in the loaded module and called
// with the "_logicItemPtr" values of a loaded project (a target with two masters), on handles
// of the host run-time engine that the module binds, directly and from a page script.

#include "HostProjectItem.h"
#include "HostPropertyBag.h"
#include "HostServicesObject.h"
#include "HostSession.h"
#include "host/ItemUI.h"

#include "E2eSupport.h"
#include "support/TemporaryFolder.h"

#include <ovrt/HostRuntime.h>

#include <gtest/gtest.h>

#include <windows.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace {

#pragma pack(push, 1)
// One device-profile file as the profile page lays it out.
struct ProfileValidationCluster {
    // The file's path on the way in, as a counted string handle that the caller keeps.
    HostHandle profileName;
    // May be null on the way in: the function then puts a new handle here, which the caller must
    // dispose of. A handle already present stays in place when the file is missing.
    HostHandle outText;
    // The result for this one file, 0 for a file that was validated; the function's own return
    // value does not report a missing file.
    std::int32_t status;
    std::uint8_t flag;
};
#pragma pack(pop)
// Two handles of 4 bytes, a status of 4 and a flag of 1 make 13, so this compiles only where
// pointers have 32 bits. Without the packing the compiler would pad the cluster to 16, and the
// second element of an array would be read from the wrong place.
static_assert(sizeof(ProfileValidationCluster) == 13);

using ValidationFunction = std::int32_t(__cdecl*)(HostHandle*);
using InitCmdFunction = std::int32_t(__cdecl*)(std::int32_t, HostHandle*);
using NameCheckFunction = std::int32_t(__cdecl*)(std::int32_t, const char*);
using AdapterCheckFunction = std::int32_t(__cdecl*)(std::int32_t, std::uint32_t, std::uint8_t*);
using ConversionFunction = std::int32_t(__cdecl*)(HostHandle, HostHandle*);

constexpr std::int32_t kBadItem = static_cast<std::int32_t>(0x80054402);

// An export of a module under the type its caller knows it by.
template <typename Function>
Function Find(HMODULE module, const char* name) {
    // Null when the module has no export of that name, so a caller must check before it calls. The
    // cast cannot verify the signature: a wrong function type shows up only when the call is made.
    return reinterpret_cast<Function>(reinterpret_cast<void*>(::GetProcAddress(module, name)));
}

// The handles of the engine that the module binds, made and disposed of through its exports.
class Engine {
public:
    Engine() : module_(::LoadLibraryW(L"ovrt.dll")) {}
    // The handles go before the library, because dispose_ points into it.
    ~Engine() {
        for (HostHandle handle : owned_) {
            dispose_(handle);
        }
        ::FreeLibrary(module_);
    }
    // A copy would dispose of the same handles and free the library a second time.
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    bool Loaded() const { return newHandle_ != nullptr && dispose_ != nullptr; }

    // Builds a counted string: a 32-bit length, then the bytes without a terminator, so "kept"
    // takes 8 bytes. The handle points to a pointer to that block, hence the single dereference.
    // The engine object owns the result.
    HostHandle String(const std::string& bytes) {
        HostHandle handle = Adopt(newHandle_(sizeof(std::int32_t) + bytes.size()));
        const std::int32_t count = static_cast<std::int32_t>(bytes.size());
        std::memcpy(*handle, &count, sizeof count);
        std::memcpy(*handle + sizeof count, bytes.data(), bytes.size());
        return handle;
    }
    // Same layout as a string, but the count is of clusters, not bytes: two clusters give 4 + 2 *
    // 13 = 30 bytes. The handles inside are copied as pointers, so each of them needs an owner of
    // its own.
    HostHandle Clusters(const std::vector<ProfileValidationCluster>& clusters) {
        HostHandle handle =
            Adopt(newHandle_(sizeof(std::int32_t) + clusters.size() * sizeof(ProfileValidationCluster)));
        const std::int32_t count = static_cast<std::int32_t>(clusters.size());
        std::memcpy(*handle, &count, sizeof count);
        std::memcpy(*handle + sizeof count, clusters.data(),
                    clusters.size() * sizeof(ProfileValidationCluster));
        return handle;
    }
    // Takes over a handle for disposal in the destructor. Null passes through unrecorded, so a
    // caller can assert on the result; a handle adopted twice would be disposed of twice.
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
    // The length comes from the stored count, so zero bytes within the text survive. The handle
    // must not be null.
    static std::string Text(HostHandle handle) {
        return std::string(reinterpret_cast<const char*>(*handle + sizeof(std::int32_t)),
                           static_cast<std::size_t>(Count(handle)));
    }

private:
    // Declared before the two function pointers, whose initializers look up their exports in it;
    // members are initialized in this order.
    HMODULE module_;
    decltype(&DSNewHClr) newHandle_ = Find<decltype(&DSNewHClr)>(module_, "DSNewHClr");
    decltype(&DSDisposeHandle) dispose_ = Find<decltype(&DSDisposeHandle)>(module_, "DSDisposeHandle");
    std::vector<HostHandle> owned_;
};

// The engine is declared before the session and so is destroyed after it: its library stays loaded
// while the session closes the project and the module.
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
        // Each position picks a child one level down, so {0} is the first target and {0, 0} the
        // first item below it. A position that does not exist throws.
        HostProjectItem* item = session_.Project()->Root();
        for (const std::size_t index : path) {
            item = item->Children().at(index).Get();
        }
        const HostProperty* link = item->Bag()->Find(L"_logicItemPtr");
        EXPECT_NE(nullptr, link) << "no link on " << std::string(item->Name().begin(), item->Name().end());
        // A missing link has already failed the test; 0 only lets the rest of it run.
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
    // Each of the four names below gets a code of its own, so the exact values are compared and
    // not merely the sign.
    const std::int32_t master = LogicItemOf({0, 0});
    EXPECT_EQ(0, checkName(master, "EtherCAT Master"));
    EXPECT_EQ(-2, checkName(master, "ABSENT MASTER"));
    EXPECT_EQ(-3, checkName(master, "Master|1"));
    EXPECT_EQ(-1, checkName(master, ""));

    const struct {
        std::uint32_t index;
        std::uint8_t usable;
    } cases[] = {{0, 1}, {1, 1}, {5, 0}};
    // Adapter 0 is the master's own, 1 is free and 5 is taken. The return value is 0 in all three
    // cases, as it says only that the question could be answered; the answer itself is in the
    // byte. The byte starts as 0xAA, neither 0 nor 1, so a call that leaves it alone fails the
    // comparison.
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
    // A real item of the wrong kind and a number that belongs to no item must give the same error,
    // and in each case before anything is written to the array.
    for (const auto& c : cases) {
        EXPECT_EQ(kBadItem, getInitCmd(c.item, &array)) << c.what;
        EXPECT_EQ(std::string(20, '\x5A'), Engine::Text(array)) << c.what;
    }
    // Unlike the array above, the answer is written even on failure: it must go from 0xAA to 0, so
    // that a page which ignores the error sees the adapter as unusable.
    std::uint8_t usable = 0xAA;
    EXPECT_EQ(kBadItem, canUseAdapter(LogicItemOf({0}), 1, &usable));
    EXPECT_EQ(0, usable);
}

TEST_F(PropertyPageExportsTest, TheProfilePageValidatesFilesThroughTheModulesManager) {
    const auto validate = Export<ValidationFunction>("ValidateDeviceProfiles");
    const std::wstring path = e2e::DataFile(L"profiles/PaxumECAT/DD/VelmarkTerminals.xml");
    const HostHandle kept = engine_.String("kept");
    HostHandle clusters =
        engine_.Clusters({{engine_.String(std::string(path.begin(), path.end())), nullptr, 99, 9},
                          {engine_.String("no such file.xml"), kept, 99, 9}});
    // The call succeeds although the second file does not exist, because failures are reported per
    // file. The first cluster starts with status 99, so the 0 expected there must have been
    // written by the call.
    ASSERT_EQ(0, validate(&clusters));
    ProfileValidationCluster answered[2];
    ASSERT_EQ(2, Engine::Count(clusters));
    // The clusters follow the 4-byte count directly. The count is asserted first, because this
    // copies exactly two of them, 26 bytes.
    std::memcpy(answered, *clusters + sizeof(std::int32_t), sizeof answered);
    EXPECT_EQ(0, answered[0].status);
    // The function made this handle, and the caller has to dispose of it.
    ASSERT_NE(nullptr, engine_.Adopt(answered[0].outText));
    EXPECT_FALSE(Engine::Text(answered[0].outText).empty());
    EXPECT_NE(0, answered[1].status);
    // The second handle must be the same one with its old text. It is already owned, so it is not
    // adopted again.
    EXPECT_EQ(kept, answered[1].outText);
    EXPECT_EQ("kept", Engine::Text(kept));
}

TEST_F(PropertyPageExportsTest, TextsConvertThroughTheEnginesHandles) {
    const auto toUtf8 = Export<ConversionFunction>("ConvertMBCSToUTF8");
    const auto toAnsi = Export<ConversionFunction>("ConvertUTF8ToMBCS");
    HostHandle text = engine_.String("Axis 1");
    // An empty place makes the function create the handle, which is then adopted.
    HostHandle utf8 = nullptr;
    EXPECT_EQ(0, toUtf8(text, &utf8));
    ASSERT_NE(nullptr, engine_.Adopt(utf8));
    EXPECT_EQ("Axis 1", Engine::Text(utf8));
    // The engine's handle in the place is sized, not replaced.
    const HostHandle held = text;
    // The three bytes are the euro sign in UTF-8. The output handle still holds the six bytes of
    // "Axis 1", so its count must shrink from 6 to 1 in place. A replaced handle would also leave
    // the engine object owning a stale one.
    EXPECT_EQ(0, toAnsi(engine_.String("\xE2\x82\xAC"), &text));
    EXPECT_EQ(held, text);
    EXPECT_EQ(1u, Engine::Text(text).size()) << "one character of the ANSI code page";
    EXPECT_EQ(E_POINTER, toAnsi(nullptr, &text));
}

// The master's pages as the host's pages call the functions: adapters checked and profile
// files validated through a page script, the answers kept in the master's bag.
TEST_F(PropertyPageExportsTest, TheMasterPageCallsTheFunctionsFromItsScript) {
    const std::wstring path = e2e::DataFile(L"profiles/PaxumECAT/DD/VelmarkTerminals.xml");
    std::string quoted;
    // Backslashes are doubled for the script's quoted string, so C:\a is written as C:\\a. The
    // cast keeps only the low byte, which suits plain ASCII paths.
    for (const wchar_t c : path) {
        quoted += c == L'\\' ? "\\\\" : std::string(1, static_cast<char>(c));
    }
    paxum::test::TemporaryFolder folder;
    HostServicesObject& services = *session_.Project()->Services();
    services.SetPageScript(folder.Write(L"master.gd", "call CanUseAdapter item 0 store Page.Own\n"
                                                      "call CanUseAdapter item 5 store Page.Taken\n"
                                                      "call CanUseAdapter item 1 store Page.Free\n"
                                                      "call ValidateDeviceProfiles \"" + quoted +
                                                          "\" \"no such file.xml\" store Page.Profiles\n"));
    HostProjectItem& master = *session_.Project()->Root()->Children().at(0)->Children().at(0).Get();
    HostComPtr<IzrProjectItemUI> itemUI;
    ASSERT_EQ(S_OK, static_cast<IovProjectItem*>(&master)->QueryInterface(
                        __uuidof(IzrProjectItemUI), reinterpret_cast<void**>(itemUI.Receive())));

    ASSERT_EQ(S_OK, itemUI->ShowProperties());

    // The script's result is kept with the page's dialog, apart from what ShowProperties returned,
    // so both are checked.
    ASSERT_EQ(S_OK, services.PageDialogs().back().result) << std::string(services.LastProgramError().begin(),
                                                                         services.LastProgramError().end());
    for (const auto& [key, usable] :
         {std::pair{L"Page.Own", 1}, std::pair{L"Page.Taken", 0}, std::pair{L"Page.Free", 1}}) {
        const HostProperty* stored = master.Bag()->Find(key);
        ASSERT_NE(nullptr, stored);
        EXPECT_EQ(usable, stored->number);
    }
    // One line a file: its status, flag and text; the missing file has a status and no text.
    const HostProperty* profiles = master.Bag()->Find(L"Page.Profiles");
    ASSERT_NE(nullptr, profiles);
    const std::wstring& lines = profiles->text;
    const size_t end = lines.find(L'\n');
    ASSERT_NE(std::wstring::npos, end);
    EXPECT_EQ(0u, lines.find(L"0 ")) << std::string(lines.begin(), lines.end());
    // A line starts with the status, a space, the flag and a space. With one digit each that is
    // four characters, so an empty text would put the line break at position 4, and anything
    // beyond means text.
    EXPECT_GT(end, 4u) << "the first file has its text";
    EXPECT_NE(L'0', lines[end + 1]);
    // The last line has no line break after it, so without a text it ends in the space that
    // follows the flag.
    EXPECT_EQ(L" ", lines.substr(lines.size() - 1)) << "no text for the missing file";
}

} // namespace
