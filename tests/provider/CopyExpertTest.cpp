// The copy expert on its own: what an expert bound to no item, or to an item under which no
// copier runs, describes and makes.

#include "BaseItemFixture.h"
#include "HostCopyObjects.h"
#include "discovery/CCopyExpert.h"

#include <gtest/gtest.h>

namespace provider_test {
namespace {

using qx::ecat::configurator::ov::CCopyExpert;

// Binds experts by hand through CreateInstance and Init, so that a test can choose the item; the
// factory test goes through provider_ of the base fixture instead.
class CopyExpertTest : public BaseItemTest {
protected:
    // The returned pointer keeps the expert alive. The raw pointer stored in made takes no
    // reference here, so it may be used only as long as the returned one lives; it gives access to
    // GetDescription on the class itself.
    CqxComPtr<IpcExpert3> Expert(IovProjectItem* item, CQXComObject<CCopyExpert>** made = nullptr) {
        CQXComObject<CCopyExpert>* created = nullptr;
        EXPECT_EQ(S_OK, CQXComObject<CCopyExpert>::CreateInstance(&created));
        // Taken before Init, so the object has an owner whatever Init answers.
        CqxComPtr<IpcExpert3> expert(created);
        EXPECT_EQ(S_OK, created->Init(provider_.Get(), item));
        if (made != nullptr) {
            *made = created;
        }
        return expert;
    }
};

// Having no copier is not an error: in both cases CreateCopier answers S_OK with a null copier,
// and only the description tells the two apart.
TEST_F(CopyExpertTest, AnExpertOfNoItemOrOfAnotherItemDescribesItselfAndMakesNoCopier) {
    HostComPtr<HostProjectItem> foreign = project_->Root()->AddChild(kTestItemType, L"Foreign");
    const struct {
        IovProjectItem* item;
        const wchar_t* description;
    } cases[] = {
        {nullptr, L"EtherCAT Deployable Item"},
        {static_cast<IovProjectItem*>(foreign.Get()), L"Error"},
    };
    for (const auto& c : cases) {
        CQXComObject<CCopyExpert>* object = nullptr;
        CqxComPtr<IpcExpert3> expert = Expert(c.item, &object);
        EXPECT_EQ(c.description, std::wstring(object->GetDescription().c_str()));
        HostComPtr<HostCopySource> source = HostCopySource::Create(foreign.Get());
        void* reserved = nullptr;
        // A value that is neither null nor a real object, so the null found afterwards must have
        // been written by the call.
        IpcCopier3* copier = reinterpret_cast<IpcCopier3*>(1);
        EXPECT_EQ(S_OK, expert->CreateCopier(static_cast<IpcCopySource*>(source.Get()), 0, &copier, &reserved));
        EXPECT_EQ(nullptr, copier);
    }
}

// The deployment-expert factory hands out one copy expert of the provider, bound to no item.
TEST_F(CopyExpertTest, TheDeploymentExpertFactoryHandsOutOneExpertOfNoItem) {
    // A plain upcast that takes no reference; provider_ keeps the object alive.
    IovDeploymentExpertFactory* const factory = provider_.Get();
    // 7 is neither 0 nor the expected 1, so a count that is left unwritten shows up.
    ULONG count = 7;
    GUID* providers = nullptr;
    IUnknown** experts = nullptr;
    ASSERT_EQ(S_OK, factory->CreateDeploymentExperts(&count, &providers, &experts));
    ASSERT_EQ(1u, count);
    EXPECT_TRUE(::IsEqualGUID(provider_->GetProviderGuid(), providers[0]));
    CqxComPtr<IpcExpert3> expert;
    EXPECT_EQ(S_OK, expert.QueryFrom(experts[0]));
    // The expert pointer holds its own reference from QueryFrom, so the one that came with the
    // array is given back here, before the array itself is freed.
    experts[0]->Release();
    ::CoTaskMemFree(experts);
    ::CoTaskMemFree(providers);
    HostComPtr<HostRegistrationRecorder> sinks = HostRegistrationRecorder::Create();
    // The recorder stands in for both sinks, so types and experts end up in one object. The
    // description it records is the one of an expert bound to no item.
    EXPECT_EQ(S_OK, expert->RegisterTypes(sinks.Get(), 0, sinks.Get()));
    ASSERT_EQ(1u, sinks->Experts().size());
    EXPECT_EQ(L"EtherCAT Deployable Item", sinks->Experts()[0].description);
    // One null out pointer among valid ones is enough for the refusal.
    EXPECT_EQ(E_POINTER, factory->CreateDeploymentExperts(&count, nullptr, &experts));
}

TEST_F(CopyExpertTest, NullArgumentsAreRefused) {
    CQXComObject<CCopyExpert>* created = nullptr;
    ASSERT_EQ(S_OK, CQXComObject<CCopyExpert>::CreateInstance(&created));
    CqxComPtr<IpcExpert3> expert(created);
    // The null provider is what is refused, since a null item alone is accepted in Expert. The
    // calls below therefore run on an expert without a provider, and their argument checks must
    // come before any use of it.
    EXPECT_EQ(E_POINTER, created->Init(nullptr, nullptr));
    HostComPtr<HostRegistrationRecorder> sinks = HostRegistrationRecorder::Create();
    EXPECT_EQ(E_POINTER, expert->RegisterTypes(nullptr, 0, sinks.Get()));
    EXPECT_EQ(E_POINTER, expert->RegisterTypes(sinks.Get(), 0, nullptr));
    // In each refused call one sink was valid; it must not have received part of a registration.
    EXPECT_TRUE(sinks->Types().empty());
    EXPECT_TRUE(sinks->Experts().empty());
    IpcCopier3* copier = nullptr;
    void* reserved = nullptr;
    // The recorder has several interfaces, so the cast names the one that is handed over.
    EXPECT_EQ(E_POINTER, expert->CreateCopier(static_cast<IpcTypeSink*>(sinks.Get()), 0, nullptr, &reserved));
    EXPECT_EQ(E_POINTER, expert->CreateCopier(static_cast<IpcTypeSink*>(sinks.Get()), 0, &copier, nullptr));
}

} // namespace
} // namespace provider_test
