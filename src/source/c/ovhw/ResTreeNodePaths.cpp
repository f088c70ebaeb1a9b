#include "source/c/ovhw/ResTreeNode.h"

#include "source/c/ovhw/NodePaths.h"
#include "source/c/ovhw/TextUtilities.h"

#include <optional>

namespace ovhw {

namespace {

const wchar_t kDisplayName[] = L"DisplayName";

bool IsDots(const wchar_t* segment, std::size_t length, std::size_t count) noexcept {
    if (length != count) {
        return false;
    }
    for (std::size_t at = 0; at < length; ++at) {
        if (segment[at] != L'.') {
            return false;
        }
    }
    return true;
}

// The display name as plain text: a localized one holds its chosen text up to a NUL unit,
// then the whole list of languages, which is no part of a path.
std::optional<Text> DisplayNameOf(ResTreeNode& node) {
    const Text* text = node.getString(Text(kDisplayName));
    if (text == nullptr) {
        return std::nullopt;
    }
    const Text::size_type nul = text->Find(L'\0');
    return nul != Text::npos ? text->Substr(0, nul) : *text;
}

const Text* OrNull(const std::optional<Text>& text) {
    return text ? &*text : nullptr;
}

// A unit that a path segment escapes with a backslash: the separator and the backslash itself.
bool EscapedInSegment(wchar_t unit) noexcept {
    return unit == L'/' || unit == L'\\';
}

} // namespace

Text ResTreeNode::path() const {
    // Built from the root down in one block, as AppendPathSegment would build it level by level:
    // asked for every link and reference list a load reads, a text a level would cost a copy of
    // every level above.
    // Measured on the way up, then written from its end on a second way up.
    std::uint32_t length = 0;
    for (const ResTreeNode* node = this; node->parent_ != nullptr; node = node->parent_) {
        length += 1 + node->name_.Length();
        for (Text::size_type at = 0; at < node->name_.Length(); ++at) {
            length += EscapedInSegment(*node->name_.At(at)) ? 1 : 0;
        }
    }
    if (length == 0) {
        return Text(L"/");
    }
    Text path(length, L'/');
    Text::size_type out = length;
    for (const ResTreeNode* node = this; node->parent_ != nullptr; node = node->parent_) {
        for (Text::size_type at = node->name_.Length(); at-- > 0;) {
            const wchar_t unit = *node->name_.At(at);
            *path.At(--out) = unit;
            if (EscapedInSegment(unit)) {
                *path.At(--out) = L'\\';
            }
        }
        *path.At(--out) = L'/';
    }
    return path;
}

Text ResTreeNode::memberPath(const Text& base, const MemberIterator& position) const {
    return AppendPathSegment(base, position.name());
}

Text ResTreeNode::displayPath() {
    if (parent_ == nullptr) {
        return Text(L"/");
    }
    return AppendDisplaySegment(parent_->displayPath(), name_, OrNull(DisplayNameOf(*this)));
}

ResTreeNode* ResTreeNode::nodeAt(const MemberIterator& position) {
    std::set<const Text*> visited;
    return nodeAtVisiting(position, visited);
}

// The links being followed on the way to a node; meeting one again means a cycle of links.
ResTreeNode* ResTreeNode::nodeAtVisiting(const MemberIterator& position, std::set<const Text*>& visited) {
    if (position == membersEnd()) {
        return nullptr;
    }
    const Member& member = position.member();
    if (member.kind == kChildMember) {
        return member.node.get();
    }
    if (member.kind != kLinkMember || member.text == nullptr) {
        return nullptr;
    }
    const Text* link = member.text.get();
    if (!visited.insert(link).second) {
        return nullptr;
    }
    ResTreeNode* target = findNodeVisiting(*link, nullptr, visited);
    visited.erase(link);
    return target;
}

Text ResTreeNode::memberDisplayPath(const Text& base, const MemberIterator& position) {
    ResTreeNode* node = nodeAt(position);
    if (node == nullptr) {
        return Text();
    }
    return AppendDisplaySegment(base, node->name(), OrNull(DisplayNameOf(*node)));
}

ResTreeNode* ResTreeNode::findNode(const Text& path, ResTreeNode* documentRoot) {
    std::set<const Text*> visited;
    return findNodeVisiting(path, documentRoot, visited);
}

ResTreeNode* ResTreeNode::findNodeVisiting(const Text& path, ResTreeNode* documentRoot,
                                           std::set<const Text*>& visited) {
    ResTreeNode* current = this;
    Text::size_type from = 0;
    if (path.Length() >= 2 && *path.At(0) == L'#' && *path.At(1) == L'{') {
        const Text::size_type close = path.Find(L'}', 2);
        if (close == Text::npos) {
            from = 1;
        } else {
            from = close + 2;
            if (documentRoot != nullptr && path.Substr(2, close - 2) == L"document-root") {
                current = documentRoot;
            }
        }
    } else if (!path.IsEmpty() && *path.At(0) == L'/') {
        current = root();
        from = 1;
    }
    if (from >= path.Length()) {
        return current;
    }
    // Without a backslash no segment is escaped, and the segments are looked up where they
    // stand in the path.
    if (path.Find(L'\\', from) == Text::npos) {
        const wchar_t* units = path.c_str();
        for (Text::size_type start = from; current != nullptr;) {
            Text::size_type end = path.Find(L'/', start);
            if (end == Text::npos) {
                end = path.Length();
            }
            const std::size_t length = end - start;
            if (IsDots(units + start, length, 2)) {
                current = current->parent_;
            } else if (!IsDots(units + start, length, 1)) {
                current = current->nodeAtVisiting(current->findMemberUnits(units + start, length), visited);
            }
            if (end == path.Length()) {
                break;
            }
            start = end + 1;
        }
        return current;
    }
    TextList segments;
    Split(path.Substr(from), L'/', segments, false);
    for (const Text& segment : segments) {
        if (current == nullptr) {
            break;
        }
        if (IsDots(segment.c_str(), segment.Length(), 2)) {
            current = current->parent_;
        } else if (!IsDots(segment.c_str(), segment.Length(), 1)) {
            current = current->nodeAtVisiting(current->findMember(segment), visited);
        }
    }
    return current;
}

} // namespace ovhw
