#include "ProviderFakes.h"

#include "framework/CqxComPtr.h"
#include "framework/CzrProvider.h"
#include "support/RefusalLoop.h"
#include "support/TaskMemCheckedTest.h"

#include <gtest/gtest.h>

#include <objbase.h>

#include <new>
#include <string>
#include <utility>
#include <vector>

namespace framework_test {
namespace {

constexpr GUID kTypeA = {0xA0000001, 0x0001, 0x0002, {1, 2, 3, 4, 5, 6, 7, 8}};
constexpr GUID kTypeB = {0xB0000002, 0x0001, 0x0002, {1, 2, 3, 4, 5, 6, 7, 8}};
constexpr GUID kTypeC = {0xC0000003, 0x0001, 0x0002, {1, 2, 3, 4, 5, 6, 7, 8}};
GUID* const kUntouched = reinterpret_cast<GUID*>(0x5A5A5A5A);

ItemTypeDescription Description(const wchar_t* name, const GUID& type, ULONG furtherCount) {
    ItemTypeDescription description;
    description.typeName = ::SysAllocString(name);
    description.type = type;
    if (furtherCount > 0) {
        description.furtherTypes = static_cast<GUID*>(::CoTaskMemAlloc(furtherCount * sizeof(GUID)));
        for (ULONG i = 0; i < furtherCount; ++i) {
            description.furtherTypes[i] = kTypeC;
            description.furtherTypes[i].Data2 = static_cast<USHORT>(i);
        }
        description.furtherTypeCount = furtherCount;
    }
    return description;
}

class CzrProviderListsTest : public qx::test::TaskMemCheckedTest {
protected:
    void SetUp() override { holder_ = MakeProvider(&provider_); }
    void TearDown() override {
        holder_.Reset();
        EXPECT_EQ(0, Census::alive);
        TaskMemCheckedTest::TearDown();
    }

    TestProvider* provider_ = nullptr;
    CqxComPtr<IzrProvider> holder_;
};

// --- Type id lists ---------------------------------------------------------------------------------

TEST_F(CzrProviderListsTest, TypeIdListsAreHandedOutInOrderOrNotAtAll) {
    using Enumerate = HRESULT (STDMETHODCALLTYPE IzrProvider::*)(GUID**, ULONG*);
    struct Case {
        const char* method;
        Enumerate enumerate;
        std::vector<GUID> TestProvider::*list;
    };
    const Case cases[] = {
        {"EnumItemTypeIds", &IzrProvider::EnumItemTypeIds, &TestProvider::itemTypes},
        {"EnumBindableTypeIds", &IzrProvider::EnumBindableTypeIds, &TestProvider::bindableTypes},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.method);
        IzrProvider* const provider = holder_.Get();
        GUID* types = kUntouched;
        ULONG count = 99;
        EXPECT_EQ(S_FALSE, (provider->*c.enumerate)(&types, &count));
        EXPECT_EQ(0u, count);
        EXPECT_EQ(kUntouched, types);

        provider_->*c.list = {kTypeA, kTypeB, kTypeC};
        ASSERT_EQ(S_OK, (provider->*c.enumerate)(&types, &count));
        ASSERT_EQ(3u, count);
        EXPECT_TRUE(IsEqualGUID(kTypeA, types[0]));
        EXPECT_TRUE(IsEqualGUID(kTypeB, types[1]));
        EXPECT_TRUE(IsEqualGUID(kTypeC, types[2]));
        ::CoTaskMemFree(types);

        spy_->Refuse(1);
        types = kUntouched;
        EXPECT_EQ(E_OUTOFMEMORY, (provider->*c.enumerate)(&types, &count));
        spy_->Refuse(0);
        EXPECT_EQ(nullptr, types);
        EXPECT_EQ(0u, count);

        EXPECT_EQ(E_POINTER, (provider->*c.enumerate)(nullptr, &count));
        EXPECT_EQ(E_POINTER, (provider->*c.enumerate)(&types, nullptr));
    }
}

// --- Item type descriptions ------------------------------------------------------------------------

TEST_F(CzrProviderListsTest, DescriptionsAreDeepCopiesForTheHost) {
    provider_->descriptions.push_back(Description(L"Master", kTypeA, 0));
    provider_->descriptions.push_back(Description(L"Slave", kTypeB, 2));
    ItemTypeDescription* descriptions = nullptr;
    ULONG count = 0;
    ASSERT_EQ(S_OK, holder_->EnumItemTypeDescriptions(&descriptions, &count));
    ASSERT_EQ(2u, count);
    EXPECT_EQ(std::wstring(L"Master"), descriptions[0].typeName);
    EXPECT_NE(provider_->descriptions[0].typeName, descriptions[0].typeName);
    EXPECT_TRUE(IsEqualGUID(kTypeA, descriptions[0].type));
    EXPECT_EQ(nullptr, descriptions[0].furtherTypes);
    EXPECT_EQ(0u, descriptions[0].furtherTypeCount);
    EXPECT_EQ(std::wstring(L"Slave"), descriptions[1].typeName);
    ASSERT_EQ(2u, descriptions[1].furtherTypeCount);
    EXPECT_NE(provider_->descriptions[1].furtherTypes, descriptions[1].furtherTypes);
    EXPECT_EQ(1, descriptions[1].furtherTypes[1].Data2);
    for (ULONG i = 0; i < count; ++i) {
        descriptions[i].Clear();
    }
    ::CoTaskMemFree(descriptions);
    provider_->descriptions.clear();
}

TEST_F(CzrProviderListsTest, EmptyDescriptionListIsSFalseWithNothingHandedOut) {
    ItemTypeDescription* descriptions = reinterpret_cast<ItemTypeDescription*>(kUntouched);
    ULONG count = 99;
    EXPECT_EQ(S_FALSE, holder_->EnumItemTypeDescriptions(&descriptions, &count));
    EXPECT_EQ(nullptr, descriptions);
    EXPECT_EQ(0u, count);
    EXPECT_EQ(E_POINTER, holder_->EnumItemTypeDescriptions(nullptr, &count));
}

// Every allocation of the call refused in turn, the provider's own copy of its list included:
// each failure answers E_OUTOFMEMORY, hands out nothing and leaves nothing behind.
TEST_F(CzrProviderListsTest, DescriptionsThatCannotBeCopiedLeaveNothingBehind) {
    provider_->descriptions.push_back(Description(L"Master", kTypeA, 1));
    provider_->descriptions.push_back(Description(L"Slave", kTypeB, 2));
    qx::test::TaskAllocatorRefusals refusals(*spy_);
    qx::test::RefusalLoop loop(refusals);
    while (loop.NextRound()) {
        ItemTypeDescription* descriptions = reinterpret_cast<ItemTypeDescription*>(kUntouched);
        ULONG count = 99;
        const HRESULT result =
            loop.Answer(E_OUTOFMEMORY, [&] { return holder_->EnumItemTypeDescriptions(&descriptions, &count); });
        if (result == S_OK) {
            for (ULONG i = 0; i < count; ++i) {
                descriptions[i].Clear();
            }
            ::CoTaskMemFree(descriptions);
            continue;
        }
        EXPECT_EQ(nullptr, descriptions) << loop;
        EXPECT_EQ(0u, count) << loop;
    }
    // The provider's copy (2 names, 2 type arrays) and the host's (array, 2 names, 2 arrays).
    EXPECT_GE(loop.RefusedRounds(), 9u);
    provider_->descriptions.clear();
}

// --- Questionable item types -----------------------------------------------------------------------

TEST_F(CzrProviderListsTest, QuestionableTypesAnswerByTheListsAndTheOperation) {
    struct Case {
        const char* name;
        int types;
        int texts;
        HRESULT answer;
        bool throws;
        HRESULT expected;
        ULONG count;
    };
    const Case cases[] = {
        {"two of each", 2, 2, S_OK, false, S_OK, 2},
        {"one text more than types", 2, 3, S_OK, false, E_FAIL, 0},
        {"one type more than texts", 1, 0, S_OK, false, E_FAIL, 0},
        {"not handled with lists", 2, 2, S_FALSE, false, S_FALSE, 2},
        {"failure with lists", 1, 1, E_UNEXPECTED, false, S_FALSE, 1},
        {"empty", 0, 0, S_OK, false, S_FALSE, 0},
        {"throws after filling", 1, 1, S_OK, true, E_FAIL, 0},
    };
    CqxComPtr<IzrQuestionableProvider> questionable;
    ASSERT_EQ(S_OK, questionable.QueryFrom(holder_.Get()));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        provider_->questionable = [&c](std::vector<GUID>& types, std::vector<CqxBSTR>& texts) -> HRESULT {
            for (int i = 0; i < c.types; ++i) {
                types.push_back(i == 0 ? kTypeA : kTypeB);
            }
            for (int i = 0; i < c.texts; ++i) {
                texts.emplace_back(qx::kfe::StringBase<wchar_t>(i == 0 ? L"Yes" : L"No"));
            }
            if (c.throws) {
                throw std::bad_alloc();
            }
            return c.answer;
        };
        GUID* types = kUntouched;
        BSTR* texts = reinterpret_cast<BSTR*>(kUntouched);
        ULONG count = 99;
        EXPECT_EQ(c.expected, questionable->QueryQuestionableItemTypes(&types, &texts, &count));
        EXPECT_EQ(c.count, count);
        if (c.expected != S_OK) {
            EXPECT_EQ(nullptr, types);
            EXPECT_EQ(nullptr, texts);
            continue;
        }
        EXPECT_TRUE(IsEqualGUID(kTypeA, types[0]));
        EXPECT_TRUE(IsEqualGUID(kTypeB, types[1]));
        EXPECT_EQ(std::wstring(L"Yes"), texts[0]);
        EXPECT_EQ(std::wstring(L"No"), texts[1]);
        for (ULONG i = 0; i < count; ++i) {
            ::SysFreeString(texts[i]);
        }
        ::CoTaskMemFree(types);
        ::CoTaskMemFree(texts);
    }
    provider_->questionable = nullptr;
}

// The operation's texts are made beforehand, so that the refused requests are the call's own.
TEST_F(CzrProviderListsTest, QuestionableTypesWithoutMemoryFreeTheTexts) {
    std::vector<CqxBSTR> prepared;
    for (int i = 0; i < 8; ++i) {
        prepared.emplace_back(qx::kfe::StringBase<wchar_t>(L"Yes"));
    }
    provider_->questionable = [&prepared](std::vector<GUID>& types, std::vector<CqxBSTR>& texts) {
        types.push_back(kTypeA);
        texts.push_back(std::move(prepared.back()));
        prepared.pop_back();
        return S_OK;
    };
    CqxComPtr<IzrQuestionableProvider> questionable;
    ASSERT_EQ(S_OK, questionable.QueryFrom(holder_.Get()));
    qx::test::TaskAllocatorRefusals refusals(*spy_);
    qx::test::RefusalLoop loop(refusals, qx::test::Leaks::Unchecked);
    while (loop.NextRound()) {
        const size_t before = spy_->LiveBlocks();
        GUID* types = kUntouched;
        BSTR* texts = reinterpret_cast<BSTR*>(kUntouched);
        ULONG count = 99;
        const HRESULT result = loop.Answer(
            E_OUTOFMEMORY, [&] { return questionable->QueryQuestionableItemTypes(&types, &texts, &count); });
        if (result == S_OK) {
            EXPECT_EQ(std::wstring(L"Yes"), texts[0]);
            ::SysFreeString(texts[0]);
            ::CoTaskMemFree(types);
            ::CoTaskMemFree(texts);
            continue;
        }
        EXPECT_EQ(nullptr, types) << loop;
        EXPECT_EQ(nullptr, texts) << loop;
        EXPECT_EQ(0u, count) << loop;
        // The text the operation handed over is gone with the failure.
        EXPECT_EQ(before - 1, spy_->LiveBlocks()) << loop;
    }
    EXPECT_EQ(2u, loop.RefusedRounds());
    provider_->questionable = nullptr;
}

} // namespace
} // namespace framework_test
