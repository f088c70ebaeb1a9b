// The lock order of CzrItemUI::Unbind: it takes item map A's lock and, while holding it, item
// map B's. Shown by holding map B's lock on another thread (inside the task allocator, while the
// provider copies a key into map B) and watching what Unbind and a reader of map A do meanwhile.

#include "ProviderFakes.h"
#include "framework/CQXComPolyObject.h"
#include "framework/CzrItemUI.h"

#include <gtest/gtest.h>

#include <objidl.h>

#include <atomic>
#include <thread>

namespace framework_test {
namespace {

// A task-allocator spy that, once armed, stops the first allocation of one thread until told to
// go on; every request passes through unchanged.
class StoppingSpy final : public IMallocSpy {
public:
    HANDLE inside = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    HANDLE go = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    std::atomic<DWORD> stoppedThread{0};

    ~StoppingSpy() {
        CloseHandle(inside);
        CloseHandle(go);
    }

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
        *out = nullptr;
        if (!IsEqualIID(iid, IID_IUnknown) && !IsEqualIID(iid, IID_IMallocSpy)) {
            return E_NOINTERFACE;
        }
        *out = this;
        return S_OK;
    }
    // Lives on the test's stack; COM's references do not own it.
    ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }

    SIZE_T STDMETHODCALLTYPE PreAlloc(SIZE_T bytes) override {
        DWORD expected = GetCurrentThreadId();
        if (stoppedThread.compare_exchange_strong(expected, 0)) {
            SetEvent(inside);
            WaitForSingleObject(go, INFINITE);
        }
        return bytes;
    }
    void* STDMETHODCALLTYPE PostAlloc(void* actual) override { return actual; }
    void* STDMETHODCALLTYPE PreFree(void* request, BOOL) override { return request; }
    void STDMETHODCALLTYPE PostFree(BOOL) override {}
    SIZE_T STDMETHODCALLTYPE PreRealloc(void* request, SIZE_T bytes, void** newRequest, BOOL) override {
        *newRequest = request;
        return bytes;
    }
    void* STDMETHODCALLTYPE PostRealloc(void* actual, BOOL) override { return actual; }
    void* STDMETHODCALLTYPE PreGetSize(void* request, BOOL) override { return request; }
    SIZE_T STDMETHODCALLTYPE PostGetSize(SIZE_T actual, BOOL) override { return actual; }
    void* STDMETHODCALLTYPE PreDidAlloc(void* request, BOOL) override { return request; }
    int STDMETHODCALLTYPE PostDidAlloc(void*, BOOL, int actual) override { return actual; }
    void STDMETHODCALLTYPE PreHeapMinimize() override {}
    void STDMETHODCALLTYPE PostHeapMinimize() override {}
};

class UnbindItemUI : public CzrItemUI {
public:
    QX_BEGIN_INTERFACE_MAP(UnbindItemUI, IzrItemUI)
    QX_INTERFACE_ENTRY_CHAIN(CzrItemUI)
    QX_END_INTERFACE_MAP()

protected:
    UnbindItemUI() = default;
    ~UnbindItemUI() override = default;
};

class CzrItemUIUnbindTest : public ComObjectTest {};

TEST_F(CzrItemUIUnbindTest, UnbindHoldsMapALockWhileItWaitsForMapBLock) {
    TestProvider* provider = nullptr;
    CqxComPtr<IzrProvider> providerHolder = MakeProvider(&provider);
    CQXComPolyObject<UnbindItemUI>* poly = nullptr;
    ASSERT_EQ(S_OK, CQXComPolyObject<UnbindItemUI>::CreateInstance(nullptr, &poly));
    CqxComPtr<IUnknown> itemHolder;
    ASSERT_EQ(S_OK, poly->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(itemHolder.Receive())));
    UnbindItemUI* item = poly->GetContainedObject();

    // A key with a further type: copying it into a map allocates from the task allocator.
    QXIM key;
    key.number = 42;
    key.furtherTypes = static_cast<GUID*>(CoTaskMemAlloc(sizeof(GUID)));
    ASSERT_NE(nullptr, key.furtherTypes);
    key.furtherTypes[0] = GUID{0x1, 0x2, 0x3, {4, 5, 6, 7, 8, 9, 10, 11}};
    key.furtherTypeCount = 1;
    ASSERT_EQ(S_OK, item->SetQXIM(key));
    item->Bind(&key.id, nullptr, nullptr, nullptr, provider);
    provider->EnterItemInMapA(key, item);

    StoppingSpy spy;
    ASSERT_EQ(S_OK, CoRegisterMallocSpy(&spy));
    std::thread binder([&] {
        spy.stoppedThread = GetCurrentThreadId();
        provider->EnterItemInMapB(key, item);
    });
    ASSERT_EQ(WAIT_OBJECT_0, WaitForSingleObject(spy.inside, 10000)) << "map B's lock is now held";

    std::atomic<bool> unbound{false};
    std::thread unbinder([&] {
        EXPECT_EQ(S_OK, static_cast<IzrItemUI*>(item)->Unbind());
        unbound = true;
    });
    Sleep(200);
    std::atomic<bool> read{false};
    std::thread reader([&] {
        EXPECT_EQ(nullptr, provider->FindItemInMapA(key));
        read = true;
    });
    Sleep(300);
    EXPECT_FALSE(unbound) << "Unbind waits for map B's lock";
    EXPECT_FALSE(read) << "and holds map A's lock meanwhile";

    SetEvent(spy.go);
    binder.join();
    unbinder.join();
    reader.join();
    CoRevokeMallocSpy();
    EXPECT_TRUE(unbound);
    EXPECT_TRUE(read);
    // The entry that went into map B while Unbind waited is gone as well.
    EXPECT_EQ(nullptr, provider->FindItemInMapB(key));
    EXPECT_EQ(nullptr, provider->FindItemInMapA(key));
    itemHolder.Reset();
}

}  // namespace
}  // namespace framework_test
