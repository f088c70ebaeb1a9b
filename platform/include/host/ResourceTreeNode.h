#pragma once

// The host's resource-tree node interfaces: the family IovhwResourceTreeNode to
// IovhwResourceTreeNode5, through which the host reads and edits one node of a hardware resource
// tree, and the observer through which it hears of a node's changes. The module implements the
// nodes; the host implements the observer.
//
// Conventions as in host/Project.h: stdcall methods in the host's vtable order, IIDs through
// __CRT_UUID_DECL. Method numbers: N counts QueryInterface, AddRef and Release as 0, 1 and 2, so
// the first method after IUnknown is 3; a method described as "method n" of the node table
// (counted from 1 after IUnknown) sits at position n + 2. Each interface of the family extends
// the one before, so the 49 methods form one table; where a version begins is this stand-in's
// choice, kept such that GetSelectedXml comes with version 3, GetDescendantNamesEx with 4 and
// IsLocalized with 5.
//
// Texts are 16-bit. BSTR outputs are system strings the caller frees; arrays are task-allocator
// blocks with a separate count, of system strings or of interface pointers that hold a
// reference each. S_FALSE answers "no" or "not found".

#include "host/Project.h"

#include <unknwn.h>
#include <oleauto.h>

struct IovhwResourceTreeNode;
struct IovhwResourceTreeNode4;

// The host's observer of a node. The IID is this stand-in's own.
struct IovhwResourceTreeNodeObserver : public IUnknown {
    // 3: the node changed; bits are the change bits of one delivery, cookie the one advised with.
    virtual HRESULT STDMETHODCALLTYPE OnNodeChanged(IovhwResourceTreeNode* node, ULONG bits, ULONG cookie) = 0;
};
__CRT_UUID_DECL(IovhwResourceTreeNodeObserver, 0x7C3A51E2, 0x4D08, 0x4B9F, 0xA2, 0x6E, 0x13, 0xF0, 0x8B, 0x5D, 0xC4, 0x71)

struct IovhwResourceTreeNode : public IUnknown {
    // 3 to 7
    virtual HRESULT STDMETHODCALLTYPE GetName(BSTR* name) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetPath(BSTR* path) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetDisplayPath(BSTR* path) = 0;
    virtual HRESULT STDMETHODCALLTYPE Rename(LPCWSTR name) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetType(BSTR* type) = 0;
    // 8 to 14
    virtual HRESULT STDMETHODCALLTYPE GetTypeNames(ULONG* count, BSTR** names) = 0;
    virtual HRESULT STDMETHODCALLTYPE IsA(LPCWSTR type) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetString(LPCWSTR name, BSTR* value) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetStringAt(ULONG index, BSTR* value) = 0;
    virtual HRESULT STDMETHODCALLTYPE SetString(LPCWSTR name, LPCWSTR value) = 0;
    virtual HRESULT STDMETHODCALLTYPE SetStringAt(ULONG index, LPCWSTR value) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetStringNames(ULONG* count, BSTR** names) = 0;
    // 15 to 19: owners is a comma list; the mode and result outs are optional.
    virtual HRESULT STDMETHODCALLTYPE GetReservationMode(LPCWSTR owners, ULONG* mode) = 0;
    virtual HRESULT STDMETHODCALLTYPE Reserve(LPCWSTR owner, ULONG mode, ULONG* result) = 0;
    virtual HRESULT STDMETHODCALLTYPE Unreserve(LPCWSTR owner) = 0;
    virtual HRESULT STDMETHODCALLTYPE ReserveNodesOfType(LPCWSTR owner, ULONG mode, LPCWSTR type) = 0;
    virtual HRESULT STDMETHODCALLTYPE UnreserveNodesOfType(LPCWSTR owner, LPCWSTR type) = 0;
    // 20 to 24
    virtual HRESULT STDMETHODCALLTYPE LoadXml(LPCWSTR innerXml) = 0;
    virtual HRESULT STDMETHODCALLTYPE RemoveMember(LPCWSTR name) = 0;
    virtual HRESULT STDMETHODCALLTYPE HasParent() = 0;
    virtual HRESULT STDMETHODCALLTYPE GetParent(IovhwResourceTreeNode** parent) = 0;
    virtual HRESULT STDMETHODCALLTYPE HasChildren() = 0;
    // 25 to 27
    virtual HRESULT STDMETHODCALLTYPE GetChildren(ULONG* count, IovhwResourceTreeNode*** nodes) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetChildrenOfType(LPCWSTR type, ULONG* count,
                                                        IovhwResourceTreeNode*** nodes) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetDescendantsOfType(LPCWSTR type, ULONG* count,
                                                           IovhwResourceTreeNode*** nodes) = 0;
    // 28 to 30: the display-name array is optional.
    virtual HRESULT STDMETHODCALLTYPE GetChildNames(LPCWSTR base, BOOL withPaths, ULONG* count, BSTR** names,
                                                    BSTR** displayNames) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetChildNamesOfType(LPCWSTR base, LPCWSTR type, BOOL withPaths, ULONG* count,
                                                          BSTR** names, BSTR** displayNames) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetDescendantNames(LPCWSTR base, LPCWSTR type, BOOL withPaths, ULONG* count,
                                                         BSTR** names, BSTR** displayNames) = 0;
    // 31: matched and crossed are optional.
    virtual HRESULT STDMETHODCALLTYPE FindNode(LPCWSTR path, ULONG* matched, BOOL* crossed,
                                               IovhwResourceTreeNode** node) = 0;
    // 32, 33: cookie 0xFFFFFFFF in Unadvise matches every cookie.
    virtual HRESULT STDMETHODCALLTYPE Advise(IovhwResourceTreeNodeObserver* observer, ULONG mask, ULONG cookie) = 0;
    virtual HRESULT STDMETHODCALLTYPE Unadvise(IovhwResourceTreeNodeObserver* observer, ULONG cookie,
                                               BOOL recursive) = 0;
    // 34 to 37
    virtual HRESULT STDMETHODCALLTYPE BeginUpdate(ULONG* savedBits) = 0;
    virtual HRESULT STDMETHODCALLTYPE EndUpdate(ULONG bits, BOOL replace) = 0;
    virtual HRESULT STDMETHODCALLTYPE HasPendingChanges() = 0;
    virtual HRESULT STDMETHODCALLTYPE GetXml(BSTR* xml) = 0;
};
__CRT_UUID_DECL(IovhwResourceTreeNode, 0x238663B5, 0xBA4F, 0x4A53, 0x82, 0xEE, 0x98, 0x6B, 0x3E, 0x80, 0xC8, 0xF2)

struct IovhwResourceTreeNode2 : public IovhwResourceTreeNode {
    // 38
    virtual HRESULT STDMETHODCALLTYPE GetReservationModeEx(LPCWSTR owners, BOOL others, ULONG* mode) = 0;
};
__CRT_UUID_DECL(IovhwResourceTreeNode2, 0xA0E48592, 0x79B7, 0x41C2, 0xBA, 0x2A, 0x7C, 0x18, 0x28, 0xEF, 0xE2, 0xD5)

struct IovhwResourceTreeNode3 : public IovhwResourceTreeNode2 {
    // 39 to 41
    virtual HRESULT STDMETHODCALLTYPE GetSelectedXml(ULONG nodeNameCount, const LPCWSTR* nodeNames,
                                                     ULONG valueNameCount, const LPCWSTR* valueNames, BSTR* xml) = 0;
    virtual HRESULT STDMETHODCALLTYPE IsCompatible(IovhwResourceTreeNode* other, BOOL* compatible) = 0;
    virtual HRESULT STDMETHODCALLTYPE Clone(LPCWSTR newName, IovhwResourceTreeNode4** copy) = 0;
};
__CRT_UUID_DECL(IovhwResourceTreeNode3, 0xA678D63F, 0xC87C, 0x4EFF, 0x90, 0x58, 0xC3, 0x61, 0x0A, 0x1B, 0x11, 0x0F)

struct IovhwResourceTreeNode4 : public IovhwResourceTreeNode3 {
    // 42 to 44
    virtual HRESULT STDMETHODCALLTYPE GetDescendantNamesEx(LPCWSTR base, LPCWSTR type, BOOL withPaths,
                                                           LPCWSTR exclusion, ULONG* count, BSTR** names,
                                                           BSTR** displayNames) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetFilteredXml(BOOL keepListed, ULONG nodeNameCount, const LPCWSTR* nodeNames,
                                                     ULONG valueNameCount, const LPCWSTR* valueNames, BSTR* xml) = 0;
    // The finder is the project: its FindItem gives the item of an owner's item id.
    virtual HRESULT STDMETHODCALLTYPE GetReservationOwners(IovProject* finder, ULONG* itemCount,
                                                           IovProjectItem*** items, ULONG* textCount, BSTR** texts,
                                                           BOOL activeOnly) = 0;
    // 45 to 49: the owner is the item's id in text form.
    virtual HRESULT STDMETHODCALLTYPE ReserveForItem(IovProjectItem* item, ULONG mode, ULONG* result) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetReservationModeForItem(IovProjectItem* item, ULONG* mode) = 0;
    virtual HRESULT STDMETHODCALLTYPE UnreserveForItem(IovProjectItem* item) = 0;
    virtual HRESULT STDMETHODCALLTYPE ReserveNodesOfTypeForItem(IovProjectItem* item, ULONG mode, LPCWSTR type) = 0;
    virtual HRESULT STDMETHODCALLTYPE UnreserveNodesOfTypeForItem(IovProjectItem* item, LPCWSTR type) = 0;
};
__CRT_UUID_DECL(IovhwResourceTreeNode4, 0xFEF95AEC, 0x4F75, 0x4123, 0xBA, 0xA9, 0xB8, 0xA0, 0xBD, 0x3F, 0x8A, 0xB1)

struct IovhwResourceTreeNode5 : public IovhwResourceTreeNode4 {
    // 50, 51
    virtual HRESULT STDMETHODCALLTYPE IsCompatibleEx(IovhwResourceTreeNode* other, BOOL* compatible,
                                                     BOOL skipLocalized) = 0;
    virtual HRESULT STDMETHODCALLTYPE IsLocalized(LPCWSTR name) = 0;
};
__CRT_UUID_DECL(IovhwResourceTreeNode5, 0x2C4AABA8, 0x4550, 0x479D, 0xB8, 0x4A, 0x06, 0xFB, 0xE9, 0x20, 0x4F, 0x97)
