// The provider's three deployment factories: each hands out one expert of its kind, which
// registers the own item types and its operation; a host object without the operation's
// context gets no copier.

#include "ProviderTestSupport.h"

#include "HostCopyObjects.h"
#include "provider/CProviderHelper.h"
#include "support/TaskMemCheckedTest.h"

#include <host/CopyFramework.h>
#include <host/ProjectProvider.h>

#include <gtest/gtest.h>

#include <objbase.h>

namespace provider_test {
namespace {

using qx::ecat::configurator::ov::CProviderHelper;

// The GUIDs come in pairs, one for each operation. The first is handed out by the factory and
// registered again as the provider of the expert; the second is registered as its category.
constexpr GUID kBuild = {0x9C37D281, 0xB4C7, 0x4061, {0x91, 0x40, 0x81, 0x5F, 0xBC, 0xE5, 0x19, 0x76}};
constexpr GUID kBuildSecond = {0x97FCB739, 0xCAEF, 0x4AD6, {0xB0, 0x71, 0xAB, 0x71, 0xD0, 0xC1, 0x67, 0x24}};
constexpr GUID kUpload = {0xEBD5D3A5, 0xBF7C, 0x4BAC, {0xBD, 0xAA, 0x77, 0x1E, 0x55, 0x62, 0x43, 0x2C}};
constexpr GUID kUploadSecond = {0xF895F00A, 0x7219, 0x4B98, {0x99, 0x86, 0xE8, 0x23, 0x32, 0x7E, 0x92, 0x67}};
constexpr GUID kCompare = {0x32778D5D, 0x3F31, 0x4C81, {0xB7, 0x77, 0x21, 0x87, 0xCE, 0x4B, 0x3D, 0x7F}};
constexpr GUID kCompareSecond = {0xD8348FC5, 0x8FC8, 0x4D8F, {0x9F, 0x77, 0x64, 0xA0, 0x9C, 0x11, 0x45, 0xD0}};

using Create = HRESULT (STDMETHODCALLTYPE IovAssemblyDeployment::*)(ULONG*, GUID**, IUnknown***);

// Each test gets its own provider, which has to be gone before the base class checks task memory.
class DeploymentExpertsTest : public qx::test::TaskMemCheckedTest {
protected:
    // Creates the shared helper ahead of the first test, so that memory it keeps for later use is
    // not charged to whichever test happens to touch it first.
    static void SetUpTestSuite() { CProviderHelper::Instance(); }
    // Members are destroyed only after TearDown, so the provider is released by hand first;
    // otherwise memory it still holds would be present when the base class makes its check.
    void TearDown() override {
        provider_.Reset();
        TaskMemCheckedTest::TearDown();
    }

    CqxComPtr<IzrProvider> provider_ = NewProvider();
};

// The three factories differ only in the method called and the two GUIDs, so one loop runs the
// same checks over all of them.
TEST_F(DeploymentExpertsTest, EachFactoryRegistersTheOwnTypesAndItsOperation) {
    const struct {
        const char* name;
        Create create;
        GUID kind;
        GUID second;
    } cases[] = {
        {"build", &IovAssemblyDeployment::CreateBuilderExperts, kBuild, kBuildSecond},
        {"upload", &IovAssemblyDeployment::CreateUploadExperts, kUpload, kUploadSecond},
        {"compare", &IovAssemblyDeployment::CreateDiffExperts, kCompare, kCompareSecond},
    };
    const auto deployment = Part<IovAssemblyDeployment>(provider_.Get());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ULONG count = 0;
        GUID* kinds = nullptr;
        IUnknown** experts = nullptr;
        // The member pointer selects the factory method. The inner parentheses are needed because
        // a call binds tighter than the ->* operator.
        ASSERT_EQ(S_OK, (deployment.Get()->*c.create)(&count, &kinds, &experts));
        ASSERT_EQ(1u, count);
        EXPECT_TRUE(IsEqualGUID(c.kind, kinds[0]));
        CqxComPtr<IpcExpert3> expert;
        EXPECT_EQ(S_OK, expert.QueryFrom(experts[0]));
        // Gives back the array's reference; expert has its own from QueryFrom. Both arrays are the
        // caller's to free.
        experts[0]->Release();
        ::CoTaskMemFree(experts);
        ::CoTaskMemFree(kinds);
        // Checked only after the arrays are freed, so a failed query does not also leave task
        // memory behind.
        ASSERT_TRUE(expert);

        HostComPtr<HostRegistrationRecorder> sinks = HostRegistrationRecorder::Create();
        EXPECT_EQ(S_OK, expert->RegisterTypes(sinks.Get(), 0, sinks.Get()));
        // The types are compared by position, so both their number and their order must match
        // kOwnTypes.
        ASSERT_EQ(std::size(kOwnTypes), sinks->Types().size());
        for (size_t i = 0; i < std::size(kOwnTypes); ++i) {
            EXPECT_TRUE(IsEqualGUID(kOwnTypes[i], sinks->Types()[i])) << i;
        }
        ASSERT_EQ(1u, sinks->Experts().size());
        // The GUID registered here must be the one the factory returned in kinds.
        EXPECT_TRUE(IsEqualGUID(c.kind, sinks->Experts()[0].provider));
        EXPECT_TRUE(IsEqualGUID(c.second, sinks->Experts()[0].category));
        EXPECT_EQ(L"QX-Paxum for EtherCAT", sinks->Experts()[0].description);
        EXPECT_EQ(nullptr, sinks->Experts()[0].icon);
        EXPECT_EQ(L"", sinks->Experts()[0].further);
        EXPECT_EQ(E_POINTER, expert->RegisterTypes(nullptr, 0, sinks.Get()));

        // The sinks are no build or deployed context: no copier, and both outs null.
        IpcCopier3* copier = reinterpret_cast<IpcCopier3*>(0x1);
        // Both outs start as non-null values that are never dereferenced, so the nulls below must
        // have been written on the failure path.
        void* second = reinterpret_cast<void*>(0x1);
        // An object without the needed context gives E_FAIL, while a null object, tried below,
        // gives E_POINTER.
        EXPECT_EQ(E_FAIL, expert->CreateCopier(static_cast<IpcTypeSink*>(sinks.Get()), 0, &copier, &second));
        EXPECT_EQ(nullptr, copier);
        EXPECT_EQ(nullptr, second);
        EXPECT_EQ(E_POINTER, expert->CreateCopier(nullptr, 0, &copier, &second));

        EXPECT_EQ(E_POINTER, (deployment.Get()->*c.create)(nullptr, &kinds, &experts));
    }
}

} // namespace
} // namespace provider_test
