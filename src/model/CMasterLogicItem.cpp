/*
 * Holds the settings of an EtherCAT master and carries them between its fields, the property
 * store, the checksum and the rows of a comparison. Construction sets the parent and then runs
 * Initialize, which settles the name among the siblings and registers the property keys.
 * StoreProperties and LoadProperties work on the same six keys, so a new setting has to be added
 * to both and to RegisterPropertyKeys. AddToChecksum and Diff each list the settings by hand as
 * well, and a setting left out there changes without being noticed.
 */
#include "model/CMasterLogicItem.h"

#include "model/LogicResult.h"
#include "model/LogicItemTexts.h"
#include "qx/kfe/NumberConversion.h"

namespace qx::ecat::configurator::logic {

using qx::kfe::StringBase;

namespace {

constexpr wchar_t kAdapterIndexKey[] = L"ECAT.Adapter.Index";
constexpr wchar_t kUserShiftKey[] = L"ECAT.Master.UserShift";
constexpr wchar_t kNameKey[] = L"ECAT.Name";
constexpr wchar_t kCyclicPercentageKey[] = L"ECAT.Master.CyclicPercentage";
constexpr wchar_t kCommentsKey[] = L"ECAT.Master.Comments";
constexpr wchar_t kLRWEnabledKey[] = L"ECAT.Master.LRWEnabled";

constexpr wchar_t kDefaultName[] = L"EtherCAT Master";

StringBase<wchar_t> OnOffText(bool enabled) {
    return StringBase<wchar_t>(enabled ? L"Enabled" : L"Disabled");
}

} // namespace

CMasterLogicItem::CMasterLogicItem(std::uint32_t adapterIndex, CCommonLogicItem* parent,
                                   const StringBase<wchar_t>& name) :
    adapterIndex_(adapterIndex) {
    // Without a parent yet, Rename only stores the name: the naming rules run in Initialize.
    Rename(name);
    // The parent comes before Initialize because the name is made unique among that parent's
    // children there.
    SetParent(parent);
    Initialize();
}

CMasterLogicItem::~CMasterLogicItem() = default;

std::uint32_t CMasterLogicItem::GetSortKey() const {
    return adapterIndex_;
}

// The settings are joined without separators into one text: adapter 0, shift 0, 40 percent, no
// comments and LRW on give "00401". Changing the order or the formatting changes the checksum of
// masters whose settings stayed the same.
std::int32_t CMasterLogicItem::AddToChecksum(ChecksumState& state) {
    StringBase<wchar_t> fields = qx::kfe::UInt32ToString(adapterIndex_);
    // A negative shift is folded in as its unsigned 32-bit value, so -1 becomes "4294967295".
    fields.Append(qx::kfe::UInt32ToString(static_cast<std::uint32_t>(userShift_)));
    fields.Append(qx::kfe::UInt32ToString(cyclicPercentage_));
    fields.Append(comments_);
    fields += lrwEnabled_ ? L"1" : L"0";
    const std::int32_t result = AddTextToChecksum(fields, state);
    if (result != LogicOk) {
        return result;
    }
    return CDeviceLogicItem::AddToChecksum(state);
}

// The name is settled before the base class initializes the item, so the base already finds the
// final name.
std::int32_t CMasterLogicItem::Initialize() {
    SetUniqueNameAndRegisterKeys(kDefaultName);
    return CDeviceLogicItem::Initialize();
}

StringBase<wchar_t> CMasterLogicItem::GetDefaultName() const {
    return StringBase<wchar_t>(kDefaultName);
}

void CMasterLogicItem::StoreProperties() {
    StoreUInt32(kAdapterIndexKey, adapterIndex_);
    StoreInt32(kUserShiftKey, userShift_);
    StoreText(kNameKey, GetName());
    StoreUInt32(kCyclicPercentageKey, cyclicPercentage_);
    StoreText(kCommentsKey, comments_);
    StoreBoolean(kLRWEnabledKey, lrwEnabled_);
}

StringBase<wchar_t> CMasterLogicItem::GetTypeName() const {
    return StringBase<wchar_t>(L"ECATMaster");
}

void CMasterLogicItem::RegisterPropertyKeys() {
    // Registers the keys once per item; a repeated call returns here.
    if (AreKeysRegistered()) {
        return;
    }
    for (const wchar_t* key :
         {kAdapterIndexKey, kUserShiftKey, kNameKey, kCyclicPercentageKey, kCommentsKey, kLRWEnabledKey}) {
        RegisterPropertyKey(key);
    }
    SetKeysRegistered();
}

std::int32_t CMasterLogicItem::LoadProperties() {
    const std::uint32_t adapterIndex = ReadUInt32(kAdapterIndexKey);
    const std::int32_t userShift = ReadInt32(kUserShiftKey);
    const std::uint32_t cyclicPercentage = ReadUInt32(kCyclicPercentageKey);
    StringBase<wchar_t> comments = ReadText(kCommentsKey);
    const bool lrwEnabled = ReadBoolean(kLRWEnabledKey);
    const StringBase<wchar_t> name = ReadText(kNameKey);

    // Assigned only after all six reads have succeeded, since a conversion that throws halfway
    // must not leave old and new settings mixed.
    adapterIndex_ = adapterIndex;
    userShift_ = userShift;
    cyclicPercentage_ = cyclicPercentage;
    comments_ = comments;
    lrwEnabled_ = lrwEnabled;
    Rename(name);
    return LogicOk;
}

StringBase<wchar_t> CMasterLogicItem::GetChecksumText() {
    return qx::kfe::UInt32ToString(GetChecksum(false));
}

// Each row carries this master's value first and the other's second: shifts of 0 and 5 give "0"
// and "5" with the unit microsecond(s). The rows are cleared only after the cast succeeds, which
// keeps them untouched when the base class answers for another kind of device.
bool CMasterLogicItem::Diff(CDeviceLogicItem& other, DiffRows& rows) {
    const auto* const master = dynamic_cast<const CMasterLogicItem*>(&other);
    if (master == nullptr) {
        return CDeviceLogicItem::Diff(other, rows);
    }
    rows.clear();
    if (userShift_ != master->userShift_) {
        AddDiffRow(L"Additional Correction for Synchronized IO", qx::kfe::Int32ToString(userShift_),
                   qx::kfe::Int32ToString(master->userShift_), L"microsecond(s)", rows);
    }
    if (cyclicPercentage_ != master->cyclicPercentage_) {
        AddDiffRow(L"EtherCAT Cyclic Data Bandwidth", qx::kfe::UInt32ToString(cyclicPercentage_),
                   qx::kfe::UInt32ToString(master->cyclicPercentage_), L"%", rows);
    }
    const StringBase<wchar_t> name = GetName();
    const StringBase<wchar_t> otherName = master->GetName();
    if (name != otherName) {
        AddDiffRow(L"Name", name, otherName, StringBase<wchar_t>(), rows);
    }
    if (comments_ != master->comments_) {
        AddDiffRow(L"Comments", comments_, master->comments_, StringBase<wchar_t>(), rows);
    }
    if (lrwEnabled_ != master->lrwEnabled_) {
        AddDiffRow(L"Enable Logical Read Write (LRW)", OnOffText(lrwEnabled_), OnOffText(master->lrwEnabled_),
                   StringBase<wchar_t>(), rows);
    }
    return !rows.empty();
}

StringBase<wchar_t> CMasterLogicItem::GetIdentityLabel() const {
    // The offline index is checked first, because 256 is a marker and must not be shown as an
    // adapter number.
    if (adapterIndex_ == OfflineAdapterIndex) {
        return StringBase<wchar_t>(OfflineAdapterLabel);
    }
    StringBase<wchar_t> label(AdapterIdPrefix);
    label.Append(qx::kfe::UInt32ToString(adapterIndex_));
    return label;
}

StringBase<wchar_t> CMasterLogicItem::GetKeyText() const {
    return qx::kfe::UInt32ToString(adapterIndex_);
}

StringBase<wchar_t> CMasterLogicItem::GetComments() const {
    return comments_;
}

void CMasterLogicItem::SetComments(const StringBase<wchar_t>& comments) {
    comments_ = comments;
}

} // namespace qx::ecat::configurator::logic
