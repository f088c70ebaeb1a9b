#pragma once

#include "model/CCommonLogicItem.h"
#include "model/ItemElement.h"
#include "qx/kfe/StringBase.h"
#include "xmldom/CElement.h"

#include <cstdint>
#include <string>

// Logic items of the tests' own: a class with one field of each property kind, so that the
// common item's rules are exercised through the same overrides the model's classes use.
namespace qx::test::model {

using WString = kfe::StringBase<wchar_t>;
using ecat::configurator::logic::CCommonLogicItem;

class TestLogicItem : public CCommonLogicItem {
public:
    // Placed under parent (when given) as the model's classes place themselves.
    explicit TestLogicItem(CCommonLogicItem* parent = nullptr, const wchar_t* name = L"",
                           const wchar_t* defaultName = L"Device") :
        defaultName_(defaultName) {
        SetParent(parent);
        Rename(name);
        Initialize();
    }

    std::uint32_t count = 0;
    std::int32_t offset = 0;
    bool enabled = false;
    WString comment;
    // Used as the sort key when set; the base key otherwise.
    bool ownSortKey = false;
    std::uint32_t sortKey = 0;
    bool serializable = true;
    // A negative value fails AddToChecksum.
    std::int32_t checksumResult = 0;
    bool writesExtra = false;
    int loadChildrenCalls = 0;
    int loadExtraCalls = 0;
    int registerCalls = 0;

    std::uint32_t GetSortKey() const override { return ownSortKey ? sortKey : CCommonLogicItem::GetSortKey(); }

    std::int32_t AddToChecksum(ecat::configurator::logic::ChecksumState& state) override {
        if (checksumResult < 0) {
            return checksumResult;
        }
        return ecat::configurator::logic::AddTextToChecksum(GetName(), state);
    }

    WString GetDefaultName() const override { return defaultName_; }
    bool CanSerialize() const override { return serializable; }
    WString GetTypeName() const override { return L"ECATTest"; }

    void SerializeExtra(px::xml::CElement& element) override {
        if (!writesExtra) {
            return;
        }
        std::unique_ptr<px::xml::CElement> extra;
        ecat::configurator::logic::CreateItemElement(L"Extra", L"ECATTestExtra", extra);
        if (element.AppendChild(extra.get()) == 0) {
            extra.release();
        }
    }

    void LoadChildren(const px::xml::CElement&) override { ++loadChildrenCalls; }
    void LoadExtra(const px::xml::CElement&) override { ++loadExtraCalls; }

    void StoreProperties() override {
        StoreText(L"ECAT.Name", GetName());
        StoreUInt32(L"ECAT.Test.Count", count);
        StoreInt32(L"ECAT.Test.Offset", offset);
        StoreBoolean(L"ECAT.Test.Enabled", enabled);
        StoreText(L"ECAT.Test.Comment", comment);
    }

    void RegisterPropertyKeys() override {
        ++registerCalls;
        if (AreKeysRegistered()) {
            return;
        }
        for (const wchar_t* key : {L"ECAT.Name", L"ECAT.Test.Count", L"ECAT.Test.Offset", L"ECAT.Test.Enabled",
                                   L"ECAT.Test.Comment"}) {
            RegisterPropertyKey(key);
        }
        SetKeysRegistered();
    }

    std::int32_t LoadProperties() override {
        count = ReadUInt32(L"ECAT.Test.Count");
        offset = ReadInt32(L"ECAT.Test.Offset");
        enabled = ReadBoolean(L"ECAT.Test.Enabled");
        comment = ReadText(L"ECAT.Test.Comment");
        Rename(ReadText(L"ECAT.Name"));
        return 0;
    }

    // The protected parts that the tests look at.
    using CCommonLogicItem::SetStatus;
    using CCommonLogicItem::GetScratchBuffer;
    using CCommonLogicItem::GetScratchCapacity;

private:
    WString defaultName_;
};

// A class of its own, for look-ups that must tell classes apart.
class OtherLogicItem : public CCommonLogicItem {
public:
    explicit OtherLogicItem(CCommonLogicItem* parent = nullptr) {
        SetParent(parent);
        Initialize();
    }
};

// The exact units of a text: StringBase's own equality ignores case.
inline std::wstring Exact(const WString& text) {
    return std::wstring(text.c_str(), text.Length());
}

inline WString W(const std::wstring& text) {
    return WString(text.data(), static_cast<std::uint32_t>(text.size()));
}

} // namespace qx::test::model
