#pragma once

#include "model/Checksum.h"
#include "qx/kfe/Noncopyable.h"
#include "qx/kfe/StringBase.h"
#include "qx/kfe/TaskMem.h"
#include "xmldom/CDoc.h"

#include <guiddef.h>

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

namespace qx::px::xml {
class CElement;
}

namespace qx::ecat::configurator::logic {

// Text values under "ECAT." keys; keys compare without regard to case, so "ECAT.Name" in any
// mixture of cases is one key.
using PropertyMap = std::map<qx::kfe::StringBase<wchar_t>, qx::kfe::StringBase<wchar_t>>;

class CCommonLogicItem;
using LogicItemList = std::vector<std::unique_ptr<CCommonLogicItem>>;

// The base of every object of the configuration model: a status, a name under the naming rules
// of the configuration, a parent, owned children and collections, and the property map in which
// the provider persists the item.
//
// Ownership: an item owns its children and collections. Deleting an item does not take it out of
// its parent's children, so a placed item is deleted only through its parent (RemoveChild,
// DeleteAllChildren) or by deleting the parent.
//
// Every item is in the process-wide set of live logic items (LiveLogicItems) from construction to
// destruction.
//
// Not thread-safe: every call comes from the host's calling thread.
class CCommonLogicItem : private qx::kfe::Noncopyable {
public:
    // Status 0, or 0x80054401 when the scratch buffer cannot be allocated (the item is otherwise
    // complete). Throws std::bad_alloc when the item cannot be entered into the live set.
    CCommonLogicItem();
    // Leaves the live set; the members then delete the children, the scratch buffer and the
    // collections.
    virtual ~CCommonLogicItem();

    // The virtual operations, in slot order, with the base behaviour.

    // The state folded from AddToChecksum and, when recursive, from the decimal checksum text of
    // every child, after the children were sorted by sort key (this reorders them); 0 when a fold
    // fails. Collections are not visited.
    virtual std::uint32_t GetChecksum(bool recursive);
    // Index in the parent's children: 0 without parent, 0xFFFFFFFF when the parent does not list
    // this item.
    virtual std::uint32_t GetSortKey() const;
    // Folds the item's own fields into state: 0, or the first failing fold's code. Base: nothing.
    virtual std::int32_t AddToChecksum(ChecksumState& state);
    // The parent's path, a backslash and the name; the name alone without parent.
    virtual qx::kfe::StringBase<wchar_t> GetPath() const;
    // A nonzero status is returned at once; else the item is appended to its parent's children
    // when it is not among them, RegisterPropertyKeys runs, and the status is returned.
    virtual std::int32_t Initialize();
    // Base: empty.
    virtual qx::kfe::StringBase<wchar_t> GetDefaultName() const;
    // Base: true.
    virtual bool CanSerialize() const;
    // Runs before the item element is built. Base: nothing.
    virtual void PrepareSerialize();
    // Appends the complete element of every child, then of every child of every collection.
    virtual void SerializeChildren(qx::px::xml::CElement& element);
    // Appends the class's extra Item elements; written with or without children. Base: nothing.
    virtual void SerializeExtra(qx::px::xml::CElement& element);
    // Reads what the class keeps in the Item children of its element. Base: nothing.
    virtual void LoadChildren(const qx::px::xml::CElement& element);
    virtual void LoadExtra(const qx::px::xml::CElement& element);
    // Writes every field into the property map as text. Base: nothing.
    virtual void StoreProperties();
    // The Type of the item's XML form. Base: empty.
    virtual qx::kfe::StringBase<wchar_t> GetTypeName() const;
    // Inserts each of the class's keys with an empty value, once. Base: nothing.
    virtual void RegisterPropertyKeys();
    // Reads the fields back from the property map: 0. Conversion failures throw
    // qx::kfe::exception::UnableToConvert to the caller. Base: 0.
    virtual std::int32_t LoadProperties();

    std::int32_t GetStatus() const noexcept { return status_; }

    // Names. Sibling comparisons use the name, without regard to case.

    qx::kfe::StringBase<wchar_t> GetName() const;
    // 0 valid; -1 empty; -4 longer than 200 bytes as UTF-8 (each unit encoded on its own); -3
    // holds a character of InvalidItemNameCharacters; -2 another child of the parent has the name.
    // Tested in that order; without a parent the sibling test is skipped.
    std::int32_t ValidateName(const qx::kfe::StringBase<wchar_t>& name) const;
    // ValidateName's nonzero answer leaves the name unchanged; else the name is set: 0.
    std::int32_t SetName(const qx::kfe::StringBase<wchar_t>& name);
    // -1 and -3 as ValidateName, name unchanged. A name a sibling holds becomes the first of name
    // followed by 2, 3, ... that no sibling holds; a name longer than 200 bytes is set as it is.
    // Otherwise 0.
    std::int32_t SetNameUnique(const qx::kfe::StringBase<wchar_t>& name);
    // The default name followed by the first number from 2 that no child of the parent (this item
    // included) has as its name; the default name alone without parent.
    qx::kfe::StringBase<wchar_t> GetNextDefaultName() const;
    // Sets the name without validation. A sibling that holds the name first gets this item's next
    // default name, when its own rules accept that; otherwise it keeps its name.
    void Rename(const qx::kfe::StringBase<wchar_t>& name);

    // Parent, children and collections.

    CCommonLogicItem* GetParent() const noexcept { return parent_; }
    // Does not enter the item into the parent's children (Initialize does that).
    void SetParent(CCommonLogicItem* parent) noexcept { parent_ = parent; }

    std::uint32_t GetChildCount() const noexcept { return static_cast<std::uint32_t>(children_.size()); }
    // Null when index is not below the child count.
    CCommonLogicItem* GetChildAt(std::uint32_t index) const noexcept;
    // -1 for null or an item that is not a child.
    std::int32_t IndexOfChild(const CCommonLogicItem* item) const noexcept;
    // The first child whose name equals name without regard to case; null when none does.
    CCommonLogicItem* FindChildByName(const qx::kfe::StringBase<wchar_t>& name) const;
    // Takes the item out of the children (the following ones move up) and deletes it; a null item
    // or one that is not a child changes nothing.
    void RemoveChild(CCommonLogicItem* item) noexcept;
    void DeleteAllChildren() noexcept;
    const LogicItemList& GetChildren() const noexcept { return children_; }

    // Takes ownership of collection (the PDO and SDO collections of slaves and modules). A null
    // collection is ignored. Throws std::bad_alloc with collection deleted.
    void AddCollection(std::unique_ptr<CCommonLogicItem> collection);
    const LogicItemList& GetCollections() const noexcept { return collections_; }
    // Deletes every collection and empties the list (a device initialised again starts anew).
    void DeleteAllCollections() noexcept;

    // The item id of the host project item that stands for this item; all zero until the
    // provider sets it. The model never reads it.
    const GUID& GetHostItemId() const noexcept { return hostItemId_; }
    void SetHostItemId(const GUID& id) noexcept { hostItemId_ = id; }

    // The property map and its text rules. Looking a key up inserts it with an empty value when
    // it is absent, so reading a missing key yields the empty text.

    PropertyMap& GetProperties() noexcept { return properties_; }
    const PropertyMap& GetProperties() const noexcept { return properties_; }
    qx::kfe::StringBase<wchar_t>& Property(const qx::kfe::StringBase<wchar_t>& key);

    void StoreText(const qx::kfe::StringBase<wchar_t>& key, const qx::kfe::StringBase<wchar_t>& value);
    void StoreUInt32(const qx::kfe::StringBase<wchar_t>& key, std::uint32_t value);
    void StoreInt32(const qx::kfe::StringBase<wchar_t>& key, std::int32_t value);
    void StoreBoolean(const qx::kfe::StringBase<wchar_t>& key, bool value);
    // Conversion failures throw qx::kfe::exception::UnableToConvert (PropertyText.h).
    qx::kfe::StringBase<wchar_t> ReadText(const qx::kfe::StringBase<wchar_t>& key);
    std::uint32_t ReadUInt32(const qx::kfe::StringBase<wchar_t>& key);
    std::int32_t ReadInt32(const qx::kfe::StringBase<wchar_t>& key);
    bool ReadBoolean(const qx::kfe::StringBase<wchar_t>& key);

    // The XML form.

    // Replaces document by a new one whose root element is this item's element (with children
    // when asked) carrying Revision "00000001": 0. When the item cannot be serialised the
    // document has no element.
    std::int32_t SerializeToDocument(qx::px::xml::CDocPtr& document, bool withChildren);
    // Reads the item from the document's root element: 0, or 90100 when there is none (nothing
    // read). Conversion failures of LoadProperties pass to the caller.
    std::int32_t LoadFromDocument(const qx::px::xml::CDocPtr& document, bool withChildren);
    // The complete element of the item; null when CanSerialize is false.
    void SerializeItem(std::unique_ptr<qx::px::xml::CElement>& element, bool withChildren);
    // Appends the complete element of every child.
    void SerializeChildItems(qx::px::xml::CElement& element);
    // StoreProperties, then the Item element with one Property per map entry in map order; null
    // when memory runs out for the element.
    void BuildItemElement(std::unique_ptr<qx::px::xml::CElement>& element);
    // Reads the item's own properties when the element's Type is this item's type name (without
    // regard to case), then LoadProperties; another type changes nothing.
    void LoadFromItemElement(const qx::px::xml::CElement& element);

protected:
    void SetStatus(std::int32_t status) noexcept { status_ = status; }
    // Sets the name as it stands, without the name rules and without touching a sibling: the
    // name that a device profile gives (a PDO or entry name such as "Status & Control").
    void SetNameUnchecked(const qx::kfe::StringBase<wchar_t>& name) { name_ = name; }

    bool AreKeysRegistered() const noexcept { return keysRegistered_; }
    void SetKeysRegistered() noexcept { keysRegistered_ = true; }
    // Inserts the key with an empty value when it is absent; an existing value stays.
    void RegisterPropertyKey(const qx::kfe::StringBase<wchar_t>& key);

    // 512 units for texts read from device profiles; null when the constructor could not
    // allocate it (the status is then 0x80054401).
    wchar_t* GetScratchBuffer() const noexcept { return static_cast<wchar_t*>(scratch_.Get()); }
    std::uint32_t GetScratchCapacity() const noexcept { return scratchCapacity_; }

    // Sorts the children in place with CompareBySortKey; the order of equal keys is not kept.
    void SortChildrenBySortKey();

private:
    // Entry k is true when a sibling other than this item holds base followed by k (decimal) and
    // that candidate is within 200 bytes, so that ValidateName would answer -2 for it; a false
    // entry says nothing. Needs a parent; base is a name that passed the rules before the sibling
    // test.
    std::vector<bool> NumbersTakenBySiblings(const qx::kfe::StringBase<wchar_t>& base) const;

    std::int32_t status_ = 0;
    qx::kfe::StringBase<wchar_t> name_;
    CCommonLogicItem* parent_ = nullptr;
    LogicItemList collections_;
    LogicItemList children_;
    qx::kfe::UniqueTaskMem scratch_;
    std::uint32_t scratchCapacity_ = 0;
    GUID hostItemId_{};
    PropertyMap properties_;
    bool keysRegistered_ = false;
};

// Whether a's sort key is below b's, as unsigned numbers: the order wherever children are sorted.
bool CompareBySortKey(const CCommonLogicItem* a, const CCommonLogicItem* b);

// Takes the item out of the model: the parent that lists it removes and deletes it; an item that
// no parent lists is deleted alone.
void DeleteFromModel(CCommonLogicItem* item) noexcept;

} // namespace qx::ecat::configurator::logic
