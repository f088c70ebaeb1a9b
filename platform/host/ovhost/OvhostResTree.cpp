/*
 * Prints a resource tree depth first into one string that the recursion shares, with each level
 * passing a longer indent to its children.
 */
#include "OvhostResTree.h"

#include "HostResourceTree.h"
#include "OvhostOutput.h"

namespace {

void AppendNode(const HostResourceNode& node, const std::wstring& indent, std::wstring& text) {
    text += indent + (node.name.empty() ? L"(root)" : node.name) + L" [" + node.type + L"]";
    // Returning here, before values and children, is what ends the recursion when a link leads
    // back up the tree.
    if (node.repeated) {
        text += L" (repeated)\n";
        return;
    }
    text += L"\n";
    const std::wstring inner = indent + L"  ";
    for (const auto& [name, value] : node.values) {
        text += inner + name + L" = " + QuotedText(value) + L"\n";
    }
    for (const HostResourceNode& child : node.children) {
        AppendNode(child, inner, text);
    }
}

}  // namespace

std::wstring FormatResourceTree(const HostResourceNode& tree) {
    std::wstring text;
    AppendNode(tree, L"", text);
    return text;
}
