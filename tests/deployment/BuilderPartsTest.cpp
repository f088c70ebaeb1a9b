// The builder's list of records and its conflict, against a host context that the test
// controls and a provider without a project site.

#include "deployment/CAssemblyBuilder.h"
#include "deployment/CECATIrresolvableConflict.h"
#include "framework/CQXComObject.h"
#include "framework/CqxBSTR.h"
#include "provider/COVProvider.h"
#include "provider/ItemTypes.h"
#include "provider/ProviderTestSupport.h"

#include <gtest/gtest.h>

#include <objbase.h>

#include <vector>

namespace {

using namespace qx::ecat::configurator::ov;

// Stands in the cases for a record type that the builder has to leave out of its list.
constexpr GUID kForeignType = {0x01234567, 0x89AB, 0x4CDE, {0x80, 0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77}};

// A build context whose record list the test gives; it answers no assembly.
class FakeBuildContext : public AssemblyBuildContext {
public:
    // The answer is what GetItems returns after it has filled the list, so a case can play a host
    // whose listing fails.
    explicit FakeBuildContext(std::vector<GUID> types, HRESULT answer = S_OK) : types_(std::move(types)), answer_(answer) {}
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) noexcept override {
        *out = IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, __uuidof(AssemblyBuildContext)) ? this : nullptr;
        return *out != nullptr ? S_OK : E_NOINTERFACE;
    }
    // The count is not kept. The context lives on the test's stack, and these fixed answers never
    // lead to a deletion; QueryInterface can therefore hand out the pointer without AddRef.
    ULONG STDMETHODCALLTYPE AddRef() noexcept override { return 2; }
    ULONG STDMETHODCALLTYPE Release() noexcept override { return 1; }
    HRESULT STDMETHODCALLTYPE BuildContextMethod3() noexcept override { return S_OK; }
    HRESULT STDMETHODCALLTYPE BuildContextMethod4() noexcept override { return S_OK; }
    HRESULT STDMETHODCALLTYPE BuildContextMethod5() noexcept override { return S_OK; }
    HRESULT STDMETHODCALLTYPE BuildContextMethod6() noexcept override { return S_OK; }
    HRESULT STDMETHODCALLTYPE GetItems(ULONG* count, QXIM** items) noexcept override {
        *count = static_cast<ULONG>(types_.size());
        *items = static_cast<QXIM*>(::CoTaskMemAlloc(types_.size() * sizeof(QXIM)));
        for (size_t i = 0; i < types_.size(); ++i) {
            // The task allocator gives raw memory, so each record is constructed in place before
            // its fields are assigned. The number is the record's position in types_, by which the
            // test recognises it after the filtering.
            new (&(*items)[i]) QXIM();
            (*items)[i].number = static_cast<LONG>(i);
            (*items)[i].type = types_[i];
        }
        return answer_;
    }
    HRESULT STDMETHODCALLTYPE BuildContextMethod8() noexcept override { return S_OK; }
    HRESULT STDMETHODCALLTYPE GetAssembly(IUnknown*, DeploymentAssembly** assembly) noexcept override {
        *assembly = nullptr;
        return S_OK;
    }

private:
    std::vector<GUID> types_;
    HRESULT answer_;
};

class BuilderPartsTest : public testing::Test {
protected:
    // Gives the implementation object behind the interface pointer, which the Init methods take.
    // The cast is dereferenced unchecked, so provider_ must hold a COVProvider.
    COVProvider& Provider() { return *dynamic_cast<COVProvider*>(provider_.Get()); }

    CqxComPtr<IzrProvider> provider_ = provider_test::NewProvider();
};

// In the mixed case the six host records carry the numbers 0 to 5. The foreign type (0), the
// variable (2) and the real-time target (5) drop out, which leaves 1, 3 and 4 in their old order.
TEST_F(BuilderPartsTest, TheRecordsOfOwnTypesAreListedInTheHostsOrder) {
    const struct {
        const char* name;
        std::vector<GUID> host;
        HRESULT answer;
        std::vector<LONG> listed;
    } cases[] = {
        {"mixed", {kForeignType, kMasterType, kIOVariableItemType, kModuleType, kEbusSlaveType, kRealTimeTargetTypes[0]},
         S_OK, {1, 3, 4}},
        {"none own", {kBrevModulePeekType, kForeignType}, S_OK, {}},
        {"host list fails", {kMasterType}, E_FAIL, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Declared before the builder, so it is destroyed after it and the builder's pointer to it
        // stays valid.
        FakeBuildContext context(c.host, c.answer);
        CQXComObject<CAssemblyBuilder>* made = nullptr;
        ASSERT_EQ(S_OK, CQXComObject<CAssemblyBuilder>::CreateInstance(&made));
        // The raw pointer is kept for Init, which is called on the class; this smart pointer holds
        // the reference that keeps the object alive.
        CqxComPtr<IpcCopier3> builder(made);
        ASSERT_EQ(S_OK, made->Init(&Provider(), &context));
        CqxComPtr<IEnumQXIM> items;
        // A host list that fails fails the listing: taken as empty, the build would deploy
        // nothing and answer success.
        ASSERT_EQ(c.answer, builder->EnumItems(items.Receive()));
        if (FAILED(c.answer)) {
            // A failed listing must not hand out an enumerator, not even an empty one.
            EXPECT_FALSE(items);
            continue;
        }
        std::vector<LONG> listed;
        QXIM record;
        // Records are fetched one at a time, and any answer other than S_OK ends the loop.
        while (items->Next(1, &record, nullptr) == S_OK) {
            listed.push_back(record.number);
            // The same record is filled again by the next round, so what it holds is released
            // first.
            record.Clear();
        }
        // Comparing the whole vector checks the order and the absence of further records as well.
        EXPECT_EQ(c.listed, listed);
        EXPECT_EQ(E_POINTER, builder->EnumItems(nullptr));
    }
}

TEST_F(BuilderPartsTest, AConflictCarriesItsItemAndMessageAndOffersNoResolution) {
    CQXComObject<CECATIrresolvableConflict>* made = nullptr;
    ASSERT_EQ(S_OK, CQXComObject<CECATIrresolvableConflict>::CreateInstance(&made));
    CqxComPtr<IpcConflict> conflict(made);
    QXIM item;
    item.type = kMasterType;
    item.number = 42;
    // A refused Init leaves the object usable: the next call initialises the same conflict.
    EXPECT_EQ(E_POINTER, made->Init(nullptr, &item, L"x"));
    ASSERT_EQ(S_OK, made->Init(&Provider(), &item, L"The message"));

    QXIM copy;
    ASSERT_EQ(S_OK, conflict->GetItem(&copy));
    EXPECT_EQ(42, copy.number);
    EXPECT_TRUE(IsEqualGUID(kMasterType, copy.type));
    ULONG kind = 0;
    EXPECT_EQ(S_OK, conflict->GetKind(&kind));
    EXPECT_EQ(2u, kind);
    EXPECT_EQ(1, conflict->ConflictMethod5());
    CqxBSTR description;
    EXPECT_EQ(S_OK, conflict->GetDescription(description.Receive()));
    EXPECT_EQ(L"The message", std::wstring(description.Get()));
    // Starts as a GUID other than null, so the check below passes only if the call has written
    // GUID_NULL.
    GUID resolution = kForeignType;
    EXPECT_EQ(S_OK, conflict->GetResolution(&resolution));
    EXPECT_TRUE(IsEqualGUID(GUID_NULL, resolution));
    // Without a project site there is no item object: S_OK, and the caller's value stays.
    HICON icon = reinterpret_cast<HICON>(0x5);
    EXPECT_EQ(S_OK, conflict->GetIcon(&icon));
    EXPECT_EQ(reinterpret_cast<HICON>(0x5), icon);
    EXPECT_EQ(E_POINTER, conflict->GetIcon(nullptr));
    EXPECT_EQ(E_POINTER, conflict->GetKind(nullptr));
}

} // namespace
