// The stand-in host's I/O-variable service, reached as the module reaches it: through the
// project site's QueryService.

#include "HostIOVariableService.h"
#include "HostProject.h"
#include "HostResults.h"
#include "ProjectFile.h"
#include "support/HostItemTypes.h"
#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

namespace {

using paxum::test::TemporaryFolder;
using projectkit::kFolderType;

// Binary mode keeps line endings untranslated, so two equal results mean two files equal byte for
// byte. A file that cannot be opened reads as an empty string.
std::string ReadBytes(const std::wstring& path) {
    std::ifstream file(path.c_str(), std::ios::binary);
    std::ostringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

// Uses EXPECT_EQ because gtest's fatal ASSERT macros need a function returning void. After a
// failed query the test goes on with whatever pointer was received.
HostComPtr<IOVariableInfoService> ServiceOf(HostProject& project) {
    HostComPtr<IOVariableInfoService> service;
    EXPECT_EQ(S_OK, static_cast<IovServiceProvider&>(project).QueryService(
                        __uuidof(IOVariableInfoService), __uuidof(IOVariableInfoService),
                        reinterpret_cast<void**>(service.Receive())));
    return service;
}

// Goes through IovProjectItem each time so that one item gives one IUnknown pointer. The tests
// compare that pointer with the ones the service hands out.
IUnknown* Unknown(HostProjectItem* item) {
    return static_cast<IovProjectItem*>(item);
}

struct Description {
    HRESULT result;
    std::wstring name;
    ULONG typeCode;
    ULONG direction;
    ULONG ioIndex;
};

// Calls DescribeIOVariable and gathers its result and outputs in one value. The numbers start at
// zero, so a refused call that writes nothing leaves zeros, and callers check result before they
// trust the rest.
Description Describe(IOVariableInfoService& service, IUnknown* item) {
    BSTR name = nullptr;
    Description described{};
    described.result = service.DescribeIOVariable(item, &name, &described.typeCode, &described.direction,
                                                  &described.ioIndex);
    // Copies the name by its BSTR length before the string is freed, and marks a missing name as
    // "(null)" so that it differs from an empty one. SysFreeString accepts null, so the next line
    // needs no check.
    described.name = name != nullptr ? std::wstring(name, SysStringLen(name)) : L"(null)";
    SysFreeString(name);
    return described;
}

class HostIOVariableServiceTest : public ::testing::Test {
protected:
    // Runs after the test body's own pointers are gone. The service and item references go first,
    // then both projects are closed and released; the live-object count comes last because
    // anything still held would show up in it.
    void TearDown() override {
        service_.Reset();
        slave_.Reset();
        project_->Close();
        other_->Close();
        project_.Reset();
        other_.Reset();
        EXPECT_EQ(0, HostLiveObjectCount());
    }

    // Makes a variable under slave_, with one text serving as both name arguments. The caller owns
    // the returned reference; a test that drops it still finds the item among the slave's
    // children.
    HostComPtr<IUnknown> Create(const wchar_t* name, ULONG typeCode, ULONG direction, ULONG ioIndex) {
        HostComPtr<IUnknown> item;
        EXPECT_EQ(S_OK, service_->CreateIOVariable(name, name, Unknown(slave_.Get()), typeCode, direction, ioIndex,
                                                   item.Receive()));
        return item;
    }

    // Members are initialised in the order they are declared, and slave_ and service_ are both
    // made from project_, so project_ has to stay above them.
    HostComPtr<HostProject> project_ = HostProject::Create();
    HostComPtr<HostProject> other_ = HostProject::Create();
    HostComPtr<HostProjectItem> slave_ = project_->Root()->AddChild(kFolderType, L"Slave");
    HostComPtr<IOVariableInfoService> service_ = ServiceOf(*project_.Get());
};

TEST_F(HostIOVariableServiceTest, CreatedItemsAreHostItemsUnderTheParentThatDescribeWhatTheyWereGiven) {
    const HostComPtr<IUnknown> status = Create(L"Inputs-Status", 7, 0, 3);
    const HostComPtr<IUnknown> control = Create(L"Outputs-Control", 0, 1, 0);

    ASSERT_EQ(2u, slave_->Children().size());
    // A borrowed pointer: the parent's child list and status hold the item, and made is not used
    // once the item is removed.
    HostProjectItem* const made = slave_->Children()[0].Get();
    EXPECT_EQ(Unknown(made), status.Get());
    EXPECT_TRUE(IsEqualGUID(kHostIOVariableType, made->Type()));
    EXPECT_EQ(L"Inputs-Status", made->Name());
    EXPECT_EQ(nullptr, made->ItemObject()) << "the host's own item";
    const HostProperty* typeCode = made->Bag()->Find(kIOVariableTypeCodeKey);
    ASSERT_NE(nullptr, typeCode);
    EXPECT_TRUE(typeCode->persist);

    const Description first = Describe(*service_.Get(), status.Get());
    EXPECT_EQ(S_OK, first.result);
    EXPECT_EQ(L"Inputs-Status", first.name);
    EXPECT_EQ(7u, first.typeCode);
    EXPECT_EQ(0u, first.direction);
    EXPECT_EQ(3u, first.ioIndex);
    const Description second = Describe(*service_.Get(), control.Get());
    EXPECT_EQ(L"Outputs-Control", second.name);
    EXPECT_EQ(1u, second.direction);

    // An update replaces all four values at once, here 7, 0, 3 becoming 10, 1, 9 with a new name.
    // The name is checked twice, through the service and as the display name in the item's
    // property bag.
    EXPECT_EQ(S_OK, service_->UpdateIOVariable(status.Get(), L"Inputs-State", 10, 1, 9));
    const Description updated = Describe(*service_.Get(), status.Get());
    EXPECT_EQ(L"Inputs-State", updated.name);
    EXPECT_EQ(10u, updated.typeCode);
    EXPECT_EQ(1u, updated.direction);
    EXPECT_EQ(9u, updated.ioIndex);
    EXPECT_EQ(L"Inputs-State", made->Bag()->Find(kIOVariableDisplayNameKey)->text);

    // status still holds a reference after the removal, so the second call passes a live object
    // and is refused for having left the project, not for a dangling pointer.
    EXPECT_EQ(S_OK, service_->RemoveIOVariable(status.Get()));
    ASSERT_EQ(1u, slave_->Children().size());
    EXPECT_EQ(Unknown(slave_->Children()[0].Get()), control.Get());
    EXPECT_EQ(E_INVALIDARG, service_->RemoveIOVariable(status.Get())) << "no longer in the project";
}

TEST_F(HostIOVariableServiceTest, RefusesBadArgumentsAndChangesNothing) {
    const HostComPtr<IUnknown> variable = Create(L"Inputs-Status", 7, 0, 3);
    IUnknown* const parent = Unknown(slave_.Get());
    // The pointer AddChild returns is not kept, so foreign is borrowed and relies on other_
    // holding the item until TearDown closes that project.
    IUnknown* const foreign = Unknown(other_->Root()->AddChild(kFolderType, L"Elsewhere").Get());
    IUnknown* out = reinterpret_cast<IUnknown*>(1);
    const struct {
        const char* what;
        const wchar_t* name;
        IUnknown* parent;
        ULONG typeCode;
        ULONG direction;
        HRESULT expected;
    } creates[] = {
        {"null name", nullptr, parent, 0, 0, E_POINTER},
        {"null parent", L"V", nullptr, 0, 0, E_POINTER},
        {"empty name", L"", parent, 0, 0, E_INVALIDARG},
        {"type code beyond 10", L"V", parent, 11, 0, E_INVALIDARG},
        {"direction 2", L"V", parent, 0, 2, E_INVALIDARG},
        {"parent of another project", L"V", foreign, 0, 0, E_INVALIDARG},
        {"parent that is no item", L"V", service_.Get(), 0, 0, E_INVALIDARG},
    };
    for (const auto& row : creates) {
        // The output is set to a non-null marker before each call, so finding nullptr afterwards
        // proves that the refused call cleared it. The marker is never dereferenced or released.
        out = reinterpret_cast<IUnknown*>(1);
        EXPECT_EQ(row.expected, service_->CreateIOVariable(row.name, row.name, row.parent, row.typeCode,
                                                           row.direction, 0, &out))
            << row.what;
        EXPECT_EQ(nullptr, out) << row.what;
    }
    EXPECT_EQ(E_POINTER, service_->CreateIOVariable(L"V", L"V", parent, 0, 0, 0, nullptr));

    // parent is a live item of the right project but a folder, so these refusals come from its
    // type alone.
    EXPECT_EQ(E_INVALIDARG, service_->UpdateIOVariable(parent, L"V", 0, 0, 0)) << "no I/O variable";
    EXPECT_EQ(E_INVALIDARG, service_->UpdateIOVariable(variable.Get(), L"V", 11, 0, 0));
    EXPECT_EQ(E_INVALIDARG, service_->UpdateIOVariable(variable.Get(), L"", 0, 0, 0));
    EXPECT_EQ(E_POINTER, service_->UpdateIOVariable(variable.Get(), nullptr, 0, 0, 0));
    EXPECT_EQ(E_INVALIDARG, Describe(*service_.Get(), parent).result);
    EXPECT_EQ(E_INVALIDARG, service_->RemoveIOVariable(parent));
    EXPECT_EQ(E_POINTER, service_->RemoveIOVariable(nullptr));

    // After all the refusals the slave still has its single variable, with the name and type code
    // it was created with.
    ASSERT_EQ(1u, slave_->Children().size());
    const Description kept = Describe(*service_.Get(), variable.Get());
    EXPECT_EQ(L"Inputs-Status", kept.name);
    EXPECT_EQ(7u, kept.typeCode);

    // With the project closed, even valid arguments get kHostItemDetached. slave_ and variable
    // keep their items alive for these calls. TearDown closes the project again, so Close has to
    // allow a second call.
    project_->Close();
    EXPECT_EQ(kHostItemDetached, service_->CreateIOVariable(L"V", L"V", parent, 0, 0, 0, &out));
    EXPECT_EQ(kHostItemDetached, service_->RemoveIOVariable(variable.Get()));
}

// With a count of 1, "First" is created and "Second" gets the declared code. The refused create
// also clears its output and leaves the slave with one child.
TEST_F(HostIOVariableServiceTest, ADeclaredFaultRefusesCreatesAfterTheGivenNumber) {
    project_->IOVariableService()->FailCreatesAfter(1, E_ACCESSDENIED);
    Create(L"First", 0, 0, 0);
    IUnknown* out = reinterpret_cast<IUnknown*>(1);
    EXPECT_EQ(E_ACCESSDENIED, service_->CreateIOVariable(L"Second", L"Second", Unknown(slave_.Get()), 0, 0, 1, &out));
    EXPECT_EQ(nullptr, out);
    EXPECT_EQ(1u, slave_->Children().size());
}

TEST_F(HostIOVariableServiceTest, ItemsAreSavedWithTheProjectAndReadBackAsTheyWere) {
    TemporaryFolder folder;
    Create(L"Inputs-Status", 7, 0, 3);
    // Quotes, an ampersand and angle brackets have special meaning in XML, so this name survives
    // only if saving escapes them and loading restores them.
    Create(L"Outputs \"A\" & <B>", 1, 1, 4);
    std::wstring error;
    const std::wstring firstPath = folder.Path() + L"\\first.xml";
    ASSERT_EQ(S_OK, SaveProjectFile(*project_.Get(), firstPath, error)) << error;

    HostComPtr<HostProject> reopened = HostProject::Create();
    ASSERT_EQ(S_OK, LoadProjectFile(*reopened.Get(), firstPath, error)) << error;
    const std::wstring secondPath = folder.Path() + L"\\second.xml";
    ASSERT_EQ(S_OK, SaveProjectFile(*reopened.Get(), secondPath, error)) << error;
    // The second file was written from the loaded project, so equal bytes show that loading kept
    // everything that saving writes.
    EXPECT_EQ(ReadBytes(firstPath), ReadBytes(secondPath));

    // The reopened project has its own objects, so the slave is looked up by its saved id. Index 1
    // below also relies on the children keeping the order in which they were created.
    HostProjectItem* const slave = reopened->FindItemById(slave_->Id());
    ASSERT_NE(nullptr, slave);
    ASSERT_EQ(2u, slave->Children().size());
    const HostComPtr<IOVariableInfoService> service = ServiceOf(*reopened.Get());
    const Description read = Describe(*service.Get(), Unknown(slave->Children()[1].Get()));
    EXPECT_EQ(S_OK, read.result);
    EXPECT_EQ(L"Outputs \"A\" & <B>", read.name);
    EXPECT_EQ(1u, read.typeCode);
    EXPECT_EQ(1u, read.direction);
    EXPECT_EQ(4u, read.ioIndex);
    // TearDown closes just the fixture's two projects, so this local one is closed here, before
    // the live-object count is checked.
    reopened->Close();
}

} // namespace
