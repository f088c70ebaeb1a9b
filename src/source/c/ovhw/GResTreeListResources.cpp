/*
 * Answers a flat array of resource names or, when aliases or display names are asked for, of
 * clusters with three columns. The options and the start node are settled first; the node then
 * fills a names array and a parallel display array, and a walk from the project item supplies the
 * aliases. The last loop rewrites the names array in place and hands it over at the end, so an
 * early return leaves the caller's outputs at zero and null.
 */
#include "framework/BoundaryGuard.h"
#include "framework/CzrProvider.h"
#include "source/c/ovhw/FlatXml.h"
#include "source/c/ovhw/GResTree.h"
#include "source/c/ovhw/ResTreeNodeAdapter.h"

namespace ovhw {

namespace {

// A missing alias or display name goes in as an empty text, so the element count of 3 holds in
// either case.
Text ResourceCluster(const Text& resource, const Text& alias, const Text& displayName) {
    Text cluster(L"<Cluster><Name></Name><NumElts>3</NumElts>");
    cluster.Append(FlatStringXml(resource, Text(L"resource")));
    cluster.Append(FlatStringXml(alias, Text(L"alias")));
    cluster.Append(FlatStringXml(displayName, Text(L"display name")));
    cluster += L"</Cluster>";
    return cluster;
}

Text TextOf(BSTR text) {
    return text != nullptr ? Text(text) : Text();
}

} // namespace

HRESULT GResTree::listNames(IovhwResourceTreeNode4* start, const Text& base, const GResTreeOptions& options,
                            UniqueBstrArray& names, UniqueBstrArray& displayNames) noexcept {
    // The display array shares the names' count.
    BSTR* display = nullptr;
    // Null when display names were not asked for; display then stays null and the second array
    // gets a count of 0.
    BSTR** displayOut = options.includeDisplayNames ? &display : nullptr;
    const HRESULT result =
        options.recurse
            ? start->GetDescendantNamesEx(base.c_str(), options.protocol.c_str(), options.includePath,
                                          options.exclusionProperty.c_str(), names.CountAddress(), names.Receive(),
                                          displayOut)
            : start->GetChildNamesOfType(base.c_str(), options.protocol.c_str(), options.includePath,
                                         names.CountAddress(), names.Receive(), displayOut);
    // Taken over before the result is looked at, so that an array from a failing call is owned
    // too. The count is read after the call that sets it.
    displayNames.Reset(display, display != nullptr ? names.Count() : 0);
    return result;
}

// Uses hostItem_ unchecked, so the caller must test it first. The map is assigned after the walk;
// a failure leaves it as it was.
HRESULT GResTree::buildAliases(AliasMap& aliases) {
    CqxComPtr<ResourceToAliasMapBuilder> builder;
    const HRESULT created = ResourceToAliasMapBuilder::Create(provider_, builder.Receive());
    if (FAILED(created)) {
        return created;
    }
    CqxComPtr<IUnknown> output;
    const HRESULT walked = hostItem_->SelectItems(static_cast<IovProjectItemSelector*>(builder.Get()),
                                                  output.Receive());
    output.Reset();
    // The walk only adds aliases; a host that offers no walk leaves them out, memory it lacks
    // fails the listing.
    if (walked == E_OUTOFMEMORY) {
        return walked;
    }
    aliases = builder->aliases();
    return S_OK;
}

HRESULT STDMETHODCALLTYPE GResTree::ListResources(LPCWSTR base, LPCWSTR options, ULONG* count,
                                                  BSTR** items) noexcept try {
    if (count == nullptr || items == nullptr) {
        return E_POINTER;
    }
    *count = 0;
    *items = nullptr;
    const GResTreeOptions parsed = ParseGResTreeOptions(TextArgument(options));
    const bool columns = parsed.includeAliases || parsed.includeDisplayNames;
    const Text baseText = TextArgument(base);
    CqxComPtr<IovhwResourceTreeNode4> start;
    const HRESULT started = startNode(baseText, start);
    // S_FALSE ends the listing as well: a partly matched base is answered with the outputs still
    // cleared.
    if (started != S_OK) {
        return started;
    }
    UniqueBstrArray names;
    UniqueBstrArray displayNames;
    const HRESULT listed = listNames(start.Get(), baseText, parsed, names, displayNames);
    if (FAILED(listed)) {
        return listed;
    }
    AliasMap aliases;
    if (parsed.includeAliases && hostItem_) {
        const HRESULT built = buildAliases(aliases);
        if (FAILED(built)) {
            return built;
        }
    }
    // With paths, the slash after the prefix goes too: the prefix "Data" gives a cut of 5, and
    // "Data/Blocks" becomes "Blocks".
    const Text::size_type cut = parsed.stripPathPrefix.Length() + (parsed.includePath ? 1 : 0);
    for (ULONG i = 0; i < names.Count(); ++i) {
        const Text item = TextOf(names[i]);
        Text resource;
        if (!parsed.stripPathPrefix.IsEmpty()) {
            resource = CutFront(item, cut);
        } else if (columns) {
            resource = item;
        }
        if (columns) {
            // The key is the name as the node listed it, before the prefix is cut.
            const auto alias = aliases.find(item);
            const Text displayName = i < displayNames.Count() ? TextOf(displayNames[i]) : Text();
            resource = ResourceCluster(resource, alias != aliases.end() ? alias->second : Text(), displayName);
        }
        // Empty when nothing was to change, or when the cut used up the whole name without
        // columns; the listed name then stays.
        if (resource.IsEmpty()) {
            continue;
        }
        // Allocated before the old string is freed, so a failure leaves no dangling element in the
        // array.
        BSTR replaced = ::SysAllocString(resource.c_str());
        if (replaced == nullptr) {
            return E_OUTOFMEMORY;
        }
        ::SysFreeString(names[i]);
        names[i] = replaced;
    }
    names.Detach(items, count);
    return S_OK;
} QX_CATCH_RETURN()

} // namespace ovhw
