/*
 * Two test doubles stand for the two sides of a provider connection. TestProvider is a real
 * CzrProvider whose operations answer from public fields, and FakeHost is a stack object that
 * implements the host's interfaces and records what it is handed. A test fills the fields first,
 * runs the code and then reads the counters and lists. FakeHost counts references but does not
 * delete itself, so it has to outlive every pointer to it; ExpectReleased checks that none is
 * left.
 */
#pragma once

#include "ComFakes.h"
#include "framework/CQXComObject.h"
#include "framework/CqxComPtr.h"
#include "framework/CzrProvider.h"
#include "framework/QXIM.h"
#include "host/ProviderFramework.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

namespace framework_test {

// A provider whose own operations answer what the test sets. Counted by Census.
class TestProvider : public CzrProvider, private CountedObject {
public:
    QX_BEGIN_INTERFACE_MAP(TestProvider, IzrProvider)
    QX_INTERFACE_ENTRY_CHAIN(CzrProvider)
    QX_END_INTERFACE_MAP()

    HRESULT GetItemTypeIds(std::vector<GUID>& types) override {
        // Appends, so ids already in the caller's list stay in front. The descriptions below
        // replace the list instead.
        types.insert(types.end(), itemTypes.begin(), itemTypes.end());
        return S_OK;
    }
    HRESULT GetBindableTypeIds(std::vector<GUID>& types) override {
        types.insert(types.end(), bindableTypes.begin(), bindableTypes.end());
        return S_OK;
    }
    HRESULT GetItemTypeDescriptions(std::vector<ItemTypeDescription>& list) override {
        // The vector assignment copies each record with its own name and type array, so the
        // caller's list is independent of this field.
        list = descriptions;
        return S_OK;
    }
    HRESULT GetQuestionableItemTypes(std::vector<GUID>& types, std::vector<CqxBSTR>& texts) override {
        // Until a test sets the function, the answer of the base class applies.
        return questionable ? questionable(types, texts)
                            : CzrProvider::GetQuestionableItemTypes(types, texts);
    }
    GUID GetProviderGuid() override { return providerGuid; }
    // Fills the base class's cache from the test's pairs; for a repeated id the last pair wins.
    // Pairs added after this has run do not reach the cache unless it runs again, so set them
    // before the first lookup. The counter tells how often the base class called.
    void OnFirstStringLoad() override {
        ++stringHookCalls;
        for (const auto& [id, text] : cachedStrings) {
            stringCache_[id] = text.c_str();
        }
    }
    // Works like the string hook, but the handles are stored as they are, so they must stay valid
    // while the cache is in use.
    void OnFirstIconLoad() override {
        ++iconHookCalls;
        for (const auto& [id, icon] : cachedIcons) {
            iconCache_[id] = icon;
        }
    }
    HRESULT STDMETHODCALLTYPE ExpertMethod11(DWORD_PTR, const QXIM* item, DWORD_PTR) noexcept override {
        expertNumbers.push_back(item->number);
        // The value counts as success but is neither S_OK nor S_FALSE, so a test can tell whether
        // a caller passes it on unchanged.
        return 0x12345;
    }

    // Exchanging 0 for 0 changes nothing, which makes this an atomic read of the count.
    LONG ReferenceCount() noexcept { return ::InterlockedCompareExchange(&refCount_, 0, 0); }

    std::vector<GUID> itemTypes;
    std::vector<GUID> bindableTypes;
    std::vector<ItemTypeDescription> descriptions;
    // An empty function means that no answer has been set.
    std::function<HRESULT(std::vector<GUID>&, std::vector<CqxBSTR>&)> questionable;
    GUID providerGuid{};
    std::vector<std::pair<LONG, std::wstring>> cachedStrings;
    std::vector<std::pair<LONG, HICON>> cachedIcons;
    int stringHookCalls = 0;
    int iconHookCalls = 0;
    // Holds the number of each item passed to ExpertMethod11, in call order.
    std::vector<LONG> expertNumbers;

protected:
    TestProvider() = default;
    ~TestProvider() override = default;
};

using TestProviderObject = CQXComObject<TestProvider>;

// A new test provider with one reference, owned by the returned holder; *provider names the
// object. The new provider is the current one.
inline CqxComPtr<IzrProvider> MakeProvider(TestProvider** provider = nullptr) {
    TestProviderObject* created = nullptr;
    EXPECT_EQ(S_OK, TestProviderObject::CreateInstance(&created));
    // The plain pointer adds no reference; it is usable only while the returned holder or another
    // reference keeps the object alive.
    if (provider != nullptr) {
        *provider = created;
    }
    return CqxComPtr<IzrProvider>(static_cast<IzrProvider*>(created));
}

// One host object on the stack that is the provider's site, host and callback and a menu
// target: it counts its references, answers the interfaces it is told to, and records what it
// is handed.
class FakeHost final : public IzrProviderSite,
                       public IzrProviderHost,
                       public IzrProviderCallback,
                       public IzrMenuTarget {
public:
    // Copy of one descriptor with its texts as they were during AddItem.
    struct AddedItem {
        // The text pointers inside this copy still refer to the caller's memory and may be stale
        // after AddItem; read the two strings below instead.
        CzrMenuItemDescriptor descriptor;
        std::wstring text;
        std::wstring secondText;
    };

    // By default the object answers all four interfaces; a test clears the ones it refuses.
    bool answersSite = true;
    bool answersHost = true;
    bool answersCallback = true;
    // Clearing a switch makes only later queries fail; interface pointers already handed out keep
    // working.
    bool answersMenuTarget = true;
    // Answered for the IID {EC070E2E-3305-457E-B4EC-B68D5263D5DC} when set.
    IUnknown* hostInterface = nullptr;

    // Starts at 0 because the test's stack owns the object, not a reference. Balanced use brings
    // it back to 0.
    LONG references = 0;
    std::vector<QXIM> createdItems;
    std::vector<QXIM> deleteRequests;
    std::vector<AddedItem> addedItems;

    // Four bases each bring an IUnknown, so the cast has to choose one. It takes the same base as
    // QueryInterface does for IID_IUnknown, which keeps the COM identity of the object consistent.
    IUnknown* Unknown() noexcept { return static_cast<IzrProviderSite*>(this); }

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
        *out = nullptr;
        // IUnknown is answered even with all switches off; answersSite guards only the site
        // interface itself.
        if (IsEqualIID(iid, IID_IUnknown) || (answersSite && IsEqualIID(iid, __uuidof(IzrProviderSite)))) {
            *out = static_cast<IzrProviderSite*>(this);
        } else if (answersHost && IsEqualIID(iid, __uuidof(IzrProviderHost))) {
            *out = static_cast<IzrProviderHost*>(this);
        } else if (answersCallback && IsEqualIID(iid, __uuidof(IzrProviderCallback))) {
            *out = static_cast<IzrProviderCallback*>(this);
        } else if (answersMenuTarget && IsEqualIID(iid, __uuidof(IzrMenuTarget))) {
            *out = static_cast<IzrMenuTarget*>(this);
        } else if (hostInterface != nullptr && IsEqualIID(iid, kHostInterface)) {
            // The reference goes to the other object, which has its own count. Returning here
            // skips the AddRef below, which would leave this host with a reference that nobody
            // releases.
            hostInterface->AddRef();
            *out = hostInterface;
            return S_OK;
        } else {
            // The output is already null and no reference has been counted, as COM expects of a
            // refused query.
            return E_NOINTERFACE;
        }
        AddRef();
        return S_OK;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return static_cast<ULONG>(++references); }
    // Reaching 0 destroys nothing. The counter is a plain variable, so calls have to come from one
    // thread at a time.
    ULONG STDMETHODCALLTYPE Release() override { return static_cast<ULONG>(--references); }

    HRESULT STDMETHODCALLTYPE AddCreatedItem(QXIM* record) override {
        // Stores a copy, so the test can look at the record after the caller's own has gone.
        createdItems.push_back(*record);
        // The record is kept although the call reports failure, so code under test meets a host
        // that refuses.
        return E_FAIL;
    }
    // The numbered methods have bodies only so that the class can be instantiated; calls to them
    // leave no trace in the recorded lists.
    HRESULT STDMETHODCALLTYPE SiteMethod4() override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE SiteMethod5() override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE SiteMethod6() override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE SiteMethod7() override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE SiteMethod8() override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE SiteMethod9() override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE SiteMethod10() override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE SiteMethod11() override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE SiteMethod12() override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE SiteMethod13() override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE SiteMethod14() override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE SiteMethod15() override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE SiteMethod16() override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE SiteMethod17() override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE SiteMethod18() override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE SiteMethod19() override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE SiteMethod20() override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE SiteMethod21() override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE SiteMethod22() override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE SiteMethod23() override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE SiteMethod24() override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE SiteMethod25() override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE SiteMethod26() override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE SiteMethod27() override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE SiteMethod28() override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE SiteMethod29() override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE SiteMethod30() override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetProviderObject(GUID, IUnknown**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE SiteMethod32() override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE SiteMethod33() override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE SiteMethod34() override { return E_NOTIMPL; }
    // Clears the output before failing, so a caller that releases it regardless finds null.
    HRESULT STDMETHODCALLTYPE FindItemObject(const QXIM*, IUnknown** object) override {
        *object = nullptr;
        return E_NOTIMPL;
    }
    // Both outputs are set, so a caller that ignores the result sees an empty list.
    HRESULT STDMETHODCALLTYPE GetProviderGuids(GUID** providers, ULONG* count) override {
        *providers = nullptr;
        *count = 0;
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE RequestDelete(const QXIM* item) override {
        // Requests are listed in call order, duplicates included; nothing is deleted.
        deleteRequests.push_back(*item);
        return E_FAIL;
    }
    HRESULT STDMETHODCALLTYPE ProviderHostMethod3() override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE ProviderHostMethod4(GUID, CzrCommandId, ULONG) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE AddItem(const CzrMenuItemDescriptor* item) override {
        // The texts are copied during the call because the descriptor only points to them. A null
        // text is recorded as an empty string, so tests that need the difference must look at the
        // descriptor's pointer.
        addedItems.push_back({*item, item->text != nullptr ? item->text : L"",
                              item->secondText != nullptr ? item->secondText : L""});
        return E_FAIL;
    }

    static constexpr GUID kHostInterface = {
        0xEC070E2E, 0x3305, 0x457E, {0xB4, 0xEC, 0xB6, 0x8D, 0x52, 0x63, 0xD5, 0xDC}};
};

// Fails a test that leaves a fake host referenced.
inline void ExpectReleased(const FakeHost& host) {
    // Call this after all holders have been released. A leftover reference fails the test but does
    // not stop it.
    EXPECT_EQ(0, host.references) << "fake host still referenced";
}

} // namespace framework_test
