// The variable URLs of host items: the walk from an item up to its real-time target over the
// items that offer variable namespaces, on trees of the stand-in host's items.

#include "ProviderTestSupport.h"

#include "HostObject.h"
#include "HostProject.h"
#include "provider/ItemVariablePath.h"
#include "support/StringText.h"

#include <host/ItemObject.h>

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

namespace provider_test {
namespace {

using qx::ecat::configurator::ov::BuildItemTovricPath;
using qx::ecat::configurator::ov::NextPathItem;
using qx::ecat::configurator::ov::ResolveItemVariablePath;
using qx::test::Text;

const GUID kNamedType = GuidOf(L"{55B66CBD-2EE0-4017-A920-B3C7C4DB3621}");
const GUID kSilentType = GuidOf(L"{0D75D917-83D7-9871-AA09-A0FFD6A8099B}");
const GUID kLibraryType = GuidOf(L"{ABC740D6-F254-4BBC-5675-8858F35B820E}");
const GUID kOtherLibraryType = GuidOf(L"{CF31838A-5E97-4315-AE50-9EBA613BCBBB}");

// The item object of a host item that offers variable namespaces, as the host's own items and
// the provider's persisted items do. Nothing calls its methods here.
class NamespaceItemObject : public IovVariableNamespaceItemUI, public HostObjectBase {
public:
    HOST_OBJECT_UNKNOWN()

    HRESULT STDMETHODCALLTYPE ForwardVariableNamespaceCall(IovProjectItem*, IovProjectPropertyBag**) noexcept override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetVariableNamespaces(ULONG*, BSTR**) noexcept override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE VariableNamespaceMethod5() noexcept override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE VariableNamespaceMethod6() noexcept override { return E_NOTIMPL; }

protected:
    IUnknown* HostQueryInterface(REFIID iid) noexcept {
        if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, __uuidof(IovVariableNamespaceItemUI))) {
            return static_cast<IovVariableNamespaceItemUI*>(this);
        }
        return nullptr;
    }
};

// No provider is connected: the targets get the host's target objects, the items marked as
// namespace items get a NamespaceItemObject, every other item none.
//
//   Target (alias "Rack7")
//     Master [ns]
//       Slave 1 [ns]
//         Inputs-Status (I/O variable)
//         Folder (silent type) [ns]
//           Term:2 [ns]
//             Value (I/O variable)
//         Hidden (silent type)
//           Deep [ns]
//         Plain (no namespace)
//           Out (I/O variable)
//         Group (named type, no namespace)
//           In (I/O variable)
//     Controls.ovlib (library) [ns]
//       Gain (named type)
//     Filters.OVLIB (other library) [ns]
//   Outer [ns]
//     Inner target (alias "localhost")
//       Gadget (no namespace)
//         Var (I/O variable)
//       Box [ns]
//         Widget (no namespace)
//           Var2 (I/O variable)
//   Bare target (no alias)
//     Axis [ns]
//   Loose [ns]
//     Stray (I/O variable)
class ItemVariablePathTest : public ::testing::Test {
protected:
    void SetUp() override {
        HostProjectItem* root = project_->Root();
        target_ = root->AddChild(kTargetTypes[0], L"Target");
        target_->Bag()->SetText(L"alias.name", L"Rack7", 1);
        master_ = Namespace(target_->AddChild(kMasterType, L"Master"));
        slave_ = Namespace(master_->AddChild(kEnetSlaveType, L"Slave 1"));
        status_ = slave_->AddChild(kIOVariableType, L"Inputs-Status");
        auto folder = Namespace(slave_->AddChild(kSilentType, L"Folder"));
        auto module = Namespace(folder->AddChild(kModuleType, L"Term:2"));
        value_ = module->AddChild(kIOVariableType, L"Value");
        auto hidden = slave_->AddChild(kSilentType, L"Hidden");
        deep_ = Namespace(hidden->AddChild(kForeignType, L"Deep"));
        plain_ = slave_->AddChild(kForeignType, L"Plain");
        out_ = plain_->AddChild(kIOVariableType, L"Out");
        group_ = slave_->AddChild(kNamedType, L"Group");
        in_ = group_->AddChild(kIOVariableType, L"In");
        auto library = Namespace(target_->AddChild(kLibraryType, L"Controls.ovlib"));
        gain_ = library->AddChild(kNamedType, L"Gain");
        filters_ = Namespace(target_->AddChild(kOtherLibraryType, L"Filters.OVLIB"));

        auto outer = Namespace(root->AddChild(kForeignType, L"Outer"));
        auto inner = outer->AddChild(kTargetTypes[1], L"Inner target");
        inner->Bag()->SetText(L"alias.name", L"localhost", 1);
        gadget_ = inner->AddChild(kForeignType, L"Gadget");
        var_ = gadget_->AddChild(kIOVariableType, L"Var");
        auto box = Namespace(inner->AddChild(kForeignType, L"Box"));
        var2_ = box->AddChild(kForeignType, L"Widget")->AddChild(kIOVariableType, L"Var2");

        auto bare = root->AddChild(kTargetTypes[2], L"Bare target");
        axis_ = Namespace(bare->AddChild(kForeignType, L"Axis"));

        loose_ = Namespace(root->AddChild(kForeignType, L"Loose"));
        stray_ = loose_->AddChild(kIOVariableType, L"Stray");
    }

    void TearDown() override {
        for (HostComPtr<HostProjectItem>* item : {&target_, &master_, &slave_, &status_, &value_, &deep_, &plain_,
                                                  &out_, &group_, &in_, &gain_, &filters_, &gadget_, &var_, &var2_,
                                                  &axis_, &loose_, &stray_}) {
            item->Reset();
        }
        project_->Close();
        project_.Reset();
        EXPECT_EQ(0, HostLiveObjectCount()) << "kit objects left behind";
    }

    static HostComPtr<HostProjectItem> Namespace(HostComPtr<HostProjectItem> item) {
        EXPECT_EQ(S_OK, item->SetItemObject(
                            static_cast<IovVariableNamespaceItemUI*>(HostObject<NamespaceItemObject>::Create().Get())));
        return item;
    }

    static std::wstring Resolve(HostProjectItem* item, const wchar_t* scheme = L"qx.var.io") {
        return Text(ResolveItemVariablePath(nullptr, item, scheme));
    }

    HostComPtr<HostProject> project_ = HostProject::Create();
    HostComPtr<HostProjectItem> target_, master_, slave_, status_, value_, deep_, plain_, out_, group_, in_, gain_,
        filters_, gadget_, var_, var2_, axis_, loose_, stray_;
};

TEST_F(ItemVariablePathTest, UrlsNameTheNamespaceItemsBelowTheTarget) {
    const struct {
        HostProjectItem* item;
        const wchar_t* url;
        const char* why;
    } cases[] = {
        {status_.Get(), L"qx.var.io://rack7/Master/Slave 1/Inputs-Status", "variable of a slave"},
        {value_.Get(), L"qx.var.io://rack7/Master/Slave 1/Term%3A2/Value", "a silent namespace item leaves no trace"},
        {deep_.Get(), L"qx.var.io://rack7/Master/Slave 1/Deep", "a silent item without namespace is passed over"},
        {out_.Get(), L"qx.var.io://rack7/Master/Slave 1/Out", "an item without namespace is passed over"},
        {in_.Get(), L"qx.var.io://rack7/Master/Slave 1/In", "a named item above is a level only with a namespace"},
        {group_.Get(), L"qx.var.io://rack7/Master/Slave 1/Group", "the named type names itself"},
        {gain_.Get(), L"qx.var.io://rack7/Controls/Gain", "a library stands without its extension"},
        {filters_.Get(), L"qx.var.io://rack7/Filters", "in any case of the extension"},
        {master_.Get(), L"qx.var.io://rack7/Master", "directly below the target"},
        {target_.Get(), L"qx.var.io://rack7", "the target alone"},
        {var_.Get(), L"qx.var.io://localhost/Var", "a namespace item above the target is not a level"},
        {var2_.Get(), L"qx.var.io://localhost/Box/Var2", "one between the target and the item is"},
        {plain_.Get(), L"", "the item itself offers no namespace"},
        {gadget_.Get(), L"", "nor does this one"},
        {axis_.Get(), L"", "a target without alias gives no host"},
        {stray_.Get(), L"", "no target above"},
        {loose_.Get(), L"", "no target above a namespace item"},
        {nullptr, L"", "no item"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(std::wstring(c.url), Resolve(c.item)) << c.why;
    }
}

TEST_F(ItemVariablePathTest, TheUrlCarriesTheSchemeGiven) {
    EXPECT_EQ(L"qx.var.memory://rack7/Master/Slave 1/Inputs-Status", Resolve(status_.Get(), L"qx.var.memory"));
    EXPECT_EQ(L"qx.var.io://rack7/Master/Slave 1/Inputs-Status", Resolve(status_.Get(), L"QX.Var.IO"));
    // A null scheme is the empty one, which the URL still ends with its ":".
    EXPECT_EQ(L"://rack7/Master/Slave 1/Inputs-Status", Resolve(status_.Get(), nullptr));
}

TEST_F(ItemVariablePathTest, ThePathStartsAtThisMachineAndTheAliasComesOut) {
    qx::kfe::StringBase<wchar_t> alias(L"unchanged");
    const auto path = BuildItemTovricPath(nullptr, value_.Get(), alias);
    EXPECT_EQ(L"\\\\.\\Master\\Slave 1\\Term:2\\Value", Text(path.ToString()));
    EXPECT_EQ(L"Rack7", Text(alias));

    alias = L"unchanged";
    const auto none = BuildItemTovricPath(nullptr, stray_.Get(), alias);
    EXPECT_EQ(static_cast<std::uint32_t>(qx::kfe::TovricURL::Relative), none.GetKind());
    EXPECT_EQ(0u, none.GetCount());
    EXPECT_EQ(L"unchanged", Text(alias)) << "the walk reached no target";
}

TEST_F(ItemVariablePathTest, NextPathItemFindsTheLevelAtOrAboveAnItem) {
    const struct {
        HostProjectItem* item;
        HostProjectItem* next;
        const char* why;
    } cases[] = {
        {status_.Get(), slave_.Get(), "a variable's level is its parent's"},
        {slave_.Get(), slave_.Get(), "a namespace item is its own level"},
        {out_.Get(), slave_.Get(), "through a variable and an item without namespace"},
        {gadget_.Get(), gadget_->Parent(), "the target, when the namespace item lies above it"},
        {target_.Get(), target_.Get(), "a target is its own level"},
        {stray_.Get(), loose_.Get(), "a namespace item without target"},
    };
    for (const auto& c : cases) {
        CqxComPtr<IovProjectItem> next;
        EXPECT_EQ(S_OK, NextPathItem(c.item, next.Receive())) << c.why;
        EXPECT_EQ(static_cast<IovProjectItem*>(c.next), next.Get()) << c.why;
    }

    // Nothing at or above: no namespace item and no target.
    HostComPtr<HostProjectItem> alone = project_->Root()->AddChild(kForeignType, L"Alone");
    IovProjectItem* next = reinterpret_cast<IovProjectItem*>(1);
    EXPECT_EQ(E_FAIL, NextPathItem(alone.Get(), &next));
    EXPECT_EQ(nullptr, next);
    next = reinterpret_cast<IovProjectItem*>(1);
    EXPECT_EQ(E_FAIL, NextPathItem(nullptr, &next));
    EXPECT_EQ(nullptr, next);
    EXPECT_EQ(E_POINTER, NextPathItem(status_.Get(), nullptr));
}

} // namespace
} // namespace provider_test
