// Host services reached through the provider's host site.

#include "ProviderTestSupport.h"

#include "HostObject.h"
#include "HostProject.h"
#include "HostServicesObject.h"
#include "framework/CzrProvider.h"
#include "provider/HostService.h"

#include <host/HostServices.h>

#include <gtest/gtest.h>

namespace provider_test {
namespace {

using qx::ecat::configurator::ov::GetHostService;

// The host's I/O-variable service, which is also the id of its interface.
const GUID kIOVariableInfoService = GuidOf(L"{AADF0F4F-0EB5-4D4E-B60D-6D2798A5DF48}");
// A service that the stand-in host does not offer.
const GUID kUnofferedService = GuidOf(L"{3E5B7C19-4A2D-4F60-8B1E-92C4D7A6F015}");

// One provider is taken through three stages: without a site, connected to a project, and
// released. The later checks depend on the connection made in between, so the order of the blocks
// matters.
TEST(HostServiceTest, ServicesComeFromTheSiteTheProviderWasGiven) {
    CqxComPtr<IzrProvider> provider = NewProvider();
    auto* framework = dynamic_cast<CzrProvider*>(provider.Get());
    ASSERT_NE(nullptr, framework);
    HostComPtr<HostProject> project = HostProject::Create();

    // The value 1 stands for a stale pointer. Finding null afterwards shows that the failing call
    // itself cleared the out parameter.
    void* out = reinterpret_cast<void*>(1);
    EXPECT_EQ(E_POINTER, GetHostService(framework, &out, __uuidof(IovHostServices))) << "no site yet";
    EXPECT_EQ(nullptr, out);

    // Connecting gives the provider its site, so the request that answered E_POINTER above now
    // succeeds.
    ASSERT_EQ(S_OK, project->ConnectProvider(provider.Get()));
    CqxComPtr<IovHostServices> services;
    EXPECT_EQ(S_OK, GetHostService(framework, reinterpret_cast<void**>(services.Receive()), __uuidof(IovHostServices)));
    EXPECT_EQ(static_cast<IovHostServices*>(project->Services()), services.Get());

    CqxComPtr<IUnknown> ioVariables;
    EXPECT_EQ(S_OK, GetHostService(framework, reinterpret_cast<void**>(ioVariables.Receive()), kIOVariableInfoService));
    EXPECT_NE(nullptr, ioVariables.Get());
    // The reference is given up here because the count at the end must reach 0.
    ioVariables.Reset();

    out = reinterpret_cast<void*>(1);
    EXPECT_EQ(E_NOINTERFACE, GetHostService(framework, &out, kUnofferedService)) << "the host's answer";
    EXPECT_EQ(nullptr, out);
    out = reinterpret_cast<void*>(1);
    EXPECT_EQ(E_POINTER, GetHostService(nullptr, &out, __uuidof(IovHostServices)));
    EXPECT_EQ(nullptr, out);
    EXPECT_EQ(E_POINTER, GetHostService(framework, nullptr, __uuidof(IovHostServices)));

    // Held services go first, then the project is closed and released, then the provider. A
    // reference still held at this point would show up in the live object count.
    services.Reset();
    project->Close();
    project.Reset();
    provider.Reset();
    EXPECT_EQ(0, HostLiveObjectCount()) << "kit objects left behind";
}

} // namespace
} // namespace provider_test
