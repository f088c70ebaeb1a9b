#pragma once

#include "framework/CQXComObject.h"
#include "framework/CqxBSTR.h"
#include "framework/CqxComPtr.h"
#include "framework/QXComInterfaceMap.h"
#include "host/EIOGResourceTree.h"
#include "source/c/ovhw/GResTreeOptions.h"
#include "source/c/ovhw/ResourceToAliasMapBuilder.h"
#include "source/c/ovhw/Text.h"

class CzrProvider;

namespace ovhw {

// The host I/O tools' view of an owner's tree: resource names, value names and values below a
// path as lists of texts, optionally as flattened-data clusters with the alias (the name of the
// project item bound to the resource) and the display name. Works through the root adapter's
// node interfaces only. Single-thread component object.
//
// Null texts count as empty. Outputs are checked (E_POINTER) and cleared first; a base path
// that is not found completely answers FindNode's S_FALSE; an array is handed out whole or not
// at all (E_OUTOFMEMORY).
class GResTree : public IovEIOGResourceTree2, public virtual CQXComObjectRootEx<CQXComSingleThreadModel> {
public:
    QX_BEGIN_INTERFACE_MAP(GResTree, IovEIOGResourceTree)
    QX_INTERFACE_ENTRY(IovEIOGResourceTree2)
    QX_END_INTERFACE_MAP()

    // GResTreeListResources.cpp
    HRESULT STDMETHODCALLTYPE ListResources(LPCWSTR base, LPCWSTR options, ULONG* count,
                                            BSTR** items) noexcept override;
    // GResTreeValues.cpp
    HRESULT STDMETHODCALLTYPE ListValueNames(LPCWSTR base, LPCWSTR options, ULONG* count,
                                             BSTR** items) noexcept override;
    HRESULT STDMETHODCALLTYPE ListValues(LPCWSTR base, LPCWSTR options, ULONG* count, BSTR** items) noexcept override;
    // GResTree.cpp
    HRESULT STDMETHODCALLTYPE GetValue(LPCWSTR path, LPCWSTR options, BSTR* value) noexcept override;
    HRESULT STDMETHODCALLTYPE GetSelectedXmlAt(LPCWSTR path, ULONG nodeNameCount, const LPCWSTR* nodeNames,
                                               ULONG valueNameCount, const LPCWSTR* valueNames,
                                               BSTR* xml) noexcept override;

protected:
    GResTree() noexcept;
    virtual ~GResTree();

private:
    friend HRESULT CreateGResTree(CzrProvider* provider, IovProjectItem* hostItem, IovhwResourceTreeNode4* root,
                                  IovEIOGResourceTree2** out) noexcept;

    // The root for an empty base, else the node the root's FindNode finds completely; S_FALSE
    // (nothing in out) for a partial match.
    HRESULT startNode(const Text& base, CqxComPtr<IovhwResourceTreeNode4>& out) noexcept;
    HRESULT listNames(IovhwResourceTreeNode4* start, const Text& base, const GResTreeOptions& options,
                      UniqueBstrArray& names, UniqueBstrArray& displayNames) noexcept;
    // The alias map of a walk over the items below the owner's project item.
    HRESULT buildAliases(AliasMap& aliases);
    HRESULT listValues(LPCWSTR base, LPCWSTR options, ULONG* count, BSTR** items, bool withValues) noexcept;
    HRESULT collectValues(const Text& path, const Text& protocol, bool includePath, const Text& strip,
                          bool withValues, TextList& list);

    CzrProvider* provider_ = nullptr;
    CqxComPtr<IovProjectItem> hostItem_;
    CqxComPtr<IovhwResourceTreeNode4> root_;
};

// A new tree object over the root adapter, for the provider and (optional) project item, queried
// for IovEIOGResourceTree2 into out. A failed creation is traced and answered.
HRESULT CreateGResTree(CzrProvider* provider, IovProjectItem* hostItem, IovhwResourceTreeNode4* root,
                       IovEIOGResourceTree2** out) noexcept;

// The text from position cut on, or the empty text where the cut reaches or passes the end.
Text CutFront(const Text& text, Text::size_type cut);

} // namespace ovhw
