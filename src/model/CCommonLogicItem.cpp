/*
 * Implements the common behaviour of the items in a configuration tree: naming, ownership,
 * ordering and a map of properties kept as text. An item knows its parent, and the parent owns it
 * through children_ once Initialize has listed it there; collections_ is a second owning list that
 * the name and index searches do not cover. Names are checked against the parent's other children,
 * so the uniqueness rules apply only below a parent. Initialize has to follow construction,
 * because it reports a failure the constructor kept and puts the item in the tree.
 */
#include "model/CCommonLogicItem.h"

#include "model/LiveLogicItems.h"
#include "model/LogicItemTexts.h"
#include "model/LogicResult.h"
#include "model/PropertyText.h"
#include "qx/kfe/NumberConversion.h"
#include "qx/kfe/Utf8.h"

#include <algorithm>
#include <new>

namespace qx::ecat::configurator::logic {

using qx::kfe::StringBase;

namespace {

constexpr std::uint32_t kScratchUnits = 512;
// Counted in UTF-8 bytes, not characters: 100 letters of two bytes each just fit, 101 make 202 and
// do not.
constexpr std::uint32_t kMaxNameBytes = 200;
// The largest key there is, so an item its parent does not list sorts behind the listed ones.
constexpr std::uint32_t kNotListed = 0xFFFFFFFF;

} // namespace

CCommonLogicItem::CCommonLogicItem() {
    LiveLogicItems::Add(this);
    // The failure is kept in status_ for Initialize to return. If the exception left the
    // constructor, the destructor would not run and LiveLogicItems would keep a pointer to an item
    // that no longer exists.
    try {
        scratch_.Reset(qx::kfe::TaskMemAlloc(kScratchUnits * sizeof(wchar_t)));
        scratchCapacity_ = kScratchUnits;
    } catch (const std::bad_alloc&) {
        status_ = LogicOutOfMemory;
    }
}

// The body runs before the members are destroyed, so this item leaves LiveLogicItems before the
// children it still owns are deleted.
CCommonLogicItem::~CCommonLogicItem() {
    LiveLogicItems::Remove(this);
}

std::uint32_t CCommonLogicItem::GetSortKey() const {
    if (parent_ == nullptr) {
        return 0;
    }
    const std::int32_t index = parent_->IndexOfChild(this);
    return index < 0 ? kNotListed : static_cast<std::uint32_t>(index);
}

std::int32_t CCommonLogicItem::AddToChecksum(ChecksumState&) {
    return LogicOk;
}

// Built from the root down by recursion: item C under B under A gives A\B\C.
StringBase<wchar_t> CCommonLogicItem::GetPath() const {
    if (parent_ == nullptr) {
        return name_;
    }
    StringBase<wchar_t> path = parent_->GetPath();
    path += L"\\";
    path.Append(name_);
    return path;
}

std::int32_t CCommonLogicItem::Initialize() {
    if (status_ != LogicOk) {
        return status_;
    }
    // The index test keeps a second call from listing the item twice, which would give it two
    // owners.
    if (parent_ != nullptr && parent_->IndexOfChild(this) < 0) {
        // Room first: an element that took ownership and then failed to be stored would delete
        // this item in the middle of its construction.
        parent_->children_.reserve(parent_->children_.size() + 1);
        // From here the parent owns the item, so it must come from new and be deleted through the
        // parent's list.
        parent_->children_.emplace_back(this);
    }
    RegisterPropertyKeys();
    return status_;
}

StringBase<wchar_t> CCommonLogicItem::GetDefaultName() const {
    return StringBase<wchar_t>();
}

bool CCommonLogicItem::CanSerialize() const {
    return true;
}

void CCommonLogicItem::PrepareSerialize() {}

void CCommonLogicItem::SerializeExtra(qx::px::xml::CElement&) {}

void CCommonLogicItem::LoadChildren(const qx::px::xml::CElement&) {}

void CCommonLogicItem::LoadExtra(const qx::px::xml::CElement&) {}

void CCommonLogicItem::StoreProperties() {}

StringBase<wchar_t> CCommonLogicItem::GetTypeName() const {
    return StringBase<wchar_t>();
}

void CCommonLogicItem::RegisterPropertyKeys() {}

std::int32_t CCommonLogicItem::LoadProperties() {
    return LogicOk;
}

// Names

StringBase<wchar_t> CCommonLogicItem::GetName() const {
    return name_;
}

// The order of the tests matters to SetNameUnique: NameTaken comes last, so it means that the name
// passed all the other rules and that there is a parent.
std::int32_t CCommonLogicItem::ValidateName(const StringBase<wchar_t>& name) const {
    if (name.IsEmpty()) {
        return NameEmpty;
    }
    const wchar_t* const begin = name.c_str();
    // Summed in full: a sum capped just above 200 stops before a last character that crosses it.
    if (qx::kfe::Utf8Length(begin, begin + name.Length()) > kMaxNameBytes) {
        return NameTooLong;
    }
    if (name.FindFirstOf(StringBase<wchar_t>(InvalidItemNameCharacters)) != StringBase<wchar_t>::npos) {
        return NameHasInvalidCharacter;
    }
    if (parent_ != nullptr) {
        for (const auto& sibling : parent_->children_) {
            // The item itself is skipped, so its present name stays valid for it.
            if (sibling != nullptr && sibling.get() != this && sibling->name_ == name) {
                return NameTaken;
            }
        }
    }
    return NameValid;
}

std::int32_t CCommonLogicItem::SetName(const StringBase<wchar_t>& name) {
    const std::int32_t result = ValidateName(name);
    if (result != NameValid) {
        return result;
    }
    name_ = name;
    return NameValid;
}

// A taken name gets the first free number from 2 up: with siblings Axis, Axis2 and Axis4, asking
// for Axis gives Axis3.
std::int32_t CCommonLogicItem::SetNameUnique(const StringBase<wchar_t>& name) {
    const std::int32_t result = ValidateName(name);
    if (result == NameEmpty || result == NameHasInvalidCharacter) {
        return result;
    }
    if (result != NameTaken) {
        name_ = name;
        return NameValid;
    }
    // Numbers that a sibling is known to hold are passed over without a scan of the siblings
    // each; every other candidate is tested by the full rules, so the name is the one that testing
    // 2, 3, ... in turn would give.
    const std::vector<bool> taken = NumbersTakenBySiblings(name);
    for (std::uint32_t number = 2;; ++number) {
        if (number < taken.size() && taken[number]) {
            continue;
        }
        StringBase<wchar_t> candidate = name;
        candidate.Append(qx::kfe::UInt32ToString(number, 10));
        // Any answer but NameTaken ends the search, NameTooLong included, so it also stops once
        // the digits push the name past 200 bytes.
        if (ValidateName(candidate) != NameTaken) {
            name_ = candidate;
            return NameValid;
        }
    }
}

// Needs a parent; SetNameUnique calls it only after NameTaken, which proves there is one.
std::vector<bool> CCommonLogicItem::NumbersTakenBySiblings(const StringBase<wchar_t>& base) const {
    const LogicItemList& siblings = parent_->children_;
    // n siblings hold at most n numbers, so one of 2 to n + 2 is free: larger ones are not needed.
    std::vector<bool> taken(siblings.size() + 3, false);
    const std::uint32_t prefix = base.Length();
    const wchar_t* const baseUnits = base.c_str();
    const std::uint32_t baseBytes = qx::kfe::Utf8Length(baseUnits, baseUnits + prefix);
    for (const auto& sibling : siblings) {
        if (sibling == nullptr || sibling.get() == this) {
            continue;
        }
        const StringBase<wchar_t>& text = sibling->name_;
        const wchar_t* const units = text.c_str();
        const std::uint32_t length = text.Length();
        // Only a tail in the form the candidates are written in (decimal, no leading zero).
        if (length <= prefix || units[prefix] == L'0') {
            continue;
        }
        std::size_t number = 0;
        std::uint32_t position = prefix;
        for (; position < length && units[position] >= L'0' && units[position] <= L'9'; ++position) {
            number = number * 10 + static_cast<std::size_t>(units[position] - L'0');
            // Stopping here keeps number from overflowing on a long run of digits. It also leaves
            // position short of length, so the test below drops this sibling.
            if (number >= taken.size()) {
                break;
            }
        }
        // A candidate past 200 bytes ends the search whoever holds it, so it is never passed over.
        if (position != length || number < 2 || baseBytes + (length - prefix) > kMaxNameBytes) {
            continue;
        }
        // The same units are the same name; any other spelling is decided by the name comparison.
        bool same = std::equal(baseUnits, baseUnits + prefix, units);
        if (!same) {
            StringBase<wchar_t> candidate = base;
            candidate.Append(text, prefix, length - prefix);
            same = text == candidate;
        }
        if (same) {
            taken[number] = true;
        }
    }
    return taken;
}

// Below a parent the number is always added: a default name of Axis gives Axis2 even when no child
// is called Axis.
StringBase<wchar_t> CCommonLogicItem::GetNextDefaultName() const {
    const StringBase<wchar_t> base = GetDefaultName();
    if (parent_ == nullptr) {
        return base;
    }
    for (std::uint32_t number = 2;; ++number) {
        StringBase<wchar_t> candidate = base;
        candidate.Append(qx::kfe::UInt32ToString(number, 10));
        if (parent_->FindChildByName(candidate) == nullptr) {
            return candidate;
        }
    }
}

// The item asking for the name has priority: a sibling that holds it is moved to a numbered name
// first. That number is added to this item's default name, not to the sibling's.
void CCommonLogicItem::Rename(const StringBase<wchar_t>& name) {
    if (parent_ != nullptr) {
        CCommonLogicItem* const holder = parent_->FindChildByName(name);
        if (holder != nullptr && holder != this) {
            const StringBase<wchar_t> candidate = GetNextDefaultName();
            if (holder->ValidateName(candidate) == NameValid) {
                holder->name_ = candidate;
            }
        }
    }
    name_ = name;
}

// Children and collections

CCommonLogicItem* CCommonLogicItem::GetChildAt(std::uint32_t index) const noexcept {
    return index < children_.size() ? children_[index].get() : nullptr;
}

std::int32_t CCommonLogicItem::IndexOfChild(const CCommonLogicItem* item) const noexcept {
    // The child list is treated as one that may hold null entries; without this test a null item
    // would match such an entry.
    if (item == nullptr) {
        return -1;
    }
    for (std::size_t index = 0; index < children_.size(); ++index) {
        if (children_[index].get() == item) {
            return static_cast<std::int32_t>(index);
        }
    }
    return -1;
}

CCommonLogicItem* CCommonLogicItem::FindChildByName(const StringBase<wchar_t>& name) const {
    for (const auto& child : children_) {
        if (child != nullptr && child->name_ == name) {
            return child.get();
        }
    }
    return nullptr;
}

// A listed item has to go through its parent, whose list would otherwise delete it a second time.
// An item that has a parent but was never listed, as before Initialize, is deleted directly.
void DeleteFromModel(CCommonLogicItem* item) noexcept {
    if (CCommonLogicItem* const parent = item->GetParent(); parent != nullptr && parent->IndexOfChild(item) >= 0) {
        parent->RemoveChild(item);
    } else {
        delete item;
    }
}

// Deletes the item as well as unlisting it, so the caller's pointer is dead afterwards; an item
// that is not a child is left alone.
void CCommonLogicItem::RemoveChild(CCommonLogicItem* item) noexcept {
    const std::int32_t index = IndexOfChild(item);
    if (index >= 0) {
        // Out of the list before it is deleted, so its destructor never sees itself listed.
        std::unique_ptr<CCommonLogicItem> removed = std::move(children_[static_cast<std::size_t>(index)]);
        children_.erase(children_.begin() + index);
    }
}

void CCommonLogicItem::DeleteAllChildren() noexcept {
    // With the list emptied by the swap first, a child's destructor that looks at its parent finds
    // no children rather than a list half destroyed.
    LogicItemList removed;
    removed.swap(children_);
}

// Takes ownership, so an item added here must not be in children_ too; null is ignored.
void CCommonLogicItem::AddCollection(std::unique_ptr<CCommonLogicItem> collection) {
    if (collection != nullptr) {
        collections_.push_back(std::move(collection));
    }
}

void CCommonLogicItem::DeleteAllCollections() noexcept {
    LogicItemList removed;
    removed.swap(collections_);
}

void CCommonLogicItem::SortChildrenBySortKey() {
    std::sort(children_.begin(), children_.end(),
              [](const std::unique_ptr<CCommonLogicItem>& a, const std::unique_ptr<CCommonLogicItem>& b) {
                  return CompareBySortKey(a.get(), b.get());
              });
}

// A strict less-than, as std::sort needs: items with equal keys come before each other in neither
// direction. Both pointers must be non-null.
bool CompareBySortKey(const CCommonLogicItem* a, const CCommonLogicItem* b) {
    return a->GetSortKey() < b->GetSortKey();
}

// The property map

StringBase<wchar_t>& CCommonLogicItem::Property(const StringBase<wchar_t>& key) {
    return properties_[key];
}

void CCommonLogicItem::RegisterPropertyKey(const StringBase<wchar_t>& key) {
    // try_emplace leaves an existing value alone, so registering a key again does not wipe what
    // was stored under it.
    properties_.try_emplace(key);
}

void CCommonLogicItem::StoreText(const StringBase<wchar_t>& key, const StringBase<wchar_t>& value) {
    Property(key) = value;
}

void CCommonLogicItem::StoreUInt32(const StringBase<wchar_t>& key, std::uint32_t value) {
    Property(key) = UInt32PropertyText(value);
}

void CCommonLogicItem::StoreInt32(const StringBase<wchar_t>& key, std::int32_t value) {
    Property(key) = Int32PropertyText(value);
}

void CCommonLogicItem::StoreBoolean(const StringBase<wchar_t>& key, bool value) {
    Property(key) = BooleanPropertyText(value);
}

StringBase<wchar_t> CCommonLogicItem::ReadText(const StringBase<wchar_t>& key) {
    return Property(key);
}

// An unknown key reaches the conversion as empty text, just like one that was registered but never
// stored.
std::uint32_t CCommonLogicItem::ReadUInt32(const StringBase<wchar_t>& key) {
    return PropertyTextToUInt32(Property(key));
}

std::int32_t CCommonLogicItem::ReadInt32(const StringBase<wchar_t>& key) {
    return PropertyTextToInt32(Property(key));
}

bool CCommonLogicItem::ReadBoolean(const StringBase<wchar_t>& key) {
    return PropertyTextToBoolean(Property(key));
}

} // namespace qx::ecat::configurator::logic
