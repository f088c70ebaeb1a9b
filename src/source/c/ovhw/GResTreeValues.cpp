/*
 * Lists the string members of the base node and, with recurse, of the nodes below it, as names or
 * as name and value pairs. Both public methods go through one listing routine, which gathers
 * entries from node after node in a text list and turns the list into the caller's array at the
 * very end. A failure on the way therefore drops what was gathered and leaves the outputs cleared.
 */
#include "framework/BoundaryGuard.h"
#include "source/c/ovhw/FlatXml.h"
#include "source/c/ovhw/GResTree.h"
#include "source/c/ovhw/ResTreeArrays.h"
#include "source/c/ovhw/ResTreeNodeAdapter.h"
#include "source/c/ovhw/TextUtilities.h"

namespace ovhw {

HRESULT STDMETHODCALLTYPE GResTree::ListValueNames(LPCWSTR base, LPCWSTR options, ULONG* count,
                                                   BSTR** items) noexcept {
    return listValues(base, options, count, items, false);
}

HRESULT STDMETHODCALLTYPE GResTree::ListValues(LPCWSTR base, LPCWSTR options, ULONG* count, BSTR** items) noexcept {
    return listValues(base, options, count, items, true);
}

HRESULT GResTree::listValues(LPCWSTR base, LPCWSTR options, ULONG* count, BSTR** items, bool withValues) noexcept try {
    if (count == nullptr || items == nullptr) {
        return E_POINTER;
    }
    *count = 0;
    *items = nullptr;
    const GResTreeOptions parsed = ParseGResTreeOptions(TextArgument(options));
    const Text baseText = TextArgument(base);
    TextList list;
    const HRESULT collected =
        collectValues(baseText, parsed.protocol, parsed.includePath, parsed.stripPathPrefix, withValues, list);
    // An S_FALSE for a base that was not found stops here, while a base of another type answers
    // S_OK with no entries, so its descendants are still visited.
    if (collected != S_OK) {
        return collected;
    }
    if (parsed.recurse) {
        CqxComPtr<IovhwResourceTreeNode4> start;
        const HRESULT started = startNode(baseText, start);
        if (started != S_OK) {
            return started;
        }
        UniqueBstrArray paths;
        // Full paths are asked for whatever includePath says, because collectValues looks up its
        // node from the root.
        const HRESULT listed = start->GetDescendantNamesEx(baseText.c_str(), parsed.protocol.c_str(), TRUE,
                                                           parsed.exclusionProperty.c_str(), paths.CountAddress(),
                                                           paths.Receive(), nullptr);
        if (FAILED(listed)) {
            return listed;
        }
        for (BSTR path : paths) {
            // The protocol is left empty since the descendant listing was already given it. Only
            // failures end the loop: a path that answers S_FALSE adds nothing and the next one
            // follows.
            const HRESULT below = collectValues(Text(path != nullptr ? path : L""), Text(), parsed.includePath,
                                                parsed.stripPathPrefix, withValues, list);
            if (FAILED(below)) {
                return below;
            }
        }
    }
    return StringListToBstrArray(count, items, list);
} QX_CATCH_RETURN()

HRESULT GResTree::collectValues(const Text& path, const Text& protocol, bool includePath, const Text& strip,
                                bool withValues, TextList& list) {
    CqxComPtr<IovhwResourceTreeNode4> node;
    if (path.IsEmpty()) {
        node = root_.Get();
    } else {
        CqxComPtr<IovhwResourceTreeNode> found;
        const HRESULT result = root_->FindNode(path.c_str(), nullptr, nullptr, found.Receive());
        if (result != S_OK) {
            return result;
        }
        const HRESULT queried = node.QueryFrom(found.Get());
        if (FAILED(queried)) {
            return queried;
        }
    }
    const HRESULT typed = node->IsA(protocol.c_str());
    if (FAILED(typed)) {
        return typed;
    }
    // A node of another type is no error; it just contributes no entries.
    if (typed == S_FALSE) {
        return S_OK;
    }
    UniqueBstrArray names;
    const HRESULT named = node->GetStringNames(names.CountAddress(), names.Receive());
    if (FAILED(named)) {
        return named;
    }
    Text prefix;
    if (includePath) {
        prefix = path;
        // A path that already ends in a separator gets no second one. An escaped slash belongs to
        // the last name, so a separator is still added after it.
        if (!EndsWithUnescaped(prefix, L'/')) {
            prefix += L"/";
        }
    }
    if (!strip.IsEmpty()) {
        // Cuts the prefix together with its slash: for strip "Data", the path "Data/Blocks" gives
        // "Data/Blocks/" and then "Blocks/", while "Data" itself gives an empty prefix and bare
        // value names.
        prefix = CutFront(prefix, strip.Length() + (includePath ? 1 : 0));
    }
    for (ULONG i = 0; i < names.Count(); ++i) {
        // A slash inside a value name is escaped, or it would read as a path separator.
        Text entry = prefix + EscapeChars(Text(names[i] != nullptr ? names[i] : L""), Text(L"/"));
        if (withValues) {
            CqxBSTR value;
            // Reads by position, which relies on GetStringNames and GetStringAt numbering the
            // members alike.
            const HRESULT read = node->GetStringAt(i, value.Receive());
            if (FAILED(read)) {
                return read;
            }
            entry = FlatNameValueXml(entry, value.ToStringBase2());
        }
        list.push_back(entry);
    }
    return S_OK;
}

} // namespace ovhw
