// Reading host items' properties as text and the chassis slave's product code, over the stand-in
// host's typed property bags.

#include "ProviderTestSupport.h"

#include "HostObject.h"
#include "HostProject.h"
#include "HostResults.h"
#include "provider/PropertyHelpers.h"
#include "support/StringText.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>

namespace provider_test {
namespace {

using qx::ecat::configurator::ov::GetPropertyString;
using qx::ecat::configurator::ov::GetPropertyString8;
using qx::ecat::configurator::ov::ReadSlaveProductCode;
using qx::test::Narrow;
using qx::test::Text;

class PropertyHelpersTest : public ::testing::Test {
protected:
    // References are dropped from the inside out, item before project, and only then counted.
    // Locals of the test body are gone by now, so a count above 0 points to a reference that was
    // not released.
    void TearDown() override {
        item_.Reset();
        project_->Close();
        project_.Reset();
        EXPECT_EQ(0, HostLiveObjectCount()) << "kit objects left behind";
    }

    // item_ holds only the latest item; earlier ones remain children of the project. That
    // reference also keeps a bag pointer usable after the returned temporary is gone.
    HostComPtr<HostProjectItem> AddItem(const GUID& type) {
        item_ = project_->Root()->AddChild(type, L"Item");
        return item_;
    }

    HostComPtr<HostProject> project_ = HostProject::Create();
    HostComPtr<HostProjectItem> item_;
};

TEST_F(PropertyHelpersTest, TextReadsReplaceTheOutOnlyOnSuccess) {
    HostPropertyBag* bag = AddItem(kMasterType)->Bag();
    bag->SetText(L"ECAT.Master.Comments", L"Line A", 1);
    bag->SetText(L"ECAT.Empty", L"", 1);
    // An integer property, to show that it is read as its decimal text "3".
    bag->SetUInt32(L"ECAT.Adapter.Index", 3, 1);

    const struct {
        IovProjectPropertyBag* bag;
        const wchar_t* key;
        HRESULT result;
        const wchar_t* text;
    } cases[] = {
        {bag, L"ECAT.Master.Comments", S_OK, L"Line A"},
        {bag, L"ECAT.Empty", S_OK, L""},
        {bag, L"ECAT.Adapter.Index", S_OK, L"3"},
        {bag, L"ECAT.Missing", kHostNotFound, L"default"},
        {bag, nullptr, E_POINTER, L"default"},
        {nullptr, L"ECAT.Master.Comments", S_FALSE, L"default"},
    };
    for (const auto& c : cases) {
        // Prefilled so that an untouched out can be told from one that was set: a missing key
        // leaves "default", whereas a present but empty text replaces it.
        qx::kfe::StringBase<wchar_t> wide(L"default");
        EXPECT_EQ(c.result, GetPropertyString(c.bag, c.key, wide)) << (c.key ? Narrow(c.key) : "null key");
        EXPECT_EQ(std::wstring(c.text), Text(wide));

        qx::kfe::StringBase<char> narrow("default");
        EXPECT_EQ(c.result, GetPropertyString8(c.bag, c.key, narrow));
        EXPECT_EQ(Narrow(c.text), Text(narrow));
    }
}

TEST_F(PropertyHelpersTest, TheEightBitTextIsInTheAnsiCodePage) {
    // The escapes keep the source independent of the file's encoding.
    const wchar_t text[] = L"Gr\u00FC\u00DFe \u00B5s";
    HostPropertyBag* bag = AddItem(kMasterType)->Bag();
    bag->SetText(L"ECAT.Master.Comments", text, 1);

    char expected[32] = {};
    // The expected bytes are computed at run time because the ANSI code page depends on the
    // machine. With -1 as input length the result includes the terminating null, hence length - 1
    // in the comparison and the demand for more than 1.
    const int length = ::WideCharToMultiByte(CP_ACP, 0, text, -1, expected, sizeof expected, nullptr, nullptr);
    ASSERT_GT(length, 1);
    qx::kfe::StringBase<char> narrow;
    EXPECT_EQ(S_OK, GetPropertyString8(bag, L"ECAT.Master.Comments", narrow));
    EXPECT_EQ(std::string(expected, length - 1), Text(narrow));
}

// The item type is tested as well as the value: the same key with 7321 gives E_FAIL on Ethernet
// and E-bus slaves.
TEST_F(PropertyHelpersTest, ProductCodeOfAChassisSlaveInEitherIntegerType) {
    const struct {
        const GUID* type;
        // A function per row, because the rows differ in which typed setter they use and one sets
        // nothing.
        std::function<void(HostPropertyBag&)> write;
        HRESULT result;
        std::uint32_t code;
        const char* why;
    } cases[] = {
        {&kChassisSlaveType, [](HostPropertyBag& b) { b.SetUInt32(L"ECAT.Slave.ProductCode", 7321, 1); }, S_OK, 7321,
         "as the slave writer stores it"},
        {&kChassisSlaveType, [](HostPropertyBag& b) { b.SetUInt32(L"ECAT.Slave.ProductCode", 0xFFFFFFF0, 1); }, S_OK,
         0xFFFFFFF0, "the whole unsigned range"},
        {&kChassisSlaveType, [](HostPropertyBag& b) { b.SetInt32(L"ECAT.Slave.ProductCode", 7321, 1); }, S_OK, 7321,
         "as other tools store it"},
        {&kChassisSlaveType, [](HostPropertyBag& b) { b.SetInt32(L"ECAT.Slave.ProductCode", -2, 1); }, S_OK,
         0xFFFFFFFE, "a signed value keeps its bits"},
        {&kChassisSlaveType, [](HostPropertyBag& b) { b.SetText(L"ECAT.Slave.ProductCode", L"7321", 1); },
         kHostTypeMismatch, 0, "text is no product code"},
        {&kChassisSlaveType, [](HostPropertyBag&) {}, kHostNotFound, 0, "missing"},
        {&kEnetSlaveType, [](HostPropertyBag& b) { b.SetUInt32(L"ECAT.Slave.ProductCode", 7321, 1); }, E_FAIL, 0,
         "not a chassis slave"},
        {&kEbusSlaveType, [](HostPropertyBag& b) { b.SetUInt32(L"ECAT.Slave.ProductCode", 7321, 1); }, E_FAIL, 0,
         "not a chassis slave"},
    };
    for (const auto& c : cases) {
        HostComPtr<HostProjectItem> item = AddItem(*c.type);
        c.write(*item->Bag());
        // Non-zero at the start, so the rows that expect 0 prove that a failed read clears the
        // out.
        std::uint32_t code = 0xDEADBEEF;
        EXPECT_EQ(c.result, ReadSlaveProductCode(static_cast<IovProjectItem*>(item.Get()), &code)) << c.why;
        EXPECT_EQ(c.code, code) << c.why;
    }

    std::uint32_t code = 0xDEADBEEF;
    EXPECT_EQ(E_FAIL, ReadSlaveProductCode(nullptr, &code));
    EXPECT_EQ(0u, code);
    // This chassis has no product code, yet the answer is E_POINTER and not the bag's not-found
    // code, so a null out is refused before that result counts.
    EXPECT_EQ(E_POINTER, ReadSlaveProductCode(static_cast<IovProjectItem*>(AddItem(kChassisSlaveType).Get()), nullptr));
}

} // namespace
} // namespace provider_test
