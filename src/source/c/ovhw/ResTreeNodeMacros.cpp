/*
 * Replaces macro references in the string values of a whole subtree, and turns include paths into
 * file names. The expandMacros overloads end in the one that takes a MacroSource, which recurses
 * into child nodes with the same source. The resolver is kept at the root alone, so every node of
 * a tree resolves paths alike.
 */
#include "source/c/ovhw/ResTreeNode.h"

#include "qx/kfe/NumberConversion.h"
#include "source/c/ovhw/DebugOutput.h"
#include "source/c/ovhw/IncludePathResolver.h"
#include "source/c/ovhw/ResourceDirectory.h"

namespace ovhw {

void ResTreeNode::applyNameMacros(const Text& name, const Text& variable, std::uint32_t index) {
    MacroTable macros{{Text(L"name"), name}};
    if (!variable.IsEmpty()) {
        // With variable "i" and index 3, references to "i" expand to "3".
        macros.emplace(variable, qx::kfe::UInt32ToString(index));
    }
    expandMacros(macros);
}

void ResTreeNode::expandMacros(const MacroTable& macros) {
    expandMacros(MacroTableSource(macros));
}

void ResTreeNode::expandMacros(const MacroSource& macros) {
    // Deferred files come in first so that their members are expanded too.
    loadDeferredMembers();
    for (MemberIterator position = membersBegin(); position != membersEnd(); ++position) {
        Member& member = position.member();
        if (member.isStringValued()) {
            if (HasMacroReference(*member.text)) {
                setValueAt(position, ExpandMacroText(*member.text, macros));
            }
        } else if (member.kind == kChildMember && member.node != nullptr) {
            member.node->expandMacros(macros);
        }
    }
}

void ResTreeNode::installIncludePathResolver(IncludePathResolver* resolver) {
    ResTreeNode* top = root();
    // A second resolver is reported but still replaces the first.
    if (top->resolver_ != nullptr) {
        WriteDebugText("ResTreeNode::installIncludePathResolver: resolver already installed???.\n");
    }
    top->resolver_ = resolver;
}

AnsiText ResTreeNode::resolveIncludePath(const Text& path) {
    IncludePathResolver* resolver = root()->resolver_;
    if (resolver != nullptr) {
        AnsiText file;
        resolver->resolve(file, path);
        return file;
    }
    // Without a resolver the path is taken relative to the resource directory.
    WriteDebugText("ResTreeNode::resolveIncludePath: null resolver: include paths can not be correctly resolved.\n");
    return AnsiText(ResourcePath(GetResourceDirectory(), path));
}

} // namespace ovhw
