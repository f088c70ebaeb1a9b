#pragma once

#include "HostComPtr.h"

#include <windows.h>
#include <unknwn.h>

#include <atomic>
#include <utility>

// The stand-in host's component objects: T derives from the interfaces it implements and
// answers HostQueryInterface(iid) with the matching sub-object (no reference added), or null.
// HostObject<T> adds the one count and the IUnknown methods, which override those of every
// interface base at once.
//
// An object that a query does not find in T may still answer through T::QueryFallback, which
// the host's project items use to reach the item object aggregated into them.

// Objects of the kit alive in this process; a test that ends with a non-zero count leaked one.
LONG HostLiveObjectCount() noexcept;

namespace hostkit_detail {
extern std::atomic<LONG> liveObjects;
}  // namespace hostkit_detail

template <class T>
class HostObject final : public T {
public:
    // The new object with the caller's one reference. Throws what T's constructor throws.
    template <class... Args>
    static HostComPtr<T> Create(Args&&... args) {
        HostComPtr<T> created;
        created.Attach(new HostObject(std::forward<Args>(args)...));
        return created;
    }

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) noexcept override {
        if (out == nullptr) {
            return E_POINTER;
        }
        *out = nullptr;
        if (IUnknown* found = this->HostQueryInterface(iid)) {
            found->AddRef();
            *out = found;
            return S_OK;
        }
        return this->QueryFallback(iid, out);
    }

    ULONG STDMETHODCALLTYPE AddRef() noexcept override { return static_cast<ULONG>(++count_); }

    ULONG STDMETHODCALLTYPE Release() noexcept override {
        const LONG count = --count_;
        if (count == 0) {
            delete this;
        }
        return static_cast<ULONG>(count);
    }

private:
    template <class... Args>
    explicit HostObject(Args&&... args) : T(std::forward<Args>(args)...) {
        ++hostkit_detail::liveObjects;
    }
    ~HostObject() override {
        // A reference taken and dropped while T is destroyed must not delete a second time.
        count_ = 1;
        --hostkit_detail::liveObjects;
    }

    std::atomic<LONG> count_{1};
};

// In a kit class with several interface bases: one IUnknown for all of them, which HostObject
// implements, so that the class's own pointer can be counted and queried.
#define HOST_OBJECT_UNKNOWN()                                                                                \
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) noexcept override = 0;                  \
    ULONG STDMETHODCALLTYPE AddRef() noexcept override = 0;                                                  \
    ULONG STDMETHODCALLTYPE Release() noexcept override = 0;

// The base of every kit class: no fallback, a virtual destructor for HostObject.
class HostObjectBase {
public:
    virtual ~HostObjectBase() = default;

protected:
    HRESULT QueryFallback(REFIID, void**) noexcept { return E_NOINTERFACE; }
};
