/*
 * Lets code that works on host projects run against objects whose answers a test sets itself.
 * FakeObject gives the fakes their reference count, their basic QueryInterface and their place in
 * the shared census; MakeFake creates one and hands its first reference to a holder. A lookup goes
 * from an item's QXIM record to FakeProject::FindItemObject, on to a FakeItemObject registered
 * there with Add, and through GetTargetObject to its FakeTargetProperties. HostProjectFakeTest
 * reads the census after each test.
 */
#pragma once

// Small stand-ins for the host's project objects: a project that finds item objects by item id,
// project items in a parent chain, and item objects that may be targets. Every fake counts
// itself alive (HostProjectFakeCensus), so a test can check that all references were given back.

#include "framework/CqxComPtr.h"
#include "framework/QXIM.h"

#include <host/Project.h>

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace qx::test {

// A plain int, so fakes must not be created or destroyed on several threads at once.
struct HostProjectFakeCensus {
    static inline int alive = 0;
};

// Reference counting and QueryInterface for IUnknown and Interface.
template <class Interface>
class FakeObject : public Interface {
public:
    FakeObject() { ++HostProjectFakeCensus::alive; }
    FakeObject(const FakeObject&) = delete;
    FakeObject& operator=(const FakeObject&) = delete;
    // Virtual, because Release deletes through FakeObject and the members of the concrete fake,
    // such as maps and held pointers, must be destroyed too.
    virtual ~FakeObject() { --HostProjectFakeCensus::alive; }

    // Both ids get the same pointer, so the identity of a fake is its Interface pointer. A refused
    // id leaves null in out.
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
        if (out == nullptr) {
            return E_POINTER;
        }
        if (IsEqualIID(iid, __uuidof(IUnknown)) || IsEqualIID(iid, __uuidof(Interface))) {
            *out = static_cast<Interface*>(this);
            this->AddRef();
            return S_OK;
        }
        *out = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++references_; }
    ULONG STDMETHODCALLTYPE Release() override {
        // The count is copied first, since references_ no longer exists once the object has
        // deleted itself.
        const ULONG left = --references_;
        if (left == 0) {
            delete this;
        }
        return left;
    }

private:
    // Starts at 1 for the creator. MakeFake passes this reference on with Attach, which adds none.
    ULONG references_ = 1;
};

// A new fake, owned by the holder.
template <class Fake, class... Arguments>
CqxComPtr<Fake> MakeFake(Arguments&&... arguments) {
    CqxComPtr<Fake> fake;
    fake.Attach(new Fake(std::forward<Arguments>(arguments)...));
    return fake;
}

// The number is pasted into the method name, so QX_FAKE_UNUSED(3) defines Method3. Because of
// override, a number that the interface does not declare as such a method fails to compile.
#define QX_FAKE_UNUSED(n)                                                                                    \
    HRESULT STDMETHODCALLTYPE Method##n() override { return E_NOTIMPL; }

// The object of a target that answers its properties; Result is what GetProperty answers.
class FakeTargetProperties : public FakeObject<IovTargetItemObject> {
public:
    std::map<std::wstring, std::wstring> properties;
    HRESULT missingResult = E_INVALIDARG;

    HRESULT STDMETHODCALLTYPE GetProperty(LPCWSTR name, BSTR* value) override {
        const auto found = properties.find(name);
        if (found == properties.end()) {
            return missingResult;
        }
        *value = SysAllocString(found->second.c_str());
        // The caller owns the new string and frees it with SysFreeString. A property set to empty
        // text still yields a non-null BSTR and S_OK, so it differs from an absent one, which
        // answers missingResult and leaves value unwritten.
        return *value != nullptr ? S_OK : E_OUTOFMEMORY;
    }
    QX_FAKE_UNUSED(3) QX_FAKE_UNUSED(4) QX_FAKE_UNUSED(5) QX_FAKE_UNUSED(6) QX_FAKE_UNUSED(7) QX_FAKE_UNUSED(8)
    QX_FAKE_UNUSED(9) QX_FAKE_UNUSED(10) QX_FAKE_UNUSED(11) QX_FAKE_UNUSED(12) QX_FAKE_UNUSED(13)
    QX_FAKE_UNUSED(14) QX_FAKE_UNUSED(15) QX_FAKE_UNUSED(16)
};

// The provider's object for one item. It answers IovTargetItem only when made as a target, and
// counts how often it was asked for it.
class FakeItemObject : public FakeObject<IovTargetItem> {
public:
    explicit FakeItemObject(bool isTarget) : isTarget_(isTarget) {}

    int targetQueries = 0;
    // What GetTargetObject answers; S_OK with a null properties object hands out none.
    HRESULT targetObjectResult = S_OK;
    CqxComPtr<FakeTargetProperties> properties;

    // The check comes before the base call because the base would answer IovTargetItem for every
    // FakeItemObject. The counter also rises for refused queries, and a non-target still answers
    // IUnknown.
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
        if (IsEqualIID(iid, __uuidof(IovTargetItem))) {
            ++targetQueries;
            if (!isTarget_) {
                *out = nullptr;
                return E_NOINTERFACE;
            }
        }
        return FakeObject::QueryInterface(iid, out);
    }
    HRESULT STDMETHODCALLTYPE GetTargetObject(ULONG kind, IovTargetItemObject** object) override {
        EXPECT_EQ(3u, kind);
        *object = nullptr;
        // Only failure codes end here. A success code such as S_FALSE is returned together with
        // the properties object, if one is set.
        if (FAILED(targetObjectResult)) {
            return targetObjectResult;
        }
        if (properties) {
            *object = properties.Get();
            properties->AddRef();
        }
        return targetObjectResult;
    }
    HRESULT STDMETHODCALLTYPE Method4(IUnknown**) override { return E_NOTIMPL; }
    QX_FAKE_UNUSED(3) QX_FAKE_UNUSED(5)

private:
    bool isTarget_;
};

// A project that finds item objects by the item id of the identity record.
class FakeProject : public FakeObject<IovProject> {
public:
    std::map<std::wstring, CqxComPtr<IUnknown>> objects;
    int lookups = 0;

    // A second Add for the same id replaces the first object. The object must not be null, since
    // FindItemObject calls AddRef on what it finds.
    void Add(const GUID& itemId, IUnknown* object) { objects[Key(itemId)] = object; }

    HRESULT STDMETHODCALLTYPE FindItemObject(const QXIM* record, IUnknown** object) override {
        ++lookups;
        *object = nullptr;
        const auto found = objects.find(Key(record->id));
        if (found == objects.end()) {
            return E_INVALIDARG;
        }
        *object = found->second.Get();
        (*object)->AddRef();
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE FindItem(GUID, IovProjectItem**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE EnumItemsOfType(GUID, IovEnumProjectItem**) override { return E_NOTIMPL; }
    QX_FAKE_UNUSED(3) QX_FAKE_UNUSED(4) QX_FAKE_UNUSED(5) QX_FAKE_UNUSED(6) QX_FAKE_UNUSED(7) QX_FAKE_UNUSED(8)
    QX_FAKE_UNUSED(9) QX_FAKE_UNUSED(10) QX_FAKE_UNUSED(11) QX_FAKE_UNUSED(12) QX_FAKE_UNUSED(13)
    QX_FAKE_UNUSED(14) QX_FAKE_UNUSED(16) QX_FAKE_UNUSED(17) QX_FAKE_UNUSED(18) QX_FAKE_UNUSED(20)
    QX_FAKE_UNUSED(21) QX_FAKE_UNUSED(22) QX_FAKE_UNUSED(23) QX_FAKE_UNUSED(24) QX_FAKE_UNUSED(25)
    QX_FAKE_UNUSED(26) QX_FAKE_UNUSED(27) QX_FAKE_UNUSED(28) QX_FAKE_UNUSED(29) QX_FAKE_UNUSED(30)
    QX_FAKE_UNUSED(31) QX_FAKE_UNUSED(32) QX_FAKE_UNUSED(33) QX_FAKE_UNUSED(34) QX_FAKE_UNUSED(35)
    QX_FAKE_UNUSED(36) QX_FAKE_UNUSED(37) QX_FAKE_UNUSED(38) QX_FAKE_UNUSED(39) QX_FAKE_UNUSED(40)
    QX_FAKE_UNUSED(41) QX_FAKE_UNUSED(42) QX_FAKE_UNUSED(43) QX_FAKE_UNUSED(44) QX_FAKE_UNUSED(45)
    QX_FAKE_UNUSED(46) QX_FAKE_UNUSED(47) QX_FAKE_UNUSED(48) QX_FAKE_UNUSED(49) QX_FAKE_UNUSED(50)
    QX_FAKE_UNUSED(51)

private:
    // A GUID has no ordering of its own for std::map, so its text form is the key. That text has
    // 38 characters (two braces, 32 hex digits and four hyphens) and with the terminator takes 39
    // of the 40 places.
    static std::wstring Key(const GUID& id) {
        wchar_t text[40] = {};
        StringFromGUID2(id, text, 40);
        return text;
    }
};

// A host project item of a type, with a fresh item id, in a project and under a parent.
class FakeProjectItem : public FakeObject<IovProjectItem> {
public:
    FakeProjectItem(FakeProject* project, const GUID& type, FakeProjectItem* parent)
        : project_(project), parent_(parent) {
        // The item does not register with the project. A test that wants FindItemObject to succeed
        // passes id() to FakeProject::Add itself.
        CoCreateGuid(&id_);
        type_ = type;
    }

    const GUID& id() const { return id_; }
    HRESULT qximResult = S_OK;

    HRESULT STDMETHODCALLTYPE GetProject(IovProject** project) override {
        *project = project_.Get();
        if (*project != nullptr) {
            (*project)->AddRef();
        }
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetQXIM(QXIM* record) override {
        // A failure set by the test leaves the record unwritten. On success only id and type are
        // filled in.
        if (FAILED(qximResult)) {
            return qximResult;
        }
        record->id = id_;
        record->type = type_;
        return S_OK;
    }
    // An item without a parent answers S_OK with null, so a walk up the chain has to stop on the
    // pointer, not on the result. GetProject treats an absent project the same way.
    HRESULT STDMETHODCALLTYPE GetParent(IovProjectItem** parent) override {
        *parent = parent_.Get();
        if (*parent != nullptr) {
            (*parent)->AddRef();
        }
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetName(BSTR*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Rename(LPCWSTR) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE SetName(LPCWSTR) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetFilePath(BSTR*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE EnumChildren(IovEnumProjectItem**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE CreateChild(REFGUID, LPCWSTR, ULONG, IovProjectItem**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE RemoveChild(IovProjectItem*, ULONG) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE SelectItems(IUnknown*, IUnknown**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE EnumItemsOfType(GUID, IovEnumProjectItem**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE AdviseObserver(IovProjectItemObserver*, ULONG, const GUID*, ULONG*) override {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE UnadviseObserver(ULONG) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetPropertyBag(IovProjectPropertyBag**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Method30(ULONG) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Method39(IUnknown**) override { return E_NOTIMPL; }
    QX_FAKE_UNUSED(9) QX_FAKE_UNUSED(13) QX_FAKE_UNUSED(15) QX_FAKE_UNUSED(16) QX_FAKE_UNUSED(18)
    QX_FAKE_UNUSED(22) QX_FAKE_UNUSED(23) QX_FAKE_UNUSED(24) QX_FAKE_UNUSED(26) QX_FAKE_UNUSED(27)
    QX_FAKE_UNUSED(28) QX_FAKE_UNUSED(29) QX_FAKE_UNUSED(31) QX_FAKE_UNUSED(32) QX_FAKE_UNUSED(33)
    QX_FAKE_UNUSED(34) QX_FAKE_UNUSED(35) QX_FAKE_UNUSED(36) QX_FAKE_UNUSED(37)
    HRESULT STDMETHODCALLTYPE Method38(DWORD_PTR) override { return E_NOTIMPL; }

private:
    CqxComPtr<FakeProject> project_;
    CqxComPtr<FakeProjectItem> parent_;
    GUID id_{};
    GUID type_{};
};

#undef QX_FAKE_UNUSED

// Fails every test that leaves a fake alive.
class HostProjectFakeTest : public testing::Test {
protected:
    // Locals of the test body are gone by now, but members of a derived fixture are not; such a
    // fixture must release its fakes before calling this. The count is static, so a leaked fake
    // also fails later tests in the same process.
    void TearDown() override { EXPECT_EQ(0, HostProjectFakeCensus::alive) << "fakes left alive"; }
};

} // namespace qx::test
