// The module item as the host sees it through the loaded module: help, icon and menu of the
// module items of a modular coupler.

#include "HostItemCommands.h"
#include "HostProject.h"
#include "HostProjectItem.h"
#include "HostServicesObject.h"
#include "HostSession.h"
#include "host/DeviceItemInfo.h"
#include "host/ItemObject.h"
#include "host/ItemUI.h"

#include "E2eSupport.h"
#include "support/ScopedRegistryKey.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

std::wstring TextOf(BSTR text) {
    return text != nullptr ? std::wstring(text, ::SysStringLen(text)) : L"<null>";
}

class ModuleItemSessionTest : public testing::Test {
protected:
    void SetUp() override {
        installer_.SetString(L"QXSHAREDDIR", e2e::DataFile(L"profiles"));
        std::wstring error;
        ASSERT_EQ(S_OK, session_.LoadModule(e2e::kModule, error)) << std::string(error.begin(), error.end());
        ASSERT_EQ(S_OK, session_.OpenProject(e2e::DataFile(L"modular-bus.xml"), error))
            << std::string(error.begin(), error.end());
    }
    void TearDown() override { session_.Close(); }

    HostProjectItem& Coupler() const {
        return *session_.Project()->Root()->Children().at(0)->Children().at(0)->Children().at(0).Get();
    }

    template <class I>
    static HostComPtr<I> Query(HostProjectItem& item) {
        HostComPtr<I> part;
        EXPECT_EQ(S_OK, static_cast<IovProjectItem*>(&item)->QueryInterface(
                            __uuidof(I), reinterpret_cast<void**>(part.Receive())));
        return part;
    }

    paxum::test::ScopedRegistryKey installer_{HKEY_LOCAL_MACHINE, L"Software\\Quorvex\\Common\\Installer"};
    HostSession session_;
};

TEST_F(ModuleItemSessionTest, HelpIconAndMenuAreTheModulesOwn) {
    session_.Project()->Services()->AddImage(L"ECAT_Module.png");
    const HICON moduleIcon = session_.Project()->Services()->ImageIcon(L"ECAT_Module.png");
    ASSERT_EQ(2u, Coupler().Children().size());
    for (const auto& module : Coupler().Children()) {
        HostComPtr<IzrProjectItemUI> itemUI = Query<IzrProjectItemUI>(*module.Get());
        ASSERT_TRUE(itemUI);
        BSTR title = nullptr;
        BSTR description = nullptr;
        HICON icon = nullptr;
        BSTR helpFile = nullptr;
        BSTR topic = nullptr;
        ASSERT_EQ(S_OK, itemUI->GetHelpInfo(
                            reinterpret_cast<DWORD_PTR>(&title), reinterpret_cast<DWORD_PTR>(&description),
                            reinterpret_cast<DWORD_PTR>(&icon), reinterpret_cast<DWORD_PTR>(&helpFile),
                            reinterpret_cast<DWORD_PTR>(&topic)));
        EXPECT_EQ(L"Module Help", TextOf(title));
        EXPECT_EQ(L"A 3rd party EtherCAT module. You can visit the vendor's website for more detailed "
                  L"information.",
                  TextOf(description));
        EXPECT_EQ(L"<helpdir>:paxumecat.chm", TextOf(helpFile));
        EXPECT_EQ(L"third_party_EtherCat_Module_Prop_Dialog.html", TextOf(topic));
        EXPECT_EQ(moduleIcon, icon);
        for (BSTR text : {title, description, helpFile, topic}) {
            ::SysFreeString(text);
        }
        HostComPtr<IzrItemUI> ui = Query<IzrItemUI>(*module.Get());
        for (ULONG state : {0u, 3u}) {
            icon = nullptr;
            EXPECT_EQ(S_OK, ui->GetIcon(state, &icon));
            EXPECT_EQ(moduleIcon, icon);
        }

        // A module has no commands: its menu holds no rows of its own.
        std::vector<HostMenuRow> rows;
        ASSERT_EQ(S_OK, BuildItemMenu(*module.Get(), rows));
        EXPECT_TRUE(rows.empty()) << rows.size();
    }
}

// The load links every module item to the module of its slot: the module without a profile is
// marked, and each names itself to the I/O-variable tools by its path and identity.
TEST_F(ModuleItemSessionTest, LoadLinksEveryModuleItemToTheModuleOfItsSlot) {
    const struct {
        const wchar_t* name;
        const wchar_t* validation;
        const char* identityEnd;
    } cases[] = {
        {L"Inputs", L"<null>", "\\Modular Coupler\\Inputs|10994661-2049"},
        {L"Spare", L"Unknown Device", "\\Modular Coupler\\Spare|10994661-2457"},
    };
    ASSERT_EQ(2u, Coupler().Children().size());
    for (size_t i = 0; i < 2; ++i) {
        HostProjectItem& module = *Coupler().Children().at(i).Get();
        ASSERT_EQ(cases[i].name, module.Name());
        EXPECT_NE(nullptr, module.Bag()->Find(L"_logicItemPtr"));
        HostComPtr<IovProjectCustomItemValidator> validator = Query<IovProjectCustomItemValidator>(module);
        BSTR text = nullptr;
        EXPECT_EQ(S_OK, validator->GetValidationText(&text));
        EXPECT_EQ(cases[i].validation, TextOf(text));
        ::SysFreeString(text);
        HostComPtr<IIOVariableCollection> collection = Query<IIOVariableCollection>(module);
        BSTR provider = nullptr;
        ULONG count = 0;
        BYTE* bytes = nullptr;
        ASSERT_EQ(S_OK, collection->GetIOVariableCollection(&provider, &count, &bytes));
        const std::string identity(reinterpret_cast<const char*>(bytes), count);
        const std::string end(cases[i].identityEnd);
        EXPECT_EQ(end, identity.substr(identity.size() - std::min(identity.size(), end.size()))) << identity;
        ::SysFreeString(provider);
        ::CoTaskMemFree(bytes);
    }
}

} // namespace
