// The host interfaces are called by position, so each declared method must sit in the vtable
// slot the host gives it (QueryInterface, AddRef and Release being 0, 1 and 2).

#include <host/CopyFramework.h>
#include <host/CreateNew.h>
#include <host/HostServices.h>
#include <host/ItemObject.h>
#include <host/Project.h>
#include <host/ProviderFramework.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

namespace {

// GCC represents a pointer to a virtual member function as 1 + the byte offset of its vtable
// entry, with a this-adjustment beside it.
template <typename Member>
std::uintptr_t VtableSlot(Member member) {
    // Mirrors the two words of the member pointer so that its bytes can be copied out. A method
    // whose name is overloaded cannot be passed in, because Member could not be deduced from it.
    struct Representation {
        std::uintptr_t pointer;
        std::ptrdiff_t adjustment;
    };
    // The copy below takes as many bytes as Representation has. On an ABI whose member pointers
    // are smaller it would read past the argument, so such a build is stopped here.
    static_assert(sizeof(Member) == sizeof(Representation));
    Representation representation;
    // Copying the bytes avoids reading the member pointer through an unrelated type, which the
    // language does not allow.
    std::memcpy(&representation, &member, sizeof representation);
    // With 8-byte pointers, the entry at byte offset 24 is stored as 25, and (25 - 1) / 8 gives
    // slot 3. The result means something only for virtual methods, since a non-virtual one stores
    // its code address here.
    return (representation.pointer - 1) / sizeof(void*);
}

// The checks sample the table. GetParent at 10 after GetName at 5 proves that four entries lie
// between them, but not which methods these are or in what order, so swapping two unchecked
// neighbours would go unnoticed.
TEST(HostInterfaceLayoutTest, ProjectItemMethodsSitAtTheHostsPositions) {
    EXPECT_EQ(3u, VtableSlot(&IovProjectItem::GetProject));
    EXPECT_EQ(4u, VtableSlot(&IovProjectItem::GetQXIM));
    EXPECT_EQ(5u, VtableSlot(&IovProjectItem::GetName));
    EXPECT_EQ(10u, VtableSlot(&IovProjectItem::GetParent));
    EXPECT_EQ(11u, VtableSlot(&IovProjectItem::EnumChildren));
    EXPECT_EQ(12u, VtableSlot(&IovProjectItem::CreateChild));
    EXPECT_EQ(14u, VtableSlot(&IovProjectItem::RemoveChild));
    EXPECT_EQ(17u, VtableSlot(&IovProjectItem::SelectItems));
    EXPECT_EQ(19u, VtableSlot(&IovProjectItem::EnumItemsOfType));
    EXPECT_EQ(20u, VtableSlot(&IovProjectItem::AdviseObserver));
    EXPECT_EQ(21u, VtableSlot(&IovProjectItem::UnadviseObserver));
    EXPECT_EQ(25u, VtableSlot(&IovProjectItem::GetPropertyBag));
    // The numbered names carry their slot, so a method inserted ahead of them makes name and
    // position disagree.
    EXPECT_EQ(29u, VtableSlot(&IovProjectItem::Method29));
    EXPECT_EQ(30u, VtableSlot(&IovProjectItem::Method30));
    EXPECT_EQ(39u, VtableSlot(&IovProjectItem::Method39));
}

// The services' create operations and the wizard's CreateItem sit where the host gives them; the
// wizard's examination and sort key where the header chose, as the host gives no positions.
TEST(HostInterfaceLayoutTest, CreationMethodsSitAtTheirChosenPositions) {
    // Slot 3 is the first after IUnknown, so a check for 3 also proves that no further base
    // interface puts methods in front.
    EXPECT_EQ(3u, VtableSlot(&IovProjectCreateNew::ExamineTarget));
    EXPECT_EQ(4u, VtableSlot(&IovProjectCreateNew::GetSortKey));
    EXPECT_EQ(3u, VtableSlot(&IovFpgaTargetService::CreateFpgaTarget));
    EXPECT_EQ(3u, VtableSlot(&IovModrixModuleService::CreateModule));
    EXPECT_EQ(3u, VtableSlot(&IovProjectItemNewMenu::GetNewMenuTypes));
    // Five entries must stand between Release and CreateItem, whether or not anything calls them;
    // removing one would move CreateItem to 7.
    EXPECT_EQ(8u, VtableSlot(&IzrCreateNewWizard::CreateItem));
}

// The copier's slots the host gives, and the sinks' and services' positions; the sinks' are the
// host's too, though their IIDs are this stand-in's own.
TEST(HostInterfaceLayoutTest, CopyFrameworkMethodsSitAtTheHostsPositions) {
    EXPECT_EQ(3u, VtableSlot(&IpcExpert3::RegisterTypes));
    EXPECT_EQ(4u, VtableSlot(&IpcExpert3::CreateCopier));
    // Slots 5, 7 and 9 to 15 are not named here, yet they are counted: CheckItem stays at 6 only
    // while one entry separates it from DescribeItem.
    EXPECT_EQ(3u, VtableSlot(&IpcCopier3::EnumItems));
    EXPECT_EQ(4u, VtableSlot(&IpcCopier3::DescribeItem));
    EXPECT_EQ(6u, VtableSlot(&IpcCopier3::CheckItem));
    EXPECT_EQ(8u, VtableSlot(&IpcCopier3::CopyItems));
    EXPECT_EQ(16u, VtableSlot(&IpcCopier3::CopierMethod16));
    EXPECT_EQ(3u, VtableSlot(&IpcCopySource::GetSourceItem));
    // Unlike the other sinks checked here, whose method comes first, this one has three entries
    // ahead of RegisterType.
    EXPECT_EQ(6u, VtableSlot(&IpcTypeSink::RegisterType));
    EXPECT_EQ(3u, VtableSlot(&IpcExpertSink::RegisterExpert));
    EXPECT_EQ(3u, VtableSlot(&IpcDescriptionSink::DescribeRecord));
    // Together with the check of CreateModule at 3 in the test above, this fixes the first two
    // methods of the module service.
    EXPECT_EQ(4u, VtableSlot(&IovModrixModuleService::GetChassisContainer));
    EXPECT_EQ(8u, VtableSlot(&IovProcessDataItemService::CreateProcessDataItem));
    EXPECT_EQ(3u, VtableSlot(&IovModuleListService::GetModuleList));
}

TEST(HostInterfaceLayoutTest, ProjectAndPropertyBagMethodsSitAtTheHostsPositions) {
    EXPECT_EQ(15u, VtableSlot(&IovProject::FindItem));
    // The project item interface has a method of this name at 19 as well. The two tables are
    // declared separately, so each needs its own check.
    EXPECT_EQ(19u, VtableSlot(&IovProject::EnumItemsOfType));
    // The highest slot checked in these tests: 49 entries come before it after Release, and adding
    // or dropping any one of them shifts it.
    EXPECT_EQ(52u, VtableSlot(&IovProject::FindItemObject));
    EXPECT_EQ(3u, VtableSlot(&IovEnumProjectItem::Next));

    EXPECT_EQ(4u, VtableSlot(&IovProjectPropertyBag::HasProperty));
    EXPECT_EQ(5u, VtableSlot(&IovProjectPropertyBag::RemoveProperty));
    // SetBool at 6 and SetText at 9 leave room for exactly two entries, and SetInt64 at 10 and
    // GetBool at 14 for three. A setter added for a new type would therefore move every getter.
    EXPECT_EQ(6u, VtableSlot(&IovProjectPropertyBag::SetBool));
    EXPECT_EQ(9u, VtableSlot(&IovProjectPropertyBag::SetText));
    EXPECT_EQ(10u, VtableSlot(&IovProjectPropertyBag::SetInt64));
    EXPECT_EQ(14u, VtableSlot(&IovProjectPropertyBag::GetBool));
    EXPECT_EQ(15u, VtableSlot(&IovProjectPropertyBag::GetInt32));
    EXPECT_EQ(16u, VtableSlot(&IovProjectPropertyBag::GetUInt32));
    EXPECT_EQ(17u, VtableSlot(&IovProjectPropertyBag::GetValue));
    // The bag has 24 methods after IUnknown.
    EXPECT_EQ(26u, VtableSlot(&IovProjectPropertyBag::Method26));
}

TEST(HostInterfaceLayoutTest, TargetAndObserverMethodsSitAtTheHostsPositions) {
    EXPECT_EQ(4u, VtableSlot(&IovTargetItem::Method4));
    EXPECT_EQ(5u, VtableSlot(&IovTargetItem::Method5));
    EXPECT_EQ(6u, VtableSlot(&IovTargetItem::GetTargetObject));
    EXPECT_EQ(17u, VtableSlot(&IovTargetItemObject::GetProperty));
    EXPECT_EQ(18u, VtableSlot(&IovTargetLink::Method18));
    // Entries 5, 6 and 8 lie between the methods named here and must keep their places for the
    // later two to stay at 7 and 9.
    EXPECT_EQ(3u, VtableSlot(&IovProjectItemChange::GetEventCode));
    EXPECT_EQ(4u, VtableSlot(&IovProjectItemChange::GetItem));
    EXPECT_EQ(7u, VtableSlot(&IovProjectItemChange::GetConcernedParent));
    EXPECT_EQ(9u, VtableSlot(&IovProjectItemChange::GetChangedProperty));
    EXPECT_EQ(3u, VtableSlot(&IovProjectItemObserver::OnNotify));
}

TEST(HostInterfaceLayoutTest, ServiceMethodsSitAtTheHostsPositions) {
    EXPECT_EQ(3u, VtableSlot(&IovServiceProvider::QueryService));
    EXPECT_EQ(8u, VtableSlot(&IovHostServices::FindItem));
    EXPECT_EQ(10u, VtableSlot(&IovHostServices::OpenProgramFile));
    EXPECT_EQ(13u, VtableSlot(&IovHostServices::ShowPropertyPages));
    EXPECT_EQ(16u, VtableSlot(&IovHostServices::LoadIconFromFile));
    EXPECT_EQ(28u, VtableSlot(&IovHostServices::GetOptionFlags));

    // Input and output methods share one table with Run, so an accessor inserted among them would
    // also send a call meant for Run to a different method.
    EXPECT_EQ(3u, VtableSlot(&IovProgramFile::Close));
    EXPECT_EQ(6u, VtableSlot(&IovProgramFile::GetNumberOutput));
    EXPECT_EQ(12u, VtableSlot(&IovProgramFile::SetNumberInput));
    EXPECT_EQ(14u, VtableSlot(&IovProgramFile::SetInput));
    EXPECT_EQ(15u, VtableSlot(&IovProgramFile::SetTextInput));
    EXPECT_EQ(20u, VtableSlot(&IovProgramFile::Run));
}

TEST(HostInterfaceLayoutTest, ItemObjectMethodsSitAtTheHostsPositions) {
    // One entry precedes Validate, and likewise GetDeploymentKeyText in the next check.
    EXPECT_EQ(4u, VtableSlot(&IovProjectCustomItemValidator::Validate));
    EXPECT_EQ(4u, VtableSlot(&IovAssemblyDeploymentSupport::GetDeploymentKeyText));
    EXPECT_EQ(8u, VtableSlot(&IovProjectCutCopyPaste3::CopyPasteMethod8));
    EXPECT_EQ(3u, VtableSlot(&IovVariableNamespaceItemUI::ForwardVariableNamespaceCall));
    EXPECT_EQ(4u, VtableSlot(&IovVariableNamespaceItemUI::GetVariableNamespaces));
}

TEST(HostInterfaceLayoutTest, ProviderHostAndRelatedItemsMethodsSitAtTheHostsPositions) {
    EXPECT_EQ(4u, VtableSlot(&IzrProviderHost::ProviderHostMethod4));
    // Thirty entries stand between Release and this method, so the single check guards the length
    // of that whole stretch.
    EXPECT_EQ(33u, VtableSlot(&IzrHostNotification::NotificationMethod33));
    EXPECT_EQ(3u, VtableSlot(&RelatedItemsService::Method3));
    // Method5 needs two entries before it, Method3 and Method4 of the list interface.
    EXPECT_EQ(5u, VtableSlot(&RelatedItemsList::Method5));
}

} // namespace
