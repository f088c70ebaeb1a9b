// The provider framework's operations as the item-type registry answers them.

#include "ProviderTestSupport.h"

#include "framework/QXIM.h"

#include <host/ItemObject.h>
#include <host/ItemUI.h>
#include <host/Project.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace provider_test {
namespace {

// The provider is new for each test, as a gtest fixture is. No allocation spy is set up here, so
// the tests free what they receive without that being checked.
class ProviderRegistryTest : public ::testing::Test {
protected:
    CqxComPtr<IzrProvider> provider_ = NewProvider();
};

// The registry holds the records of the provider's own node, the master, the Ethernet and E-bus
// slaves and the module, in key order; the other item classes join later.
TEST_F(ProviderRegistryTest, ItemTypeIdsAreTheKeysOfTheRegisteredRecords) {
    GUID* types = nullptr;
    ULONG count = 0;
    ASSERT_EQ(S_OK, provider_->EnumItemTypeIds(&types, &count));
    // The ids are copied as text first, because the array is freed before the comparison is made.
    std::vector<std::wstring> listed;
    // The whole list is compared at once, so a missing, extra or misplaced key fails. A newly
    // registered record must be entered in the expected list at its sorted place; the keys written
    // out there show the direction, rising from 00D3CFEC to C7CA384B.
    for (ULONG i = 0; i < count; ++i) {
        listed.push_back(TextOf(types[i]));
    }
    ::CoTaskMemFree(types);
    // In GuidLess order: the own types, the wizard keys, the Modrix module and the real-time
    // targets that the shadows stand for.
    EXPECT_EQ((std::vector<std::wstring>{L"{00D3CFEC-E0D0-44DC-9AAA-C26184F283CB}", TextOf(kTargetTypes[9]),
                                         TextOf(kModuleType), TextOf(kTargetTypes[6]),
                                         TextOf(kChassisModulePeekType), L"{309B8255-0A2A-46AD-88B9-D78D31A72EFD}",
                                         L"{352786D7-E094-410A-9D34-DF9DF763AB15}", TextOf(kEbusSlaveType),
                                         L"{40E4326F-14EC-4F03-87D9-2875E64E5CEE}", TextOf(kTargetTypes[8]),
                                         TextOf(kTargetTypes[4]), TextOf(kTargetTypes[1]), TextOf(kTargetTypes[2]),
                                         TextOf(kEnetSlaveType), TextOf(kTargetTypes[0]),
                                         L"{70D7DFB2-F797-429B-88C3-5822E5F87682}", TextOf(kTargetTypes[5]),
                                         TextOf(kProviderNodeType), TextOf(kMasterType),
                                         L"{95CD58F9-A70C-4B65-98F4-74B4AB057FD0}", TextOf(kTargetTypes[7]),
                                         L"{C7CA384B-007A-4E3E-9899-855A8F1FDB91}", TextOf(kChassisSlaveType),
                                         TextOf(kTargetTypes[3])}),
              listed);
}

TEST_F(ProviderRegistryTest, TypeNamesOfTheOwnTypesOnly) {
    // A null name marks the types without one. The chassis module, the provider node and the first
    // target have keys in the registry list above and still give E_FAIL, so being registered is
    // not enough to have a name.
    const struct {
        GUID type;
        HRESULT result;
        const wchar_t* name;
    } cases[] = {
        {kMasterType, S_OK, L"ECATMaster"},
        {kEnetSlaveType, S_OK, L"ECATEnetSlave"},
        {kChassisSlaveType, S_OK, L"ECATBREVSlave"},
        {kEbusSlaveType, S_OK, L"ECATEbusSlave"},
        {kModuleType, S_OK, L"ECATModule"},
        {kChassisModulePeekType, E_FAIL, nullptr},
        {kProviderNodeType, E_FAIL, nullptr},
        {kTargetTypes[0], E_FAIL, nullptr},
        {kForeignType, E_FAIL, nullptr},
    };
    for (const auto& c : cases) {
        // The name starts as null and is freed whatever the result was: SysFreeString accepts
        // null, so the failing rows need no branch of their own.
        BSTR name = nullptr;
        EXPECT_EQ(c.result, provider_->LookupItemTypeName(&c.type, &name)) << TextOf(c.type);
        if (c.name == nullptr) {
            EXPECT_EQ(nullptr, name) << TextOf(c.type);
        } else if (name != nullptr) {
            // The string is built with its BSTR length, so an embedded null or a surplus character
            // would make the comparison fail.
            EXPECT_EQ(std::wstring(c.name), std::wstring(name, ::SysStringLen(name)));
        }
        ::SysFreeString(name);
    }
    BSTR name = nullptr;
    // A null type is treated like an unknown one and gives E_FAIL, while a null out pointer gives
    // E_POINTER. The two failures are not interchangeable.
    EXPECT_EQ(E_FAIL, provider_->LookupItemTypeName(nullptr, &name));
    EXPECT_EQ(E_POINTER, provider_->LookupItemTypeName(&kMasterType, nullptr));
}

// Sets the two fields these tests vary, the type and the item id; the rest stays as QXIM
// initialises it.
QXIM Request(const GUID& type, const GUID& itemId) {
    QXIM request;
    request.type = type;
    request.id = itemId;
    return request;
}

TEST_F(ProviderRegistryTest, ProviderNodeAsksForTheProviderIdAndTheMasterForNone) {
    const QXIM node = Request(kProviderNodeType, kProviderId);
    CqxComPtr<IUnknown> object;
    ASSERT_EQ(S_OK, provider_->RequestItemUI(&node, nullptr, object.Receive()));
    ASSERT_NE(nullptr, object.Get());
    CqxComPtr<IzrItemUI> itemUI;
    EXPECT_EQ(S_OK, itemUI.QueryFrom(object.Get()));
    // Both references are dropped before the next request, so the null check that follows it
    // cannot be looking at this object.
    itemUI.Reset();
    object.Reset();

    // The type is right and the item id is wrong. The answer is S_FALSE, a success code, so a
    // caller has to test for S_OK or for a null object and not rely on SUCCEEDED().
    const QXIM otherNode = Request(kProviderNodeType, kForeignType);
    EXPECT_EQ(S_FALSE, provider_->RequestItemUI(&otherNode, nullptr, object.Receive()));
    EXPECT_EQ(nullptr, object.Get());
    // The master's record asks for no item id.
    const QXIM master = Request(kMasterType, kForeignType);
    // The item id is the very one that the provider node was refused for above, and here the
    // request succeeds.
    ASSERT_EQ(S_OK, provider_->RequestItemUI(&master, nullptr, object.Receive()));
    CqxComPtr<IovProjectItemNewDialog> newDialog;
    EXPECT_EQ(S_OK, newDialog.QueryFrom(object.Get()));
    newDialog.Reset();
    object.Reset();
    // Types without a record yet.
    for (const GUID& type : {kForeignType, GUID_NULL}) {
        // The provider's own id is used because the node's record accepts it: the refusal can then
        // come from the type alone.
        const QXIM item = Request(type, kProviderId);
        EXPECT_EQ(S_FALSE, provider_->RequestItemUI(&item, nullptr, object.Receive())) << TextOf(type);
        EXPECT_EQ(nullptr, object.Get());
    }
}

TEST_F(ProviderRegistryTest, OnlyTheShadowRecordsAnswerBindableObjectRequests) {
    // Both types answer RequestItemUI in the test above, so this shows that the two kinds of
    // request are decided separately for a record.
    for (const GUID& type : {kProviderNodeType, kMasterType}) {
        const QXIM item = Request(type, kProviderId);
        CqxComPtr<IUnknown> object;
        EXPECT_EQ(S_FALSE, provider_->RequestBindableObject(&item, nullptr, 0, nullptr, object.Receive()))
            << TextOf(type);
        EXPECT_EQ(nullptr, object.Get());
    }
    // One record per type: a second object for the same item is not made.
    for (const GUID& type : {kChassisModulePeekType, kTargetTypes[0], kTargetTypes[9]}) {
        const QXIM item = Request(type, kProviderId);
        CqxComPtr<IUnknown> object;
        // The third argument is the one difference between this request and the next: 1 is refused
        // and 0 gives an object. The refused request comes first, when this test has not yet asked
        // for an object of the type, so the refusal does not depend on an earlier one.
        EXPECT_EQ(S_FALSE, provider_->RequestBindableObject(&item, nullptr, 1, nullptr, object.Receive()))
            << TextOf(type);
        EXPECT_EQ(nullptr, object.Get());
        ASSERT_EQ(S_OK, provider_->RequestBindableObject(&item, nullptr, 0, nullptr, object.Receive()))
            << TextOf(type);
        // The object is recognised by an interface it must have, as the request hands it out as a
        // bare IUnknown.
        CqxComPtr<IovProjectItemObserver> observer;
        EXPECT_EQ(S_OK, observer.QueryFrom(object.Get())) << TextOf(type);
        // A shadow is no item object of the provider's own.
        EXPECT_EQ(S_FALSE, provider_->RequestItemUI(&item, nullptr, object.Receive())) << TextOf(type);
    }
}

} // namespace
} // namespace provider_test
