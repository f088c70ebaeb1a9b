/*
 * Checks how an interface map answers QueryInterface and how an object counts its references. The
 * classes under test combine rows for their own interfaces, chain rows that lead to a base's map,
 * and rows that call a function. The tests create an object through CQXComObject, ask it for
 * interfaces, and compare pointers, results and counts. CreateInstance hands out an object without
 * a reference and CreateInstanceAddRef one with a reference, so the releases that end the object
 * differ between tests.
 */
#include "framework/CQXComObject.h"
#include "framework/QXComInterfaceMap.h"
#include "ComFakes.h"

namespace framework_test {
namespace {

using Root = CQXComObjectRootEx<CQXComMultiThreadModelNoCS>;

// A framework base answering a versioned family from one sub-object.
class CFamilyBase : public ITestFamily3, public virtual Root {
public:
    // All rows lead to the single ITestFamily3 sub-object, so asking for another version gives the
    // same address.
    QX_BEGIN_INTERFACE_MAP(CFamilyBase, ITestFamily)
    QX_INTERFACE_ENTRY(ITestFamily2)
    QX_INTERFACE_ENTRY(ITestFamily3)
    QX_END_INTERFACE_MAP()

    int STDMETHODCALLTYPE Version1() override { return 1; }
    int STDMETHODCALLTYPE Version2() override { return 2; }
    int STDMETHODCALLTYPE Version3() override { return 3; }

protected:
    // Protected and not virtual: the object must end through Release, not by a delete on a base
    // pointer.
    ~CFamilyBase() = default;
};

// Root is a virtual base here and in CFamilyBase, so a class with both bases has one Root and one
// count.
class CGammaBase : public ITestGamma, public virtual Root {
public:
    QX_BEGIN_INTERFACE_MAP(CGammaBase, ITestGamma)
    QX_END_INTERFACE_MAP()

    int STDMETHODCALLTYPE Gamma() override { return 7; }

protected:
    ~CGammaBase() = default;
};

// Own interface first, then one chain row per base; the first base does not have ITestGamma.
class CChained : public ITestAlpha, public CFamilyBase, public CGammaBase, private CountedObject {
public:
    // Rows are tried in order. ITestGamma misses in the chain to CFamilyBase and is found in the
    // one to CGammaBase.
    QX_BEGIN_INTERFACE_MAP(CChained, ITestAlpha)
    QX_INTERFACE_ENTRY_CHAIN(CFamilyBase)
    QX_INTERFACE_ENTRY_CHAIN(CGammaBase)
    QX_END_INTERFACE_MAP()

    int STDMETHODCALLTYPE Alpha() override { return 0; }

protected:
    CChained() = default;
    ~CChained() = default;
};

TEST_F(ComObjectTest, QueryForIUnknownThroughEveryInterfaceGivesTheIdentity) {
    CQXComObject<CChained>* object = nullptr;
    ASSERT_EQ(S_OK, CQXComObject<CChained>::CreateInstance(&object));
    IUnknown* const identity = QueryIdentity(static_cast<ITestAlpha*>(object));
    // A direct cast to IUnknown would be ambiguous, as several bases contain it; the map's first
    // interface, ITestAlpha, supplies the identity.
    EXPECT_EQ(static_cast<IUnknown*>(static_cast<ITestAlpha*>(object)), identity);

    // identity holds one reference and these queries add four. The loop gives them back, so the
    // last Release returns 0 and destroys the object.
    IUnknown* const interfaces[] = {Query<ITestAlpha>(identity), Query<ITestFamily>(identity),
                                    Query<ITestFamily3>(identity), Query<ITestGamma>(identity)};
    for (IUnknown* face : interfaces) {
        IUnknown* const again = QueryIdentity(face);
        EXPECT_EQ(identity, again);
        again->Release();
        face->Release();
    }
    EXPECT_EQ(0u, identity->Release());
    EXPECT_EQ(1, Census::destroyed);
}

TEST_F(ComObjectTest, EveryVersionOfAFamilyIsTheSameSubObject) {
    CQXComObject<CChained>* object = nullptr;
    ASSERT_EQ(S_OK, CQXComObject<CChained>::CreateInstanceAddRef(&object));
    ITestFamily* const first = Query<ITestFamily>(static_cast<ITestAlpha*>(object));
    ITestFamily2* const second = Query<ITestFamily2>(first);
    ITestFamily3* const third = Query<ITestFamily3>(second);
    EXPECT_EQ(static_cast<ITestFamily*>(static_cast<CFamilyBase*>(object)), first);
    // Compared as void pointers, because a typed comparison would convert one side and could hide
    // a different address.
    EXPECT_EQ(static_cast<void*>(first), static_cast<void*>(second));
    EXPECT_EQ(static_cast<void*>(first), static_cast<void*>(third));
    EXPECT_EQ(3, third->Version3());
    third->Release();
    second->Release();
    first->Release();
    object->Release();
}

TEST_F(ComObjectTest, AChainThatMissesDoesNotEndTheWalk) {
    CQXComObject<CChained>* object = nullptr;
    ASSERT_EQ(S_OK, CQXComObject<CChained>::CreateInstanceAddRef(&object));
    ITestGamma* gamma = nullptr;
    ASSERT_EQ(S_OK, object->QueryInterface(__uuidof(ITestGamma), reinterpret_cast<void**>(&gamma)));
    EXPECT_EQ(static_cast<ITestGamma*>(object), gamma);
    EXPECT_EQ(7, gamma->Gamma());
    gamma->Release();

    // A junk start value shows that a failed query writes null rather than leaving the pointer
    // alone.
    ITestBeta* beta = reinterpret_cast<ITestBeta*>(0x1234);
    EXPECT_EQ(E_NOINTERFACE, object->QueryInterface(__uuidof(ITestBeta), reinterpret_cast<void**>(&beta)));
    EXPECT_EQ(nullptr, beta);
    EXPECT_EQ(E_POINTER, object->QueryInterface(__uuidof(ITestGamma), nullptr));
    EXPECT_EQ(0u, object->Release());
}

TEST_F(ComObjectTest, AllSubObjectsShareOneCount) {
    CQXComObject<CChained>* object = nullptr;
    ASSERT_EQ(S_OK, CQXComObject<CChained>::CreateInstance(&object));
    ITestGamma* const gamma = Query<ITestGamma>(static_cast<ITestAlpha*>(object));
    ITestFamily* const family = Query<ITestFamily>(gamma);
    // CreateInstance left the count at 0 and the two queries made it 2, so this AddRef gives 3.
    // The releases go through three different interfaces and still count down one number: 2, 1, 0.
    EXPECT_EQ(3u, family->AddRef());
    EXPECT_EQ(2u, gamma->Release());
    EXPECT_EQ(1u, family->Release());
    EXPECT_EQ(0, Census::destroyed);
    EXPECT_EQ(0u, static_cast<ITestAlpha*>(object)->Release());
    EXPECT_EQ(1, Census::destroyed);
}

// Query-function rows: the data is the answer the row gives.
int g_rowCalls = 0;

// Casting data back to HRESULT keeps failure codes such as E_ACCESSDENIED intact. The function
// never writes the out pointer, so an interface can come only from another row.
HRESULT AnswerFromData(void*, REFIID, void**, DWORD_PTR data) noexcept {
    ++g_rowCalls;
    return static_cast<HRESULT>(data);
}

class CRuntimeRows : public ITestAlpha, public ITestBeta, public CGammaBase, private CountedObject {
public:
    // ITestBeta has two rows: the first answers S_FALSE, which continues the walk, and the second
    // gives the pointer.
    QX_BEGIN_INTERFACE_MAP(CRuntimeRows, ITestAlpha)
    QX_INTERFACE_ENTRY_FUNC(ITestBeta, static_cast<DWORD_PTR>(S_FALSE), &AnswerFromData)
    QX_INTERFACE_ENTRY(ITestBeta)
    QX_INTERFACE_ENTRY_FUNC(ITestGamma, static_cast<DWORD_PTR>(E_ACCESSDENIED), &AnswerFromData)
    QX_INTERFACE_ENTRY_CHAIN(CGammaBase)
    QX_END_INTERFACE_MAP()

    int STDMETHODCALLTYPE Alpha() override { return 0; }
    int STDMETHODCALLTYPE Beta() override { return 0; }

protected:
    CRuntimeRows() = default;
    ~CRuntimeRows() = default;
};

TEST_F(ComObjectTest, QueryFunctionRowsContinueOnSFalseAndEndOnFailure) {
    CQXComObject<CRuntimeRows>* object = nullptr;
    ASSERT_EQ(S_OK, CQXComObject<CRuntimeRows>::CreateInstanceAddRef(&object));
    // The counter is global and would otherwise carry over calls from earlier queries.
    g_rowCalls = 0;

    ITestBeta* beta = nullptr;
    EXPECT_EQ(S_OK, object->QueryInterface(__uuidof(ITestBeta), reinterpret_cast<void**>(&beta)));
    EXPECT_EQ(static_cast<ITestBeta*>(object), beta);
    EXPECT_EQ(1, g_rowCalls);
    beta->Release();

    // The chain row after the failing row would answer; the walk never reaches it.
    ITestGamma* gamma = nullptr;
    EXPECT_EQ(E_ACCESSDENIED, object->QueryInterface(__uuidof(ITestGamma), reinterpret_cast<void**>(&gamma)));
    EXPECT_EQ(nullptr, gamma);
    EXPECT_EQ(2, g_rowCalls);

    // Rows that name another IID are not called.
    ITestFamily* family = nullptr;
    EXPECT_EQ(E_NOINTERFACE,
              object->QueryInterface(__uuidof(ITestFamily), reinterpret_cast<void**>(&family)));
    EXPECT_EQ(2, g_rowCalls);
    EXPECT_EQ(0u, object->Release());
}

} // namespace
} // namespace framework_test
