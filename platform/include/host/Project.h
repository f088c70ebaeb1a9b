#pragma once

// The host's project interfaces: the project, its items, their children and property bags,
// target items and item observers. The host implements them; the module calls them.
//
// Every interface is a pure-virtual struct with stdcall methods in the host's vtable order; its
// IID is attached with __CRT_UUID_DECL, so code names it as __uuidof(Interface).
//
// Method numbers: N counts QueryInterface, AddRef and Release as 0, 1 and 2, so Method3 is the
// first method after IUnknown. Where a method was described as "the n-th method after IUnknown"
// (counted from 1), it appears here at position n + 2. Slots whose meaning the host keeps to
// itself are MethodN placeholders without arguments; no caller in the module uses them. A few
// named methods have no fixed position in the host's description; their position is chosen
// here and says so.

#include <unknwn.h>
#include <oleauto.h>

struct QXIM;
struct IovProject;
struct IovProjectItem;
struct IovProjectPropertyBag;
struct IovProjectItemObserver;
struct IovProjectItemSelector;

// Enumerator of project items. The IID is this stand-in's own.
struct IovEnumProjectItem : public IUnknown {
    // 3: up to count items, each with a reference; fetched, when given, receives how many.
    // S_OK when count items came, S_FALSE when fewer did.
    virtual HRESULT STDMETHODCALLTYPE Next(ULONG count, IovProjectItem** items, ULONG* fetched) = 0;
    // 4
    virtual HRESULT STDMETHODCALLTYPE Skip(ULONG count) = 0;
    // 5
    virtual HRESULT STDMETHODCALLTYPE Reset() = 0;
    // 6
    virtual HRESULT STDMETHODCALLTYPE Clone(IovEnumProjectItem** clone) = 0;
};
__CRT_UUID_DECL(IovEnumProjectItem, 0x3E1B7C52, 0x9A40, 0x4F6D, 0x8C, 0x21, 0x5D, 0x07, 0xB2, 0x94, 0x6A, 0x13)

// A host project item.
struct IovProjectItem : public IUnknown {
    // 3: the project that holds the item, with a reference.
    virtual HRESULT STDMETHODCALLTYPE GetProject(IovProject** project) = 0;
    // 4: fills the caller's blank record (cbSize set) with the item's identity; the caller
    // clears it afterwards.
    virtual HRESULT STDMETHODCALLTYPE GetQXIM(QXIM* record) = 0;
    // 5: the name as a new system string.
    virtual HRESULT STDMETHODCALLTYPE GetName(BSTR* name) = 0;
    // 6 (position chosen here): renames the item as the user asked.
    virtual HRESULT STDMETHODCALLTYPE Rename(LPCWSTR name) = 0;
    // 7 (position chosen here): sets the name without a rename of the user.
    virtual HRESULT STDMETHODCALLTYPE SetName(LPCWSTR name) = 0;
    // 8 (position chosen here): the item's file, as a new system string; S_FALSE and null for
    // an item without a file.
    virtual HRESULT STDMETHODCALLTYPE GetFilePath(BSTR* path) = 0;
    // 9
    virtual HRESULT STDMETHODCALLTYPE Method9() = 0;
    // 10: the parent with a reference; null at the top.
    virtual HRESULT STDMETHODCALLTYPE GetParent(IovProjectItem** parent) = 0;
    // 11: an enumerator of the item's children.
    virtual HRESULT STDMETHODCALLTYPE EnumChildren(IovEnumProjectItem** children) = 0;
    // 12: creates a child of the type and name; reserved must be 0.
    virtual HRESULT STDMETHODCALLTYPE CreateChild(REFGUID type, LPCWSTR name, ULONG reserved,
                                                  IovProjectItem** child) = 0;
    // 13
    virtual HRESULT STDMETHODCALLTYPE Method13() = 0;
    // 14: removes the child from the project; the child's item object is unbound. reserved
    // must be 0.
    virtual HRESULT STDMETHODCALLTYPE RemoveChild(IovProjectItem* child, ULONG reserved) = 0;
    // 15, 16
    virtual HRESULT STDMETHODCALLTYPE Method15() = 0;
    virtual HRESULT STDMETHODCALLTYPE Method16() = 0;
    // 17: walks the items below this one, depth first, with a selector (an object that answers
    // IovProjectItemSelector); output, when given, receives an enumerator (IovEnumProjectItem) of
    // the items the selector selected, which the caller releases.
    virtual HRESULT STDMETHODCALLTYPE SelectItems(IUnknown* selector, IUnknown** output) = 0;
    // 18
    virtual HRESULT STDMETHODCALLTYPE Method18() = 0;
    // 19: an enumerator of the items of the type below this item.
    virtual HRESULT STDMETHODCALLTYPE EnumItemsOfType(GUID type, IovEnumProjectItem** items) = 0;
    // 20: the observer hears of events of items of the given types; the host writes the
    // cookie that UnadviseObserver takes back.
    virtual HRESULT STDMETHODCALLTYPE AdviseObserver(IovProjectItemObserver* observer, ULONG typeCount,
                                                     const GUID* types, ULONG* cookie) = 0;
    // 21
    virtual HRESULT STDMETHODCALLTYPE UnadviseObserver(ULONG cookie) = 0;
    // 22 to 24
    virtual HRESULT STDMETHODCALLTYPE Method22() = 0;
    virtual HRESULT STDMETHODCALLTYPE Method23() = 0;
    virtual HRESULT STDMETHODCALLTYPE Method24() = 0;
    // 25: the item's property bag, with a reference.
    virtual HRESULT STDMETHODCALLTYPE GetPropertyBag(IovProjectPropertyBag** bag) = 0;
    // 26 to 28
    virtual HRESULT STDMETHODCALLTYPE Method26() = 0;
    virtual HRESULT STDMETHODCALLTYPE Method27() = 0;
    virtual HRESULT STDMETHODCALLTYPE Method28() = 0;
    // 29, 30: called on every new item once it is bound, 30 with the argument 1.
    virtual HRESULT STDMETHODCALLTYPE Method29() = 0;
    virtual HRESULT STDMETHODCALLTYPE Method30(ULONG argument) = 0;
    // 31 to 38
    virtual HRESULT STDMETHODCALLTYPE Method31() = 0;
    virtual HRESULT STDMETHODCALLTYPE Method32() = 0;
    virtual HRESULT STDMETHODCALLTYPE Method33() = 0;
    virtual HRESULT STDMETHODCALLTYPE Method34() = 0;
    virtual HRESULT STDMETHODCALLTYPE Method35() = 0;
    virtual HRESULT STDMETHODCALLTYPE Method36() = 0;
    virtual HRESULT STDMETHODCALLTYPE Method37() = 0;
    // 38: the host's; dependency items forward their argument to it.
    virtual HRESULT STDMETHODCALLTYPE Method38(DWORD_PTR argument) = 0;
    // 39: a related object of the host's, with a reference; its method 4 fills a QXIM.
    virtual HRESULT STDMETHODCALLTYPE Method39(IUnknown** related) = 0;
};
__CRT_UUID_DECL(IovProjectItem, 0x8325C63F, 0x3A55, 0x4909, 0xBD, 0xA1, 0x03, 0x37, 0xC3, 0x4A, 0x09, 0xD8)

// The host project (a project site answers it too).
struct IovProject : public IUnknown {
    // 3 to 14
    virtual HRESULT STDMETHODCALLTYPE Method3() = 0;
    virtual HRESULT STDMETHODCALLTYPE Method4() = 0;
    virtual HRESULT STDMETHODCALLTYPE Method5() = 0;
    virtual HRESULT STDMETHODCALLTYPE Method6() = 0;
    virtual HRESULT STDMETHODCALLTYPE Method7() = 0;
    virtual HRESULT STDMETHODCALLTYPE Method8() = 0;
    virtual HRESULT STDMETHODCALLTYPE Method9() = 0;
    virtual HRESULT STDMETHODCALLTYPE Method10() = 0;
    virtual HRESULT STDMETHODCALLTYPE Method11() = 0;
    virtual HRESULT STDMETHODCALLTYPE Method12() = 0;
    virtual HRESULT STDMETHODCALLTYPE Method13() = 0;
    virtual HRESULT STDMETHODCALLTYPE Method14() = 0;
    // 15: the project item with the item id.
    virtual HRESULT STDMETHODCALLTYPE FindItem(GUID itemId, IovProjectItem** item) = 0;
    // 16 (position chosen here): an enumerator of the project's top-level items, the children
    // of its top item.
    virtual HRESULT STDMETHODCALLTYPE EnumTopLevelItems(IovEnumProjectItem** items) = 0;
    // 17, 18
    virtual HRESULT STDMETHODCALLTYPE Method17() = 0;
    virtual HRESULT STDMETHODCALLTYPE Method18() = 0;
    // 19: an enumerator of the project's items of the type.
    virtual HRESULT STDMETHODCALLTYPE EnumItemsOfType(GUID type, IovEnumProjectItem** items) = 0;
    // 20 to 51
    virtual HRESULT STDMETHODCALLTYPE Method20() = 0;
    virtual HRESULT STDMETHODCALLTYPE Method21() = 0;
    virtual HRESULT STDMETHODCALLTYPE Method22() = 0;
    virtual HRESULT STDMETHODCALLTYPE Method23() = 0;
    virtual HRESULT STDMETHODCALLTYPE Method24() = 0;
    virtual HRESULT STDMETHODCALLTYPE Method25() = 0;
    virtual HRESULT STDMETHODCALLTYPE Method26() = 0;
    virtual HRESULT STDMETHODCALLTYPE Method27() = 0;
    virtual HRESULT STDMETHODCALLTYPE Method28() = 0;
    virtual HRESULT STDMETHODCALLTYPE Method29() = 0;
    virtual HRESULT STDMETHODCALLTYPE Method30() = 0;
    virtual HRESULT STDMETHODCALLTYPE Method31() = 0;
    virtual HRESULT STDMETHODCALLTYPE Method32() = 0;
    virtual HRESULT STDMETHODCALLTYPE Method33() = 0;
    virtual HRESULT STDMETHODCALLTYPE Method34() = 0;
    virtual HRESULT STDMETHODCALLTYPE Method35() = 0;
    virtual HRESULT STDMETHODCALLTYPE Method36() = 0;
    virtual HRESULT STDMETHODCALLTYPE Method37() = 0;
    virtual HRESULT STDMETHODCALLTYPE Method38() = 0;
    virtual HRESULT STDMETHODCALLTYPE Method39() = 0;
    virtual HRESULT STDMETHODCALLTYPE Method40() = 0;
    virtual HRESULT STDMETHODCALLTYPE Method41() = 0;
    virtual HRESULT STDMETHODCALLTYPE Method42() = 0;
    virtual HRESULT STDMETHODCALLTYPE Method43() = 0;
    virtual HRESULT STDMETHODCALLTYPE Method44() = 0;
    virtual HRESULT STDMETHODCALLTYPE Method45() = 0;
    virtual HRESULT STDMETHODCALLTYPE Method46() = 0;
    virtual HRESULT STDMETHODCALLTYPE Method47() = 0;
    virtual HRESULT STDMETHODCALLTYPE Method48() = 0;
    virtual HRESULT STDMETHODCALLTYPE Method49() = 0;
    virtual HRESULT STDMETHODCALLTYPE Method50() = 0;
    virtual HRESULT STDMETHODCALLTYPE Method51() = 0;
    // 52: the item object (the provider's object aggregated into the item) that stands for
    // the item named by the record, with a reference.
    virtual HRESULT STDMETHODCALLTYPE FindItemObject(const QXIM* record, IUnknown** object) = 0;
};
__CRT_UUID_DECL(IovProject, 0xD75C67B2, 0x1C3E, 0x4F1E, 0xAC, 0xE5, 0x98, 0x76, 0x31, 0xEA, 0xCD, 0x4B)

// A host project item's property bag: typed properties under 16-bit keys. A persist flag of 1
// saves the property with the project, 0 keeps it only while the host runs. The module's item
// objects answer this interface too, forwarding all 24 methods to their host item's bag.
struct IovProjectPropertyBag : public IUnknown {
    // 3
    virtual HRESULT STDMETHODCALLTYPE Method3() = 0;
    // 4: S_OK when the key is present, S_FALSE when not.
    virtual HRESULT STDMETHODCALLTYPE HasProperty(LPCWSTR key) = 0;
    // 5: removes the key.
    virtual HRESULT STDMETHODCALLTYPE RemoveProperty(LPCWSTR key) = 0;
    // 6 to 10: setters.
    virtual HRESULT STDMETHODCALLTYPE SetBool(LPCWSTR key, BOOL value, ULONG persist) = 0;
    virtual HRESULT STDMETHODCALLTYPE SetInt32(LPCWSTR key, LONG value, ULONG persist) = 0;
    virtual HRESULT STDMETHODCALLTYPE SetUInt32(LPCWSTR key, ULONG value, ULONG persist) = 0;
    virtual HRESULT STDMETHODCALLTYPE SetText(LPCWSTR key, LPCWSTR value, ULONG persist) = 0;
    virtual HRESULT STDMETHODCALLTYPE SetInt64(LPCWSTR key, LONGLONG value, ULONG persist) = 0;
    // 11 to 13
    virtual HRESULT STDMETHODCALLTYPE Method11() = 0;
    virtual HRESULT STDMETHODCALLTYPE Method12() = 0;
    virtual HRESULT STDMETHODCALLTYPE Method13() = 0;
    // 14 to 17: getters; S_OK with the value when the key is there, else a failure with the
    // out value untouched. GetValue hands out any property's value as a new system string.
    virtual HRESULT STDMETHODCALLTYPE GetBool(LPCWSTR key, BOOL* value) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetInt32(LPCWSTR key, LONG* value) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetUInt32(LPCWSTR key, ULONG* value) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetValue(LPCWSTR key, BSTR* value) = 0;
    // 18 to 26
    virtual HRESULT STDMETHODCALLTYPE Method18() = 0;
    virtual HRESULT STDMETHODCALLTYPE Method19() = 0;
    virtual HRESULT STDMETHODCALLTYPE Method20() = 0;
    virtual HRESULT STDMETHODCALLTYPE Method21() = 0;
    virtual HRESULT STDMETHODCALLTYPE Method22() = 0;
    virtual HRESULT STDMETHODCALLTYPE Method23() = 0;
    virtual HRESULT STDMETHODCALLTYPE Method24() = 0;
    virtual HRESULT STDMETHODCALLTYPE Method25() = 0;
    virtual HRESULT STDMETHODCALLTYPE Method26() = 0;
};
__CRT_UUID_DECL(IovProjectPropertyBag, 0xB19DBCB0, 0x623E, 0x4404, 0x90, 0x8B, 0x2E, 0xE1, 0xA9, 0xCA, 0x0F, 0x25)

// Queried on a host project item: removes the item from the project.
struct IovProjectItemDeleter : public IUnknown {
    // 3
    virtual HRESULT STDMETHODCALLTYPE DeleteItem() = 0;
};
__CRT_UUID_DECL(IovProjectItemDeleter, 0x0D71A260, 0x7041, 0x415D, 0xA3, 0x3E, 0x2A, 0xDB, 0x7A, 0x34, 0x3B, 0x63)

// Queried on a host project item: shows or clears the item's warning mark.
struct IovProjectItemWarning : public IUnknown {
    // 3: non-zero shows the warning.
    virtual HRESULT STDMETHODCALLTYPE SetWarning(ULONG warning) = 0;
};
__CRT_UUID_DECL(IovProjectItemWarning, 0xB38E385A, 0x53D1, 0x4E82, 0xBB, 0x1B, 0x4B, 0xEB, 0x39, 0x8B, 0xB7, 0xAF)

// An object of a target item that answers the target's properties. The IID is this
// stand-in's own.
struct IovTargetItemObject : public IUnknown {
    // 3 to 16
    virtual HRESULT STDMETHODCALLTYPE Method3() = 0;
    virtual HRESULT STDMETHODCALLTYPE Method4() = 0;
    virtual HRESULT STDMETHODCALLTYPE Method5() = 0;
    virtual HRESULT STDMETHODCALLTYPE Method6() = 0;
    virtual HRESULT STDMETHODCALLTYPE Method7() = 0;
    virtual HRESULT STDMETHODCALLTYPE Method8() = 0;
    virtual HRESULT STDMETHODCALLTYPE Method9() = 0;
    virtual HRESULT STDMETHODCALLTYPE Method10() = 0;
    virtual HRESULT STDMETHODCALLTYPE Method11() = 0;
    virtual HRESULT STDMETHODCALLTYPE Method12() = 0;
    virtual HRESULT STDMETHODCALLTYPE Method13() = 0;
    virtual HRESULT STDMETHODCALLTYPE Method14() = 0;
    virtual HRESULT STDMETHODCALLTYPE Method15() = 0;
    virtual HRESULT STDMETHODCALLTYPE Method16() = 0;
    // 17: the target's property of that name (for instance "alias.name") as a new system string.
    virtual HRESULT STDMETHODCALLTYPE GetProperty(LPCWSTR name, BSTR* value) = 0;
};
__CRT_UUID_DECL(IovTargetItemObject, 0x6F2D9E41, 0x0B7C, 0x4A35, 0x9E, 0x68, 0xC1, 0x5A, 0x33, 0xD0, 0x8B, 0x27)

// The host's link to a real-time target, handed out by IovTargetItem::Method4. The IID is this
// stand-in's own.
struct IovTargetLink : public IUnknown {
    // 3 to 17
    virtual HRESULT STDMETHODCALLTYPE Method3() = 0;
    virtual HRESULT STDMETHODCALLTYPE Method4() = 0;
    virtual HRESULT STDMETHODCALLTYPE Method5() = 0;
    virtual HRESULT STDMETHODCALLTYPE Method6() = 0;
    virtual HRESULT STDMETHODCALLTYPE Method7() = 0;
    virtual HRESULT STDMETHODCALLTYPE Method8() = 0;
    virtual HRESULT STDMETHODCALLTYPE Method9() = 0;
    virtual HRESULT STDMETHODCALLTYPE Method10() = 0;
    virtual HRESULT STDMETHODCALLTYPE Method11() = 0;
    virtual HRESULT STDMETHODCALLTYPE Method12() = 0;
    virtual HRESULT STDMETHODCALLTYPE Method13() = 0;
    virtual HRESULT STDMETHODCALLTYPE Method14() = 0;
    virtual HRESULT STDMETHODCALLTYPE Method15() = 0;
    virtual HRESULT STDMETHODCALLTYPE Method16() = 0;
    virtual HRESULT STDMETHODCALLTYPE Method17() = 0;
    // 18: S_OK when the target can be reached, else a failure.
    virtual HRESULT STDMETHODCALLTYPE Method18() = 0;
};
__CRT_UUID_DECL(IovTargetLink, 0x4A8E2C71, 0x93D5, 0x4B0F, 0xA6, 0x1C, 0x7E, 0x25, 0xD9, 0x40, 0xB3, 0x8A)

// Answered by the item object of a real-time target item: an item whose item object answers
// it is a target item.
struct IovTargetItem : public IUnknown {
    // 3
    virtual HRESULT STDMETHODCALLTYPE Method3() = 0;
    // 4: a link object of the host's to the target (an IovTargetLink), with a reference.
    virtual HRESULT STDMETHODCALLTYPE Method4(IUnknown** link) = 0;
    // 5: S_OK when the target can be reached.
    virtual HRESULT STDMETHODCALLTYPE Method5() = 0;
    // 6: the target's object of the kind (3: its properties), with a reference.
    virtual HRESULT STDMETHODCALLTYPE GetTargetObject(ULONG kind, IovTargetItemObject** object) = 0;
};
__CRT_UUID_DECL(IovTargetItem, 0x124389A0, 0xD809, 0xF1D2, 0x19, 0x4B, 0x00, 0x42, 0x37, 0xBF, 0x7F, 0xC1)

// One change of an item, as an observer hears of it. The IID is this stand-in's own.
// Positions count QueryInterface, AddRef and Release as 0, 1, 2.
struct IovProjectItemChange : public IUnknown {
    // 3: what changed: 2 the name, 8 the tie to a parent, 0x10 a property.
    virtual HRESULT STDMETHODCALLTYPE GetEventCode(ULONG* code) = 0;
    // 4: the changed item, with a reference.
    virtual HRESULT STDMETHODCALLTYPE GetItem(IovProjectItem** item) = 0;
    // 5, 6
    virtual HRESULT STDMETHODCALLTYPE Method5() = 0;
    virtual HRESULT STDMETHODCALLTYPE Method6() = 0;
    // 7: for event 8, the parent whose tie changed (with a reference); null otherwise.
    virtual HRESULT STDMETHODCALLTYPE GetConcernedParent(IovProjectItem** parent) = 0;
    // 8
    virtual HRESULT STDMETHODCALLTYPE Method8() = 0;
    // 9: for event 0x10, the changed property's name and a second text of the host's (empty);
    // E_FAIL for any other event.
    virtual HRESULT STDMETHODCALLTYPE GetChangedProperty(BSTR* name, BSTR* detail) = 0;
};
__CRT_UUID_DECL(IovProjectItemChange, 0x2B8F4C07, 0xE6A1, 0x4D92, 0xB5, 0x3C, 0x7A, 0x19, 0x60, 0xE4, 0xD8, 0x5F)

// The observer that an item object advises on a host item (IovProjectItem::AdviseObserver).
struct IovProjectItemObserver : public IUnknown {
    // 3: the events of one round: items of kind 0, items of kind 1, changes (kind 2).
    virtual HRESULT STDMETHODCALLTYPE OnNotify(ULONG count0, IovProjectItem** items0, ULONG count1,
                                               IovProjectItem** items1, ULONG count2,
                                               IovProjectItemChange** changes) = 0;
};
__CRT_UUID_DECL(IovProjectItemObserver, 0xC035F9DF, 0x7090, 0x4707, 0xB3, 0x4A, 0x62, 0x0C, 0x93, 0xDC, 0x39, 0x41)

// The selector of IovProjectItem::SelectItems.
struct IovProjectItemSelector : public IUnknown {
    // 3: S_OK selects the item, S_FALSE passes over it; descend is preset to 1, and 0 keeps the
    // walk out of the item's children. A failure ends the walk with that failure.
    virtual HRESULT STDMETHODCALLTYPE Select(IovProjectItem* item, ULONG* descend) = 0;
};
__CRT_UUID_DECL(IovProjectItemSelector, 0x4EAF6644, 0x35FB, 0x441A, 0x8E, 0xC2, 0x14, 0x4B, 0x44, 0x34, 0x80, 0xC8)

// Answered by a host project item (the object that aggregates an item object): the item's
// children as the host's other components see them.
struct IovProjectItemChildItems : public IUnknown {
    // 3
    virtual HRESULT STDMETHODCALLTYPE ChildItemsMethod3() = 0;
    // 4: an enumerator of the item's children, with a reference.
    virtual HRESULT STDMETHODCALLTYPE EnumChildItems(IovEnumProjectItem** children) = 0;
};
__CRT_UUID_DECL(IovProjectItemChildItems, 0x5C0E8291, 0xA080, 0x4951, 0xB1, 0x96, 0xE2, 0xB1, 0x46, 0x87, 0x45, 0x0A)
