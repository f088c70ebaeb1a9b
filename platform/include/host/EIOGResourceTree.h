#pragma once

// The host I/O tools' view of a resource tree: resources and values below a path as text lists,
// and the item interface through which a project item names the resource it is bound to.
//
// Conventions as in host/ResourceTreeNode.h. Method numbers: N counts QueryInterface, AddRef and
// Release as 0, 1 and 2; a method described as "method n" after IUnknown (counted from 1) sits at
// position n + 2. The split of the five methods between the two versions is this stand-in's
// choice; version 2 extends version 1, so they form one table.
//
// Item lists are a count and a task-allocator array of system strings that the caller frees.
// Options are a comma list of key=value items (protocol, recurse, stripPathPrefix,
// exclusionProperty, includePath, includeAliases, includeDisplayNames).

#include "host/ResourceTreeNode.h"

struct IovEIOGResourceTree : public IUnknown {
    // 3 to 5
    virtual HRESULT STDMETHODCALLTYPE ListResources(LPCWSTR base, LPCWSTR options, ULONG* count, BSTR** items) = 0;
    virtual HRESULT STDMETHODCALLTYPE ListValueNames(LPCWSTR base, LPCWSTR options, ULONG* count, BSTR** items) = 0;
    virtual HRESULT STDMETHODCALLTYPE ListValues(LPCWSTR base, LPCWSTR options, ULONG* count, BSTR** items) = 0;
};
__CRT_UUID_DECL(IovEIOGResourceTree, 0xD5CAD3A0, 0x9CEB, 0x4A45, 0xB5, 0x64, 0xBE, 0x4E, 0xAF, 0xD0, 0x44, 0x83)

struct IovEIOGResourceTree2 : public IovEIOGResourceTree {
    // 6, 7
    virtual HRESULT STDMETHODCALLTYPE GetValue(LPCWSTR path, LPCWSTR options, BSTR* value) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetSelectedXmlAt(LPCWSTR path, ULONG nodeNameCount, const LPCWSTR* nodeNames,
                                                       ULONG valueNameCount, const LPCWSTR* valueNames,
                                                       BSTR* xml) = 0;
};
__CRT_UUID_DECL(IovEIOGResourceTree2, 0x93E676A4, 0x166B, 0x48AD, 0xA3, 0x52, 0x1F, 0x9D, 0xC1, 0x01, 0x85, 0xC7)

// Answered by the item object of a project item that is bound to a resource.
struct IovResourceItem : public IUnknown {
    // 3: the path of the resource the item is bound to, as a new system string.
    virtual HRESULT STDMETHODCALLTYPE GetResourceName(BSTR* name) = 0;
};
__CRT_UUID_DECL(IovResourceItem, 0xB402108D, 0x1434, 0x4079, 0x9A, 0x55, 0x42, 0xC4, 0xF1, 0xE8, 0x56, 0x4C)
