/*
 * Follows the way from a project item to its item object, and from an item up to the nearest
 * target and that target's properties. The item gives its project and identity, the project finds
 * the object by id, and the object is asked for the interface wanted. TargetTypeCache remembers
 * the types whose object answered IovTargetItem. The fakes count these questions and can be told
 * to fail, which shows where a lookup stopped. Because the cache outlives a test, types are
 * generated anew instead of being shared.
 */
#include "HostProjectFakes.h"

#include "discovery/QueryProjectItemInterface.h"
#include "qx/kfe/ov/TargetItem.h"
#include "qx/kfe/ov/TargetTypeCache.h"

#include "support/StringText.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace qx::test {
namespace {

using qx::kfe::StringBase;
using qx::kfe::ov::FindTargetAncestor;
using qx::kfe::ov::GetAliasName;
using qx::kfe::ov::GetTargetProperty;
using qx::kfe::ov::TargetTypeCache;

// The cache lives as long as the process, so every test makes types of its own.
GUID FreshType() {
    GUID type;
    CoCreateGuid(&type);
    return type;
}

// A target item with a master below it and a slave below that, each with its item object in
// the project; only the target's object answers IovTargetItem, and it gives "alias.name".
class TargetItemTest : public HostProjectFakeTest {
protected:
    void SetUp() override {
        project = MakeFake<FakeProject>();
        // The last argument is the parent, so the chain runs from the slave through the master to
        // the target, which has none.
        target = MakeFake<FakeProjectItem>(project.Get(), FreshType(), nullptr);
        master = MakeFake<FakeProjectItem>(project.Get(), FreshType(), target.Get());
        slave = MakeFake<FakeProjectItem>(project.Get(), FreshType(), master.Get());
        // True makes the object answer IovTargetItem; the master's and slave's objects are made
        // with false.
        targetObject = MakeFake<FakeItemObject>(true);
        targetObject->properties = MakeFake<FakeTargetProperties>();
        targetObject->properties->properties[L"alias.name"] = L"Rack 7";
        masterObject = MakeFake<FakeItemObject>(false);
        slaveObject = MakeFake<FakeItemObject>(false);
        // The project finds objects by item id, so an item that is never added has no object to
        // ask.
        project->Add(target->id(), targetObject.Get());
        project->Add(master->id(), masterObject.Get());
        project->Add(slave->id(), slaveObject.Get());
    }
    // The members would otherwise live until the fixture is destroyed, which is after TearDown,
    // and the base class's TearDown would run with these objects still alive.
    void TearDown() override {
        slave.Reset();
        master.Reset();
        target.Reset();
        slaveObject.Reset();
        masterObject.Reset();
        targetObject.Reset();
        project.Reset();
        HostProjectFakeTest::TearDown();
    }

    CqxComPtr<FakeProject> project;
    CqxComPtr<FakeProjectItem> target;
    CqxComPtr<FakeProjectItem> master;
    CqxComPtr<FakeProjectItem> slave;
    CqxComPtr<FakeItemObject> targetObject;
    CqxComPtr<FakeItemObject> masterObject;
    CqxComPtr<FakeItemObject> slaveObject;
};

TEST_F(TargetItemTest, TheItemObjectIsFoundThroughTheItemsProject) {
    IUnknown* out = nullptr;
    EXPECT_EQ(S_OK, QueryProjectItemInterface(nullptr, target.Get(), __uuidof(IovTargetItem),
                                              reinterpret_cast<void**>(&out)));
    // The cast picks the address of that interface, since an object with several interfaces can
    // have a different address for each.
    EXPECT_EQ(static_cast<IovTargetItem*>(targetObject.Get()), out);
    // The query hands out a reference of its own, which has to be given back.
    out->Release();

    // A marker that is never dereferenced; it shows that a failed query sets the pointer to null
    // and does not just leave it.
    out = reinterpret_cast<IUnknown*>(0x1);
    EXPECT_EQ(E_NOINTERFACE, QueryProjectItemInterface(nullptr, master.Get(), __uuidof(IovTargetItem),
                                                       reinterpret_cast<void**>(&out)));
    EXPECT_EQ(nullptr, out);
}

TEST_F(TargetItemTest, TheFirstFailingStepIsAnsweredAndTheOutStaysNull) {
    const auto unknown = MakeFake<FakeProjectItem>(project.Get(), FreshType(), nullptr);
    IUnknown* out = reinterpret_cast<IUnknown*>(0x1);
    // This item was not added to the project, so the lookup by id fails, and its code comes back
    // unchanged.
    EXPECT_EQ(E_INVALIDARG, QueryProjectItemInterface(nullptr, unknown.Get(), __uuidof(IUnknown),
                                                      reinterpret_cast<void**>(&out)));
    EXPECT_EQ(nullptr, out);

    slave->qximResult = E_ACCESSDENIED;
    const int lookups = project->lookups;
    out = reinterpret_cast<IUnknown*>(0x1);
    EXPECT_EQ(E_ACCESSDENIED, QueryProjectItemInterface(nullptr, slave.Get(), __uuidof(IUnknown),
                                                        reinterpret_cast<void**>(&out)));
    EXPECT_EQ(nullptr, out);
    // Without an identity there is nothing to search for, so the project must not have been asked
    // again.
    EXPECT_EQ(lookups, project->lookups);

    // An object that is no project item.
    out = reinterpret_cast<IUnknown*>(0x1);
    EXPECT_EQ(E_NOINTERFACE, QueryProjectItemInterface(nullptr, targetObject.Get(), __uuidof(IUnknown),
                                                       reinterpret_cast<void**>(&out)));
    EXPECT_EQ(nullptr, out);
}

TEST_F(TargetItemTest, ATypeThatAnsweredOnceIsNotAskedAgain) {
    TargetTypeCache& cache = TargetTypeCache::Instance();
    EXPECT_TRUE(cache.Contains(target.Get()));
    EXPECT_TRUE(cache.Contains(target.Get()));
    // Two calls but one query: the second answer came from the remembered type.
    EXPECT_EQ(1, targetObject->targetQueries);

    // Another item of the same type counts as a target without its object being asked.
    QXIM targetIdentity;
    target->GetQXIM(&targetIdentity);
    const auto sameType = MakeFake<FakeProjectItem>(project.Get(), targetIdentity.type, nullptr);
    // This object would deny being a target, so a true answer can only come from the type already
    // in the cache.
    const auto sameTypeObject = MakeFake<FakeItemObject>(false);
    project->Add(sameType->id(), sameTypeObject.Get());
    EXPECT_TRUE(cache.Contains(sameType.Get()));
    EXPECT_EQ(0, sameTypeObject->targetQueries);
}

TEST_F(TargetItemTest, ManyTargetTypesAreEachAskedOnce) {
    // Types in random order: every one is still found by the search once entered, so its
    // objects are never asked again.
    std::vector<CqxComPtr<FakeProjectItem>> items;
    std::vector<CqxComPtr<FakeItemObject>> objects;
    for (int i = 0; i < 12; ++i) {
        items.push_back(MakeFake<FakeProjectItem>(project.Get(), FreshType(), nullptr));
        objects.push_back(MakeFake<FakeItemObject>(true));
        project->Add(items.back()->id(), objects.back().Get());
    }
    TargetTypeCache& cache = TargetTypeCache::Instance();
    // The first round enters the 12 types and the second finds them again, so 24 calls lead to 12
    // queries, one for each object.
    for (int round = 0; round < 2; ++round) {
        for (const auto& item : items) {
            EXPECT_TRUE(cache.Contains(item.Get()));
        }
    }
    for (const auto& object : objects) {
        EXPECT_EQ(1, object->targetQueries);
    }
    items.clear();
    objects.clear();
}

TEST_F(TargetItemTest, ATypeThatDidNotAnswerIsAskedEveryTime) {
    TargetTypeCache& cache = TargetTypeCache::Instance();
    EXPECT_FALSE(cache.Contains(master.Get()));
    EXPECT_FALSE(cache.Contains(master.Get()));
    // Only a positive answer is remembered, so each call for the master costs another query.
    EXPECT_EQ(2, masterObject->targetQueries);

    // With no identity the type is unknown; the answer is false and the object is not reached,
    // which keeps the count at 2.
    master->qximResult = E_FAIL;
    EXPECT_FALSE(cache.Contains(master.Get()));
    EXPECT_EQ(2, masterObject->targetQueries);
}

TEST_F(TargetItemTest, TheNearestTargetAtOrAboveTheItemIsFound) {
    // The search begins with the item itself: the target is two steps above the slave, one above
    // the master and none above itself.
    for (FakeProjectItem* start : {slave.Get(), master.Get(), target.Get()}) {
        IovProjectItem* found = nullptr;
        EXPECT_EQ(0, FindTargetAncestor(start, &found));
        EXPECT_EQ(static_cast<IovProjectItem*>(target.Get()), found);
        // Each round receives its own reference, even when the item found is the one it started
        // from.
        found->Release();
    }

    const auto top = MakeFake<FakeProjectItem>(project.Get(), FreshType(), nullptr);
    const auto below = MakeFake<FakeProjectItem>(project.Get(), FreshType(), top.Get());
    IovProjectItem* found = reinterpret_cast<IovProjectItem*>(0x1);
    // Here 1 means that the top was reached without finding a target. It is not a negative failure
    // code, so a caller has to compare with 0 or look at the pointer.
    EXPECT_EQ(1, FindTargetAncestor(below.Get(), &found));
    EXPECT_EQ(nullptr, found);
}

TEST_F(TargetItemTest, TheAliasNameIsTheTargetsProperty) {
    StringBase<wchar_t> alias(L"unchanged");
    // The search starts two levels below, yet the text comes from the target's properties.
    EXPECT_EQ(S_OK, GetAliasName(slave.Get(), alias));
    EXPECT_EQ(std::wstring(L"Rack 7"), Text(alias));

    alias = L"unchanged";
    // A null item and an item with no target above it give the same code, and neither touches the
    // text.
    EXPECT_EQ(E_FAIL, GetAliasName(nullptr, alias));
    const auto alone = MakeFake<FakeProjectItem>(project.Get(), FreshType(), nullptr);
    EXPECT_EQ(E_FAIL, GetAliasName(alone.Get(), alias));
    EXPECT_EQ(std::wstring(L"unchanged"), Text(alias));
}

TEST_F(TargetItemTest, TheTargetsFailuresAreAnsweredWithTheTextUnchanged) {
    StringBase<wchar_t> text(L"unchanged");
    // The property is read from the given item alone. The master has a target above it and still
    // fails, whereas GetAliasName climbs to that target first.
    EXPECT_EQ(E_FAIL, GetTargetProperty(master.Get(), L"alias.name", text)) << "not a target";

    targetObject->properties->missingResult = DISP_E_UNKNOWNNAME;
    // The properties object's own code is passed on and not turned into E_FAIL.
    EXPECT_EQ(DISP_E_UNKNOWNNAME, GetTargetProperty(target.Get(), L"alias.value", text));

    // The target is still found from the slave; it is the next step, getting its object, that now
    // fails.
    targetObject->targetObjectResult = E_ACCESSDENIED;
    EXPECT_EQ(E_ACCESSDENIED, GetAliasName(slave.Get(), text));

    // Has to succeed again first, or the access error would hide the case of the missing
    // properties object.
    targetObject->targetObjectResult = S_OK;
    targetObject->properties.Reset();
    EXPECT_EQ(E_FAIL, GetAliasName(slave.Get(), text)) << "no properties object";
    // One check covers all the failures above, since the same text was passed to each call.
    EXPECT_EQ(std::wstring(L"unchanged"), Text(text));
}

} // namespace
} // namespace qx::test
