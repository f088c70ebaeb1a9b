// The host entry as the host calls it: the module loaded by name, the entry found by its
// decorated name.

#include "HostComPtr.h"
#include "HostModuleLibrary.h"

#include "E2eSupport.h"

#include <gtest/gtest.h>
#include <host/ProjectProvider.h>
#include <host/ProviderFramework.h>

namespace {

using GetProvider = HRESULT(__stdcall*)(BOOL createNew, IUnknown** out);

class HostEntryTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(static_cast<DWORD>(ERROR_SUCCESS), module_.Load(e2e::kModule));
        getProvider_ = reinterpret_cast<GetProvider>(reinterpret_cast<void*>(module_.Find("_zrGetProvider@8")));
        ASSERT_NE(nullptr, getProvider_);
    }

    HostComPtr<IUnknown> Provider(BOOL createNew) {
        HostComPtr<IUnknown> provider;
        EXPECT_EQ(S_OK, getProvider_(createNew, provider.Receive()));
        EXPECT_TRUE(provider);
        return Identity(provider.Get());
    }

    static HostComPtr<IUnknown> Identity(IUnknown* object) {
        HostComPtr<IUnknown> identity;
        if (object != nullptr) {
            object->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(identity.Receive()));
        }
        return identity;
    }

    HostModuleLibrary module_;
    GetProvider getProvider_ = nullptr;
};

TEST_F(HostEntryTest, TheCurrentProviderIsHandedOutUntilANewOneIsAskedFor) {
    const HostComPtr<IUnknown> first = Provider(FALSE);
    EXPECT_EQ(first.Get(), Provider(FALSE).Get());

    const HostComPtr<IUnknown> made = Provider(TRUE);
    EXPECT_NE(first.Get(), made.Get());
    // The new provider is not current, and none is: the next plain request makes another.
    const HostComPtr<IUnknown> next = Provider(FALSE);
    EXPECT_NE(first.Get(), next.Get());
    EXPECT_NE(made.Get(), next.Get());
    EXPECT_EQ(next.Get(), Provider(FALSE).Get());
}

TEST_F(HostEntryTest, ANullOutIsRefusedForEitherFlag) {
    EXPECT_EQ(E_POINTER, getProvider_(FALSE, nullptr));
    EXPECT_EQ(E_POINTER, getProvider_(TRUE, nullptr));
    // The module lock was let go: the entry still answers.
    EXPECT_TRUE(Provider(FALSE));
}

TEST_F(HostEntryTest, TheProviderAnswersTheHostsProjectInterfacesButNotTheDeploymentExpertFactory) {
    const HostComPtr<IUnknown> provider = Provider(FALSE);
    const IID answered[] = {
        __uuidof(IzrProvider),           __uuidof(IovProjectProvider2),   __uuidof(IovProjectProvider),
        __uuidof(IovDependencyProvider), __uuidof(IovScannedIOProvider),  __uuidof(IovItemTypeAttributes),
        __uuidof(IovChildValidator),     __uuidof(IovAssemblyDeployment), __uuidof(IovDiscoveryExpertFactory),
        __uuidof(IovIOScanRequirements),
    };
    for (const IID& iid : answered) {
        HostComPtr<IUnknown> part;
        EXPECT_EQ(S_OK, provider->QueryInterface(iid, reinterpret_cast<void**>(part.Receive())));
        EXPECT_EQ(provider.Get(), Identity(part.Get()).Get());
    }
    HostComPtr<IUnknown> factory;
    EXPECT_EQ(E_NOINTERFACE,
              provider->QueryInterface(__uuidof(IovDeploymentExpertFactory), reinterpret_cast<void**>(factory.Receive())));
    EXPECT_FALSE(factory);
}

} // namespace
