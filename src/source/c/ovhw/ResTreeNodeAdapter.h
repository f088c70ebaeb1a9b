#pragma once

#include "framework/CQXComObject.h"
#include "framework/QXComInterfaceMap.h"
#include "host/ResourceTreeNode.h"
#include "source/c/ovhw/Text.h"

#include <memory>

namespace ovhw {

class ResTreeNode;
class ResTreeObserverSet;

// Shows one resource node to the host through the node interfaces.
//
// A non-owning adapter (any number per node) points to a node and an observer set that belong to
// the tree's owner; it checks on every call that its node still lives and answers E_FAIL once it
// is gone. The adapter that Clone hands out owns its copy and the copy's own observer set: its
// destruction removes the registrations left in that set, then deletes both.
//
// Every out pointer is checked (E_POINTER) and cleared before anything can fail; allocation
// failure answers E_OUTOFMEMORY with no half-made array. Single-thread component object.
class ResTreeNodeAdapter : public IovhwResourceTreeNode5, public virtual CQXComObjectRootEx<CQXComSingleThreadModel> {
public:
    QX_BEGIN_INTERFACE_MAP(ResTreeNodeAdapter, IovhwResourceTreeNode)
    QX_INTERFACE_ENTRY(IovhwResourceTreeNode2)
    QX_INTERFACE_ENTRY(IovhwResourceTreeNode3)
    QX_INTERFACE_ENTRY(IovhwResourceTreeNode4)
    QX_INTERFACE_ENTRY(IovhwResourceTreeNode5)
    QX_END_INTERFACE_MAP()

    // Null once the node is destroyed.
    ResTreeNode* liveNode() const noexcept;
    ResTreeObserverSet* observers() const noexcept { return observers_; }

    // --- Names, types and string members (ResTreeNodeAdapter.cpp) ---
    HRESULT STDMETHODCALLTYPE GetName(BSTR* name) noexcept override;
    HRESULT STDMETHODCALLTYPE GetPath(BSTR* path) noexcept override;
    HRESULT STDMETHODCALLTYPE GetDisplayPath(BSTR* path) noexcept override;
    HRESULT STDMETHODCALLTYPE Rename(LPCWSTR name) noexcept override;
    HRESULT STDMETHODCALLTYPE GetType(BSTR* type) noexcept override;
    HRESULT STDMETHODCALLTYPE GetTypeNames(ULONG* count, BSTR** names) noexcept override;
    HRESULT STDMETHODCALLTYPE IsA(LPCWSTR type) noexcept override;
    HRESULT STDMETHODCALLTYPE GetString(LPCWSTR name, BSTR* value) noexcept override;
    HRESULT STDMETHODCALLTYPE GetStringAt(ULONG index, BSTR* value) noexcept override;
    HRESULT STDMETHODCALLTYPE SetString(LPCWSTR name, LPCWSTR value) noexcept override;
    HRESULT STDMETHODCALLTYPE SetStringAt(ULONG index, LPCWSTR value) noexcept override;
    HRESULT STDMETHODCALLTYPE GetStringNames(ULONG* count, BSTR** names) noexcept override;
    HRESULT STDMETHODCALLTYPE RemoveMember(LPCWSTR name) noexcept override;
    HRESULT STDMETHODCALLTYPE IsLocalized(LPCWSTR name) noexcept override;

    // --- Reservations (ResTreeNodeAdapterReservations.cpp) ---
    HRESULT STDMETHODCALLTYPE GetReservationMode(LPCWSTR owners, ULONG* mode) noexcept override;
    HRESULT STDMETHODCALLTYPE Reserve(LPCWSTR owner, ULONG mode, ULONG* result) noexcept override;
    HRESULT STDMETHODCALLTYPE Unreserve(LPCWSTR owner) noexcept override;
    HRESULT STDMETHODCALLTYPE ReserveNodesOfType(LPCWSTR owner, ULONG mode, LPCWSTR type) noexcept override;
    HRESULT STDMETHODCALLTYPE UnreserveNodesOfType(LPCWSTR owner, LPCWSTR type) noexcept override;
    HRESULT STDMETHODCALLTYPE GetReservationModeEx(LPCWSTR owners, BOOL others, ULONG* mode) noexcept override;
    HRESULT STDMETHODCALLTYPE GetReservationOwners(IovProject* finder, ULONG* itemCount, IovProjectItem*** items,
                                                   ULONG* textCount, BSTR** texts, BOOL activeOnly) noexcept override;
    HRESULT STDMETHODCALLTYPE ReserveForItem(IovProjectItem* item, ULONG mode, ULONG* result) noexcept override;
    HRESULT STDMETHODCALLTYPE GetReservationModeForItem(IovProjectItem* item, ULONG* mode) noexcept override;
    HRESULT STDMETHODCALLTYPE UnreserveForItem(IovProjectItem* item) noexcept override;
    HRESULT STDMETHODCALLTYPE ReserveNodesOfTypeForItem(IovProjectItem* item, ULONG mode,
                                                        LPCWSTR type) noexcept override;
    HRESULT STDMETHODCALLTYPE UnreserveNodesOfTypeForItem(IovProjectItem* item, LPCWSTR type) noexcept override;

    // --- Structure: parents, children, paths, copies (ResTreeNodeAdapterStructure.cpp) ---
    HRESULT STDMETHODCALLTYPE LoadXml(LPCWSTR innerXml) noexcept override;
    HRESULT STDMETHODCALLTYPE HasParent() noexcept override;
    HRESULT STDMETHODCALLTYPE GetParent(IovhwResourceTreeNode** parent) noexcept override;
    HRESULT STDMETHODCALLTYPE HasChildren() noexcept override;
    HRESULT STDMETHODCALLTYPE GetChildren(ULONG* count, IovhwResourceTreeNode*** nodes) noexcept override;
    HRESULT STDMETHODCALLTYPE GetChildrenOfType(LPCWSTR type, ULONG* count,
                                                IovhwResourceTreeNode*** nodes) noexcept override;
    HRESULT STDMETHODCALLTYPE GetDescendantsOfType(LPCWSTR type, ULONG* count,
                                                   IovhwResourceTreeNode*** nodes) noexcept override;
    HRESULT STDMETHODCALLTYPE FindNode(LPCWSTR path, ULONG* matched, BOOL* crossed,
                                       IovhwResourceTreeNode** node) noexcept override;
    HRESULT STDMETHODCALLTYPE IsCompatible(IovhwResourceTreeNode* other, BOOL* compatible) noexcept override;
    HRESULT STDMETHODCALLTYPE IsCompatibleEx(IovhwResourceTreeNode* other, BOOL* compatible,
                                             BOOL skipLocalized) noexcept override;
    HRESULT STDMETHODCALLTYPE Clone(LPCWSTR newName, IovhwResourceTreeNode4** copy) noexcept override;

    // --- Name lists (ResTreeNodeAdapterNames.cpp) ---
    HRESULT STDMETHODCALLTYPE GetChildNames(LPCWSTR base, BOOL withPaths, ULONG* count, BSTR** names,
                                            BSTR** displayNames) noexcept override;
    HRESULT STDMETHODCALLTYPE GetChildNamesOfType(LPCWSTR base, LPCWSTR type, BOOL withPaths, ULONG* count,
                                                  BSTR** names, BSTR** displayNames) noexcept override;
    HRESULT STDMETHODCALLTYPE GetDescendantNames(LPCWSTR base, LPCWSTR type, BOOL withPaths, ULONG* count,
                                                 BSTR** names, BSTR** displayNames) noexcept override;
    HRESULT STDMETHODCALLTYPE GetDescendantNamesEx(LPCWSTR base, LPCWSTR type, BOOL withPaths, LPCWSTR exclusion,
                                                   ULONG* count, BSTR** names, BSTR** displayNames) noexcept override;

    // --- Observers and update scopes (ResTreeNodeAdapterObservers.cpp) ---
    HRESULT STDMETHODCALLTYPE Advise(IovhwResourceTreeNodeObserver* observer, ULONG mask,
                                     ULONG cookie) noexcept override;
    HRESULT STDMETHODCALLTYPE Unadvise(IovhwResourceTreeNodeObserver* observer, ULONG cookie,
                                       BOOL recursive) noexcept override;
    HRESULT STDMETHODCALLTYPE BeginUpdate(ULONG* savedBits) noexcept override;
    HRESULT STDMETHODCALLTYPE EndUpdate(ULONG bits, BOOL replace) noexcept override;
    HRESULT STDMETHODCALLTYPE HasPendingChanges() noexcept override;

    // --- XML (ResTreeNodeAdapterXml.cpp) ---
    HRESULT STDMETHODCALLTYPE GetXml(BSTR* xml) noexcept override;
    HRESULT STDMETHODCALLTYPE GetSelectedXml(ULONG nodeNameCount, const LPCWSTR* nodeNames, ULONG valueNameCount,
                                             const LPCWSTR* valueNames, BSTR* xml) noexcept override;
    HRESULT STDMETHODCALLTYPE GetFilteredXml(BOOL keepListed, ULONG nodeNameCount, const LPCWSTR* nodeNames,
                                             ULONG valueNameCount, const LPCWSTR* valueNames,
                                             BSTR* xml) noexcept override;

protected:
    ResTreeNodeAdapter() noexcept;
    ~ResTreeNodeAdapter();

private:
    friend HRESULT CreateNodeAdapter(ResTreeNode* node, ResTreeObserverSet* observers, IovhwResourceTreeNode4** out,
                                     bool owns) noexcept;

    bool owns_ = false;
    ResTreeNode* node_ = nullptr;
    std::weak_ptr<ResTreeNode*> live_;
    ResTreeObserverSet* observers_ = nullptr;
};

// A new adapter of the node and observer set, queried for IovhwResourceTreeNode4 into out; an
// owning adapter takes node and set over only when this succeeds. E_POINTER, E_OUTOFMEMORY.
HRESULT CreateNodeAdapter(ResTreeNode* node, ResTreeObserverSet* observers, IovhwResourceTreeNode4** out,
                          bool owns) noexcept;
// A new non-owning adapter as the node outputs of the node methods hand it out.
HRESULT CreateNodeOutput(ResTreeNode* node, ResTreeObserverSet* observers, IovhwResourceTreeNode** out) noexcept;

// A host text argument; null counts as the empty text. Throws std::bad_alloc.
Text TextArgument(LPCWSTR text);
// A new system string of the text (up to its first NUL) into out; E_OUTOFMEMORY when there is no
// memory. out must be valid.
HRESULT AnswerText(const Text& text, BSTR* out) noexcept;

} // namespace ovhw
