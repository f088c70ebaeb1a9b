// The copy expert on its own: what an expert bound to no item, or to an item under which no
// copier runs, describes and makes.

#include "BaseItemFixture.h"
#include "HostCopyObjects.h"
#include "discovery/CCopyExpert.h"

#include <gtest/gtest.h>

namespace provider_test {
namespace {

using qx::ecat::configurator::ov::CCopyExpert;

class CopyExpertTest : public BaseItemTest {
protected:
    CqxComPtr<IpcExpert3> Expert(IovProjectItem* item, CQXComObject<CCopyExpert>** made = nullptr) {
        CQXComObject<CCopyExpert>* created = nullptr;
        EXPECT_EQ(S_OK, CQXComObject<CCopyExpert>::CreateInstance(&created));
        CqxComPtr<IpcExpert3> expert(created);
        EXPECT_EQ(S_OK, created->Init(provider_.Get(), item));
        if (made != nullptr) {
            *made = created;
        }
        return expert;
    }
};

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
        DWORD_PTR reserved = 0;
        IpcCopier3* copier = reinterpret_cast<IpcCopier3*>(1);
        EXPECT_EQ(S_OK, expert->CreateCopier(static_cast<IpcCopySource*>(source.Get()), 0, &copier, &reserved));
        EXPECT_EQ(nullptr, copier);
    }
}

TEST_F(CopyExpertTest, NullArgumentsAreRefused) {
    CQXComObject<CCopyExpert>* created = nullptr;
    ASSERT_EQ(S_OK, CQXComObject<CCopyExpert>::CreateInstance(&created));
    CqxComPtr<IpcExpert3> expert(created);
    EXPECT_EQ(E_POINTER, created->Init(nullptr, nullptr));
    HostComPtr<HostRegistrationRecorder> sinks = HostRegistrationRecorder::Create();
    EXPECT_EQ(E_POINTER, expert->RegisterTypes(nullptr, 0, sinks.Get()));
    EXPECT_EQ(E_POINTER, expert->RegisterTypes(sinks.Get(), 0, nullptr));
    EXPECT_TRUE(sinks->Types().empty());
    EXPECT_TRUE(sinks->Experts().empty());
    IpcCopier3* copier = nullptr;
    DWORD_PTR reserved = 0;
    EXPECT_EQ(E_POINTER, expert->CreateCopier(static_cast<IpcTypeSink*>(sinks.Get()), 0, nullptr, &reserved));
    EXPECT_EQ(E_POINTER, expert->CreateCopier(static_cast<IpcTypeSink*>(sinks.Get()), 0, &copier, nullptr));
}

} // namespace
} // namespace provider_test
