#pragma once

#include "framework/CQXComObjectRootEx.h"
#include "framework/QXComInterfaceMap.h"

#include <gtest/gtest.h>

#include <unknwn.h>

#include <vector>

// Interfaces, objects and an outer unknown for the component-object tests. Every fake object
// counts itself alive, so a test can check that everything it made is gone.

struct ITestAlpha : public IUnknown {
    virtual int STDMETHODCALLTYPE Alpha() = 0;
};
__CRT_UUID_DECL(ITestAlpha, 0x68B9B3E0, 0x919B, 0x4211, 0xAF, 0x75, 0xB1, 0x52, 0xAA, 0x46, 0xE9, 0xC8)

struct ITestBeta : public IUnknown {
    virtual int STDMETHODCALLTYPE Beta() = 0;
};
__CRT_UUID_DECL(ITestBeta, 0x80BEF3F5, 0x5DC3, 0x426A, 0x86, 0x40, 0xAF, 0xBD, 0x8B, 0xE7, 0xAB, 0xCE)

struct ITestGamma : public IUnknown {
    virtual int STDMETHODCALLTYPE Gamma() = 0;
};
__CRT_UUID_DECL(ITestGamma, 0xAC8DEB36, 0x8B48, 0x426E, 0xB5, 0x9B, 0x52, 0xDD, 0xFE, 0x7F, 0xF2, 0x8F)

// A versioned family: each version extends the one before.
struct ITestFamily : public IUnknown {
    virtual int STDMETHODCALLTYPE Version1() = 0;
};
__CRT_UUID_DECL(ITestFamily, 0x142FEAB2, 0xAF09, 0x4C12, 0x97, 0x7E, 0xFD, 0x84, 0x94, 0xBE, 0xCD, 0x1D)

struct ITestFamily2 : public ITestFamily {
    virtual int STDMETHODCALLTYPE Version2() = 0;
};
__CRT_UUID_DECL(ITestFamily2, 0xCA17881F, 0x968A, 0x4F5B, 0xA8, 0x8E, 0xA6, 0x43, 0x02, 0x24, 0xB4, 0x10)

struct ITestFamily3 : public ITestFamily2 {
    virtual int STDMETHODCALLTYPE Version3() = 0;
};
__CRT_UUID_DECL(ITestFamily3, 0xA3C831B2, 0xE41D, 0x419E, 0x83, 0xE6, 0x7B, 0xF3, 0xCF, 0x0D, 0xBF, 0x13)

namespace framework_test {

// Constructions minus destructions of fake objects, and destructions alone.
struct Census {
    static inline int alive = 0;
    static inline int destroyed = 0;
};

class CountedObject {
protected:
    CountedObject() noexcept { ++Census::alive; }
    ~CountedObject() {
        --Census::alive;
        ++Census::destroyed;
    }
};

// Fails every test that leaves a fake object alive.
class ComObjectTest : public ::testing::Test {
protected:
    void SetUp() override { Census::destroyed = 0; }
    void TearDown() override { EXPECT_EQ(0, Census::alive) << "component objects left alive"; }
};

// Two interfaces on one object, counted by Model.
template <class Model>
class CAlphaBeta : public ITestAlpha,
                   public ITestBeta,
                   public virtual CQXComObjectRootEx<Model>,
                   private CountedObject {
public:
    QX_BEGIN_INTERFACE_MAP(CAlphaBeta, ITestAlpha)
    QX_INTERFACE_ENTRY(ITestBeta)
    QX_END_INTERFACE_MAP()

    int STDMETHODCALLTYPE Alpha() override { return 1; }
    int STDMETHODCALLTYPE Beta() override { return 2; }

protected:
    CAlphaBeta() = default;
    ~CAlphaBeta() = default;
};

// An outer unknown on the stack that counts its references and answers IUnknown itself and
// only the IIDs it is told to, with the given object.
class FakeOuter final : public IUnknown {
public:
    void Answer(REFIID iid, IUnknown* object) { answers_.push_back({iid, object}); }

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
        ++queries;
        *out = nullptr;
        if (IsEqualIID(iid, IID_IUnknown)) {
            *out = static_cast<IUnknown*>(this);
            AddRef();
            return S_OK;
        }
        for (const Answer_& answer : answers_) {
            if (IsEqualIID(answer.iid, iid)) {
                answer.object->AddRef();
                *out = answer.object;
                return S_OK;
            }
        }
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return static_cast<ULONG>(++references); }
    ULONG STDMETHODCALLTYPE Release() override { return static_cast<ULONG>(--references); }

    int references = 0;
    int queries = 0;

private:
    struct Answer_ {
        IID iid;
        IUnknown* object;
    };
    std::vector<Answer_> answers_;
};

template <class I>
I* Query(IUnknown* object) {
    I* found = nullptr;
    EXPECT_EQ(S_OK, object->QueryInterface(__uuidof(I), reinterpret_cast<void**>(&found)));
    return found;
}

inline IUnknown* QueryIdentity(IUnknown* object) {
    IUnknown* identity = nullptr;
    EXPECT_EQ(S_OK, object->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&identity)));
    return identity;
}

} // namespace framework_test
