// The provider's host project interfaces: which it answers, and the facts it gives about item
// types through them.

#include "ProviderTestSupport.h"

#include "provider/CProviderHelper.h"
#include "support/TaskMemCheckedTest.h"

#include <host/ProjectProvider.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace provider_test {
namespace {

using qx::ecat::configurator::ov::CProviderHelper;

// Every test runs under the allocation spy. The helper is the process's and is kept to the
// end, so it is built before any test's spy counts.
class ProviderInterfacesTest : public qx::test::TaskMemCheckedTest {
protected:
    static void SetUpTestSuite() { CProviderHelper::Instance(); }
    // Members are destroyed after TearDown has returned, so without this Reset the provider would
    // still be alive, with its memory, while the base teardown runs.
    void TearDown() override {
        provider_.Reset();
        TaskMemCheckedTest::TearDown();
    }

    // gtest constructs a new fixture object for each test, so no test sees a provider that another
    // one has used. The initialiser runs during that construction, ahead of SetUp.
    CqxComPtr<IzrProvider> provider_ = NewProvider();
};

TEST_F(ProviderInterfacesTest, AnswersEachHostInterfaceOnOneObject) {
    const IID answered[] = {
        __uuidof(IovProjectProvider2),     __uuidof(IovProjectProvider),       __uuidof(IovDependencyProvider),
        __uuidof(IovScannedIOProvider),    __uuidof(IovItemTypeAttributes),    __uuidof(IovChildValidator),
        __uuidof(IovAssemblyDeployment),   __uuidof(IovDiscoveryExpertFactory), __uuidof(IovIOScanRequirements),
        __uuidof(IzrProvider),             __uuidof(IzrProvider5),             __uuidof(IzrQuestionableProvider),
    };
    // COM's identity rule is what makes the comparison valid: asking any interface of one object
    // for IID_IUnknown must give the same pointer, while the other interface pointers may differ
    // from one another.
    CqxComPtr<IUnknown> identity;
    ASSERT_EQ(S_OK, identity.QueryFrom(provider_.Get(), IID_IUnknown));
    for (const IID& iid : answered) {
        CqxComPtr<IUnknown> part;
        // The query must succeed before the identity is read from the part, hence ASSERT: going on
        // would call through a null pointer.
        ASSERT_EQ(S_OK, part.QueryFrom(provider_.Get(), iid));
        CqxComPtr<IUnknown> partIdentity;
        ASSERT_EQ(S_OK, partIdentity.QueryFrom(part.Get(), IID_IUnknown));
        EXPECT_EQ(identity.Get(), partIdentity.Get());
    }
    // The older project-provider table is the same part as the newer one.
    EXPECT_EQ(static_cast<IovProjectProvider*>(Part<IovProjectProvider2>(provider_.Get()).Get()),
              Part<IovProjectProvider>(provider_.Get()).Get());
}

TEST_F(ProviderInterfacesTest, KeepsTheDeploymentExpertFactoryOutOfQueries) {
    // The pointer starts as a non-null marker, so the null check below proves that the refused
    // query wrote null itself. COM asks this of a failed QueryInterface, and a null start would
    // hide an out that was left untouched. The marker is a plain pointer, so nothing tries to
    // release it.
    IUnknown* part = reinterpret_cast<IUnknown*>(0x1);
    EXPECT_EQ(E_NOINTERFACE, provider_->QueryInterface(__uuidof(IovDeploymentExpertFactory),
                                                       reinterpret_cast<void**>(&part)));
    EXPECT_EQ(nullptr, part);
}

TEST_F(ProviderInterfacesTest, SlotsWithFixedAnswers) {
    const auto project = Part<IovProjectProvider2>(provider_.Get());
    const auto validator = Part<IovChildValidator>(provider_.Get());
    const auto deployment = Part<IovAssemblyDeployment>(provider_.Get());
    const auto scanned = Part<IovScannedIOProvider>(provider_.Get());
    EXPECT_EQ(S_OK, project->ProjectProviderMethod7());
    EXPECT_EQ(S_OK, project->ProjectProviderMethod8());
    EXPECT_EQ(S_OK, validator->ChildValidatorMethod3());
    EXPECT_EQ(S_OK, validator->ChildValidatorMethod4());
    EXPECT_EQ(S_OK, validator->ChildValidatorMethod5());
    // The same S_FALSE for an own type and for a foreign one shows that this answer does not
    // depend on the type passed in.
    EXPECT_EQ(S_FALSE, validator->ChildValidatorMethod7(kMasterType, 0, 0, 0));
    EXPECT_EQ(S_FALSE, validator->ChildValidatorMethod7(kForeignType, 0, 0, 0));
    EXPECT_EQ(S_OK, deployment->AssemblyDeploymentMethod9());
    EXPECT_EQ(S_OK, scanned->ScannedIOMethod3());
    EXPECT_EQ(S_OK, scanned->ScannedIOMethod4());
}

// The discovery factories of later work: an empty list.
TEST_F(ProviderInterfacesTest, ExpertSlotsAnswerNothingYet) {
    // All three outs start with values the call must replace: a count left at 7, or an array
    // pointer left at 1, would send a caller into memory that was never allocated.
    ULONG count = 7;
    GUID* ids = reinterpret_cast<GUID*>(0x1);
    IUnknown** experts = reinterpret_cast<IUnknown**>(0x1);
    EXPECT_EQ(S_OK, Part<IovDiscoveryExpertFactory>(provider_.Get())
                        ->CreateDiscoveryExperts(provider_.Get(), &count, &ids, &experts));
    EXPECT_EQ(0u, count);
    EXPECT_EQ(nullptr, ids);
    EXPECT_EQ(nullptr, experts);
    // The count is the one pointer tested as null here. ids and experts are null already from the
    // call before, so there is nothing to free.
    EXPECT_EQ(E_POINTER, Part<IovDiscoveryExpertFactory>(provider_.Get())
                             ->CreateDiscoveryExperts(provider_.Get(), nullptr, &ids, &experts));
}

TEST_F(ProviderInterfacesTest, ScannedIOFacts) {
    const auto scanned = Part<IovScannedIOProvider>(provider_.Get());
    const struct {
        const char* what;
        GUID type;
        ULONG master;
    } cases[] = {
        {"master", kMasterType, 1},      {"Ethernet slave", kEnetSlaveType, 0}, {"module", kModuleType, 0},
        {"target", kTargetTypes[0], 0}, {"foreign", kForeignType, 0},
    };
    for (const auto& c : cases) {
        // The value 7 is neither of the two valid answers, so a row fails if the slot returns S_OK
        // without writing. For the Ethernet slave, for example, out must go from 7 to 0.
        ULONG out = 7;
        EXPECT_EQ(S_OK, scanned->IsScannedIOMaster(c.type, &out)) << c.what;
        EXPECT_EQ(c.master, out) << c.what;
    }
    EXPECT_EQ(E_POINTER, scanned->IsScannedIOMaster(kMasterType, nullptr));

    ULONG value = 0;
    EXPECT_EQ(S_OK, scanned->GetScannedIOValue(provider_.Get(), &value));
    EXPECT_EQ(5000u, value);
    // The value is set back to 7 before the failing call. Had it stayed at 5000, a slot that wrote
    // its usual answer before refusing the null item would go unnoticed.
    value = 7;
    EXPECT_EQ(E_POINTER, scanned->GetScannedIOValue(nullptr, &value));
    EXPECT_EQ(7u, value);
    EXPECT_EQ(E_POINTER, scanned->GetScannedIOValue(provider_.Get(), nullptr));
}

// GUIDs are compared as text so that a failed expectation prints something readable, and so that a
// whole list is checked for length, order and content in one step. With a count of 0 the array is
// not touched and the result is empty.
std::vector<std::wstring> Texts(const GUID* guids, ULONG count) {
    std::vector<std::wstring> texts;
    for (ULONG i = 0; i < count; ++i) {
        // A GUID in this form takes 38 characters with its braces and hyphens, and the terminator
        // makes 39, so 40 is enough for StringFromGUID2, which writes nothing if the buffer is too
        // small.
        wchar_t text[40] = {};
        ::StringFromGUID2(guids[i], text, 40);
        texts.emplace_back(text);
    }
    return texts;
}

TEST_F(ProviderInterfacesTest, EachOwnTypeHasTheSameThreeAttributesInOrder) {
    const std::vector<std::wstring> expected = {
        L"{4FA77801-5C83-4BA2-AA76-E2EF72969839}",
        L"{4FA7780F-5C83-4BA2-AA76-E2EF72969839}",
        L"{D17C07C8-2E55-467A-A4F4-5CF015EBF206}",
    };
    const auto attributes = Part<IovItemTypeAttributes>(provider_.Get());
    // The caller owns the array and frees it in each round. The check of the content is an EXPECT,
    // so a mismatch still reaches the free and does not show up as a leak as well.
    for (const GUID& type : kOwnTypes) {
        ULONG count = 0;
        GUID* list = nullptr;
        ASSERT_EQ(S_OK, attributes->GetItemTypeAttributes(type, &count, &list));
        // The comparison also fixes the count at three, because Texts builds exactly count
        // entries. Turning the type itself into text names the failing round.
        EXPECT_EQ(expected, Texts(list, count)) << Texts(&type, 1)[0];
        ::CoTaskMemFree(list);
    }
}

TEST_F(ProviderInterfacesTest, OtherTypesHaveNoAttributes) {
    const auto attributes = Part<IovItemTypeAttributes>(provider_.Get());
    for (const GUID& type : {kTargetTypes[0], kTargetTypes[9], kChassisModulePeekType, kForeignType}) {
        ULONG count = 7;
        // The marker must survive the call, which sets this case apart from the out-of-memory one:
        // no attributes is a success with a count of 0 and an untouched pointer. A caller
        // therefore has to go by the count, and must not free the pointer unless it set it to null
        // beforehand. The test frees nothing for the same reason.
        GUID* list = reinterpret_cast<GUID*>(0x1);
        EXPECT_EQ(S_OK, attributes->GetItemTypeAttributes(type, &count, &list));
        EXPECT_EQ(0u, count);
        EXPECT_EQ(reinterpret_cast<GUID*>(0x1), list) << "the array is left as it was";
    }
}

TEST_F(ProviderInterfacesTest, AttributesWithoutMemoryGiveOutOfMemoryAndCountZero) {
    const auto attributes = Part<IovItemTypeAttributes>(provider_.Get());
    // Refusal is switched on after the interface has been obtained, so the attribute call is what
    // meets it. The type is an own one, as a type without attributes succeeds with an empty list.
    spy_->Refuse(1, qx::test::MallocSpy::kEvery);
    ULONG count = 7;
    GUID* list = nullptr;
    EXPECT_EQ(E_OUTOFMEMORY, attributes->GetItemTypeAttributes(kModuleType, &count, &list));
    // Refusal ends directly after the call it is meant for, so the null-argument calls below run
    // with the allocator working and their E_POINTER cannot come from a lack of memory.
    spy_->Refuse(0);
    // The count goes from 7 to 0 on failure, so a caller that loops over it without looking at the
    // result does nothing.
    EXPECT_EQ(0u, count);
    EXPECT_EQ(nullptr, list);
    EXPECT_EQ(E_POINTER, attributes->GetItemTypeAttributes(kModuleType, nullptr, &list));
    EXPECT_EQ(E_POINTER, attributes->GetItemTypeAttributes(kModuleType, &count, nullptr));
}

// Facts that hold for the five own types and for no other, through every slot that gives them.
TEST_F(ProviderInterfacesTest, OwnTypesNeedTheIOScanAreDeployedAndAreNotForeign) {
    const auto scan = Part<IovIOScanRequirements>(provider_.Get());
    const auto deployment = Part<IovAssemblyDeployment>(provider_.Get());
    const auto validator = Part<IovChildValidator>(provider_.Get());
    // Own and other types go through one loop with the expected fact beside them, so a slot that
    // answers yes to everything, or no to everything, fails in half of the rounds or so.
    std::vector<std::pair<GUID, bool>> cases;
    for (const GUID& type : kOwnTypes) {
        cases.emplace_back(type, true);
    }
    for (const GUID& type : {kTargetTypes[0], kChassisModulePeekType, kIOVariableType, kProviderNodeType, kForeignType}) {
        cases.emplace_back(type, false);
    }
    for (const auto& [type, own] : cases) {
        const std::wstring name = Texts(&type, 1)[0];
        // Each out has its own variable starting at 7, so a slot that writes nothing cannot pass
        // on a value left by its neighbour.
        ULONG first = 7;
        ULONG second = 7;
        ULONG deployable = 7;
        EXPECT_EQ(S_OK, scan->RequiresIOScan(type, &first)) << name;
        EXPECT_EQ(S_OK, scan->IOScanRequirementsMethod4(type, &second)) << name;
        EXPECT_EQ(S_OK, deployment->IsDeployableType(type, &deployable)) << name;
        EXPECT_EQ(own ? 1u : 0u, first) << name;
        EXPECT_EQ(own ? 1u : 0u, second) << name;
        EXPECT_EQ(own ? 1u : 0u, deployable) << name;
        // This slot answers the opposite question and through its result: kMasterType gives
        // E_FAIL, kForeignType gives S_FALSE. Neither is S_OK, but FAILED() tells them apart,
        // since S_FALSE is a success code.
        EXPECT_EQ(own ? E_FAIL : S_FALSE, validator->CheckTypeNotOwn(type, 0, 0, 0)) << name;
    }
    EXPECT_EQ(E_POINTER, scan->RequiresIOScan(kMasterType, nullptr));
    EXPECT_EQ(E_POINTER, scan->IOScanRequirementsMethod4(kMasterType, nullptr));
    EXPECT_EQ(E_POINTER, deployment->IsDeployableType(kMasterType, nullptr));
}

TEST_F(ProviderInterfacesTest, DeploymentValueSlots) {
    const auto deployment = Part<IovAssemblyDeployment>(provider_.Get());
    QXIM master;
    master.type = kMasterType;
    QXIM slave;
    slave.type = kEnetSlaveType;
    QXIM target;
    target.type = kTargetTypes[0];
    // A null item counts as a master for this slot, the same answer as for a real master item. The
    // slots in this test give their answer as the return value, so 1 and 0 are yes and no here,
    // not S_FALSE and S_OK.
    EXPECT_EQ(1u, deployment->IsMasterDeployType(nullptr));
    EXPECT_EQ(1u, deployment->IsMasterDeployType(&master));
    EXPECT_EQ(0u, deployment->IsMasterDeployType(&slave));
    EXPECT_EQ(0u, deployment->IsMasterDeployType(&target));
    EXPECT_EQ(1u, deployment->IsNullArgument(nullptr));
    // The master is used here because the slot above answers 1 for both null and the master; this
    // one has to tell the two apart.
    EXPECT_EQ(0u, deployment->IsNullArgument(&master));
}

TEST_F(ProviderInterfacesTest, QuestionableTypesAreTheOwnTypesEachWithYes) {
    GUID* types = nullptr;
    BSTR* texts = nullptr;
    ULONG count = 0;
    // The call hands out two parallel arrays: texts[i] belongs to types[i]. The caller owns both
    // arrays and also each string, so the strings are freed one by one in the loop before the
    // array that holds them.
    ASSERT_EQ(S_OK, Part<IzrQuestionableProvider>(provider_.Get())->QueryQuestionableItemTypes(&types, &texts, &count));
    const GUID expectedOrder[] = {kMasterType, kChassisSlaveType, kEnetSlaveType, kEbusSlaveType, kModuleType};
    // The order is part of the check, and it differs from the key order in which the registry
    // lists its types. Comparing against five texts also fixes the count at 5.
    EXPECT_EQ(Texts(expectedOrder, 5), Texts(types, count));
    for (ULONG i = 0; i < count; ++i) {
        EXPECT_EQ(std::wstring(L"Yes"), std::wstring(texts[i], ::SysStringLen(texts[i]))) << i;
        ::SysFreeString(texts[i]);
    }
    ::CoTaskMemFree(types);
    ::CoTaskMemFree(texts);
}

} // namespace
} // namespace provider_test
