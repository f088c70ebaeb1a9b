/*
 * Answers host calls on one resource node's name, types and string members by turning them into
 * calls on the node and turning its results into HRESULTs and system strings. CreateNodeAdapter
 * builds an adapter and ties it to a node, its live handle and an observer set; CreateNodeOutput
 * wraps this for outputs that are never owning. The interface methods here fetch the node through
 * liveNode and answer E_FAIL when it is gone. S_FALSE reports a refusal, a "no" or a missing
 * member; since it is a success code, callers must compare against S_OK. The methods are noexcept,
 * so their function-level try blocks have to stop exceptions from the text and list work.
 */
#include "source/c/ovhw/ResTreeNodeAdapter.h"

#include "framework/BoundaryGuard.h"
#include "source/c/ovhw/ResTreeArrays.h"
#include "source/c/ovhw/ResTreeNode.h"
#include "source/c/ovhw/ResTreeNodeObserverAdapter.h"
#include "source/c/ovhw/ResTreeObserverSet.h"

namespace ovhw {

namespace {

// The index-th member whose kind the filter accepts, or the end.
template <class Accepts>
ResTreeNode::MemberIterator NthMember(ResTreeNode& node, ULONG index, Accepts accepts) {
    ULONG seen = 0;
    for (auto position = node.membersBegin(); position != node.membersEnd(); ++position) {
        // The kind is tested first, so seen advances only on accepted members. With kinds string,
        // other, string and index 1, the first string raises seen to 1, the other member is
        // skipped, and the second string is returned.
        if (accepts(position.member().kind) && seen++ == index) {
            return position;
        }
    }
    return node.membersEnd();
}

// Shared by GetStringAt and GetStringNames, so that both number the members alike.
bool IsStringKind(std::uint32_t kind) noexcept {
    return kind == ResTreeNode::kStringMember || kind == ResTreeNode::kLocalizedMember;
}

} // namespace

ResTreeNodeAdapter::ResTreeNodeAdapter() noexcept = default;

ResTreeNodeAdapter::~ResTreeNodeAdapter() {
    // A non-owning adapter leaves the node and the set alone, as other adapters may still use
    // them.
    if (!owns_) {
        return;
    }
    // Each registration is removed by itself: the ones on nodes below the copy would never match
    // an Unadvise of the copy's own node.
    while (!observers_->empty()) {
        // The registration leaves the set first, which lets the loop end, then its node, and is
        // deleted last because both removals still need it. This must run before node_ is deleted,
        // while the copy's nodes can still be reached.
        ResTreeNodeObserverAdapter* registration = observers_->first();
        observers_->erase(registration);
        if (ResTreeNode* node = registration->nodeAdapter()->liveNode()) {
            node->removeObserver(registration, registration->cookie(), false);
        }
        delete registration;
    }
    delete node_;
    delete observers_;
}

ResTreeNode* ResTreeNodeAdapter::liveNode() const noexcept {
    // node_ is never cleared, so it may dangle and must be read through this check. An adapter not
    // yet given a live handle also answers null, since an empty weak_ptr counts as expired.
    return live_.expired() ? nullptr : node_;
}

HRESULT CreateNodeAdapter(ResTreeNode* node, ResTreeObserverSet* observers, IovhwResourceTreeNode4** out,
                          bool owns) noexcept try {
    if (out == nullptr) {
        return E_POINTER;
    }
    *out = nullptr;
    CQXComObject<ResTreeNodeAdapter>* adapter = nullptr;
    const HRESULT created = CQXComObject<ResTreeNodeAdapter>::CreateInstance(&adapter);
    if (FAILED(created)) {
        return created;
    }
    CqxComPtr<IUnknown> holder(static_cast<IovhwResourceTreeNode*>(adapter));
    adapter->node_ = node;
    // node must not be null: it is dereferenced here without a check.
    adapter->live_ = node->liveHandle();
    adapter->observers_ = observers;
    const HRESULT result = adapter->QueryInterface(__uuidof(IovhwResourceTreeNode4), reinterpret_cast<void**>(out));
    if (SUCCEEDED(result)) {
        // Ownership is set last. On an earlier failure the adapter dies with owns_ still false, so
        // its destructor deletes nothing and the caller keeps both node and set.
        adapter->owns_ = owns;
    }
    return result;
} QX_CATCH_RETURN()

HRESULT CreateNodeOutput(ResTreeNode* node, ResTreeObserverSet* observers, IovhwResourceTreeNode** out) noexcept {
    if (out == nullptr) {
        return E_POINTER;
    }
    *out = nullptr;
    IovhwResourceTreeNode4* adapter = nullptr;
    // The local is needed because the out pointer has a different interface type. It stays null on
    // failure, so the caller then gets null too.
    const HRESULT result = CreateNodeAdapter(node, observers, &adapter, false);
    *out = adapter;
    return result;
}

Text TextArgument(LPCWSTR text) {
    return text != nullptr ? Text(text) : Text();
}

HRESULT AnswerText(const Text& text, BSTR* out) noexcept {
    *out = ::SysAllocString(text.c_str());
    // An empty text gives a zero-length string rather than null, so null here means that the
    // allocation failed.
    return *out != nullptr ? S_OK : E_OUTOFMEMORY;
}

// The text getters: E_POINTER for a null out, E_FAIL once the node is gone.
#define OVHW_TEXT_GETTER(Method, expression)                                                                 \
    HRESULT STDMETHODCALLTYPE ResTreeNodeAdapter::Method(BSTR* out) noexcept try {                           \
        if (out == nullptr) {                                                                                \
            return E_POINTER;                                                                                \
        }                                                                                                    \
        *out = nullptr;                                                                                      \
        ResTreeNode* node = liveNode();                                                                      \
        if (node == nullptr) {                                                                               \
            return E_FAIL;                                                                                   \
        }                                                                                                    \
        return AnswerText(expression, out);                                                                  \
    }                                                                                                        \
    QX_CATCH_RETURN()

// The name node in these expressions is the macro's local variable, already checked to be live.
OVHW_TEXT_GETTER(GetName, node->name())
OVHW_TEXT_GETTER(GetPath, node->path())
OVHW_TEXT_GETTER(GetDisplayPath, node->displayPath())
OVHW_TEXT_GETTER(GetType, node->type())

#undef OVHW_TEXT_GETTER

HRESULT STDMETHODCALLTYPE ResTreeNodeAdapter::Rename(LPCWSTR name) noexcept try {
    // Unlike the name arguments of the member methods below, null is refused here and not taken as
    // the empty text.
    if (name == nullptr) {
        return E_POINTER;
    }
    ResTreeNode* node = liveNode();
    if (node == nullptr) {
        return E_FAIL;
    }
    return node->rename(Text(name)) ? S_OK : S_FALSE;
} QX_CATCH_RETURN()

HRESULT STDMETHODCALLTYPE ResTreeNodeAdapter::GetTypeNames(ULONG* count, BSTR** names) noexcept try {
    if (count == nullptr || names == nullptr) {
        return E_POINTER;
    }
    *count = 0;
    *names = nullptr;
    ResTreeNode* node = liveNode();
    if (node == nullptr) {
        return E_FAIL;
    }
    TextList types;
    node->typeNames(types);
    return StringListToBstrArray(count, names, types);
} QX_CATCH_RETURN()

HRESULT STDMETHODCALLTYPE ResTreeNodeAdapter::IsA(LPCWSTR type) noexcept try {
    ResTreeNode* node = liveNode();
    if (node == nullptr) {
        return E_FAIL;
    }
    return node->isA(TextArgument(type)) ? S_OK : S_FALSE;
} QX_CATCH_RETURN()

HRESULT STDMETHODCALLTYPE ResTreeNodeAdapter::GetString(LPCWSTR name, BSTR* value) noexcept try {
    if (value == nullptr) {
        return E_POINTER;
    }
    *value = nullptr;
    ResTreeNode* node = liveNode();
    if (node == nullptr) {
        return E_FAIL;
    }
    const Text* text = node->getString(TextArgument(name));
    // A missing string gives S_FALSE with a null value, while an empty one gives S_OK with a
    // zero-length string.
    return text != nullptr ? AnswerText(*text, value) : S_FALSE;
} QX_CATCH_RETURN()

HRESULT STDMETHODCALLTYPE ResTreeNodeAdapter::GetStringAt(ULONG index, BSTR* value) noexcept try {
    if (value == nullptr) {
        return E_POINTER;
    }
    *value = nullptr;
    ResTreeNode* node = liveNode();
    if (node == nullptr) {
        return E_FAIL;
    }
    // Done before the walk so that the index counts these members too.
    node->loadDeferredMembers();
    const auto position = NthMember(*node, index, IsStringKind);
    if (position == node->membersEnd()) {
        return S_FALSE;
    }
    // The result is dereferenced unchecked, relying on the filter having let through only string
    // and localized members.
    return AnswerText(*node->stringAt(position), value);
} QX_CATCH_RETURN()

HRESULT STDMETHODCALLTYPE ResTreeNodeAdapter::SetString(LPCWSTR name, LPCWSTR value) noexcept try {
    ResTreeNode* node = liveNode();
    if (node == nullptr) {
        return E_FAIL;
    }
    // A null value is passed on as the empty text; RemoveMember is the call that takes a member
    // away.
    node->setString(TextArgument(name), TextArgument(value));
    return S_OK;
} QX_CATCH_RETURN()

HRESULT STDMETHODCALLTYPE ResTreeNodeAdapter::SetStringAt(ULONG index, LPCWSTR value) noexcept try {
    ResTreeNode* node = liveNode();
    if (node == nullptr) {
        return E_FAIL;
    }
    node->loadDeferredMembers();
    // Unlike GetStringAt, only plain strings count: a localized text is not written by position.
    const auto position =
        NthMember(*node, index, [](std::uint32_t kind) { return kind == ResTreeNode::kStringMember; });
    // For members string A, localized B, string C, index 1 means C here but B in GetStringAt. An
    // index from GetStringNames therefore can't be used here once a localized member comes before
    // it.
    if (position == node->membersEnd()) {
        return S_FALSE;
    }
    // A refused write gives the same S_FALSE as an index past the end.
    return node->setValueAt(position, TextArgument(value)) ? S_OK : S_FALSE;
} QX_CATCH_RETURN()

HRESULT STDMETHODCALLTYPE ResTreeNodeAdapter::GetStringNames(ULONG* count, BSTR** names) noexcept try {
    if (count == nullptr || names == nullptr) {
        return E_POINTER;
    }
    *count = 0;
    *names = nullptr;
    ResTreeNode* node = liveNode();
    if (node == nullptr) {
        return E_FAIL;
    }
    node->loadDeferredMembers();
    TextList list;
    for (auto position = node->membersBegin(); position != node->membersEnd(); ++position) {
        // Same filter and order as GetStringAt, so entry i names the string at index i until the
        // members change.
        if (IsStringKind(position.member().kind)) {
            list.push_back(position.name());
        }
    }
    return StringListToBstrArray(count, names, list);
} QX_CATCH_RETURN()

HRESULT STDMETHODCALLTYPE ResTreeNodeAdapter::RemoveMember(LPCWSTR name) noexcept try {
    ResTreeNode* node = liveNode();
    if (node == nullptr) {
        return E_FAIL;
    }
    node->removeMember(TextArgument(name));
    // S_OK doesn't tell whether a member of that name existed.
    return S_OK;
} QX_CATCH_RETURN()

HRESULT STDMETHODCALLTYPE ResTreeNodeAdapter::IsLocalized(LPCWSTR name) noexcept try {
    ResTreeNode* node = liveNode();
    if (node == nullptr) {
        return E_FAIL;
    }
    const auto position = node->findMember(TextArgument(name));
    // A missing member and one of another kind both answer S_FALSE.
    if (position == node->membersEnd()) {
        return S_FALSE;
    }
    return position.member().kind == ResTreeNode::kLocalizedMember ? S_OK : S_FALSE;
} QX_CATCH_RETURN()

} // namespace ovhw
