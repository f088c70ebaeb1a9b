/*
 * Translates between an item and its path. Writing climbs the parents and leaves out the root;
 * finding starts at the root's children, so the two agree. Escaping on one side and splitting on
 * the other undo each other, which keeps a "/" inside a name apart from a separator.
 */
#include "HostItemPath.h"

#include "HostProject.h"
#include "HostProjectItem.h"

#include <vector>

std::wstring EscapePathName(const std::wstring& name) {
    std::wstring escaped;
    for (const wchar_t c : name) {
        if (c == L'/' || c == L'\\') {
            escaped += L'\\';
        }
        escaped += c;
    }
    return escaped;
}

namespace {

// The names of the path, unescaped; false for a "\" that escapes nothing it may.
bool SplitPath(std::wstring_view path, std::vector<std::wstring>& names) {
    // Starting with one empty name means the list is never empty: "" gives one empty name and "a/"
    // gives "a" and "". A lookup thus never answers the root itself.
    names.assign(1, std::wstring());
    for (size_t i = 0; i < path.size(); ++i) {
        wchar_t c = path[i];
        if (c == L'/') {
            names.emplace_back();
            continue;
        }
        if (c == L'\\') {
            if (i + 1 == path.size() || (path[i + 1] != L'/' && path[i + 1] != L'\\')) {
                return false;
            }
            // Skips the backslash and takes the next character as it is, so "a\/b" is the single
            // name "a/b".
            c = path[++i];
        }
        names.back() += c;
    }
    return true;
}

} // namespace

std::wstring ItemPathOf(const HostProjectItem& item) {
    const HostProjectItem* parent = item.Parent();
    // The recursion ends at a top-level item: for root, A, B the path of B is "A/B".
    if (parent == nullptr || parent->Parent() == nullptr) {
        return EscapePathName(item.Name());
    }
    return ItemPathOf(*parent) + L"/" + EscapePathName(item.Name());
}

HostProjectItem* FindItemByPath(const HostProject& project, std::wstring_view path, std::wstring& error) {
    std::vector<std::wstring> names;
    if (!SplitPath(path, names)) {
        error = L"item path \"" + std::wstring(path) + L"\": a \"\\\" must be followed by \"/\" or \"\\\"";
        return nullptr;
    }
    HostProjectItem* item = project.Root();
    for (const std::wstring& name : names) {
        HostProjectItem* found = nullptr;
        if (item != nullptr) {
            for (const auto& child : item->Children()) {
                if (child->Name() == name) {
                    found = child.Get();
                    break;
                }
            }
        }
        // A project without a root, or a name not found, leaves null here and ends in the same
        // error.
        item = found;
        if (item == nullptr) {
            error = L"no item \"" + std::wstring(path) + L"\" in the project";
            return nullptr;
        }
    }
    return item;
}
