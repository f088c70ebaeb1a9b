/*
 * Appends a node and its subtree to one text buffer as indented XML. writeXml puts out the start
 * tag, the members and the end tag, and writeMemberXml calls writeXml again for a child node, so
 * the nesting of the elements follows the tree. Each level adds the three spaces of kStepIndent.
 * Every element begins with its own line break, so the output starts with one and has none at its
 * end.
 */
#include "source/c/ovhw/ResTreeNode.h"

#include "source/c/ovhw/TextUtilities.h"

namespace ovhw {

namespace {

const wchar_t kStepIndent[] = L"   ";

} // namespace

void ResTreeNode::writeXml(Text& out, const Text& indent) {
    writeStartTag(out, indent, false);
    writeMembersXml(out, indent);
    out.Append(1, L'\n');
    out.Append(indent);
    out += L"</";
    out.Append(type_);
    out += L">";
}

// The "Protocols" member comes right after the start tag, for readers that classify a node
// before its other members; it is written once more in its place among them.
void ResTreeNode::writeStartTag(Text& out, const Text& indent, bool) {
    out.Append(1, L'\n');
    out.Append(indent);
    out.Append(1, L'<');
    out.Append(type_);
    // The name is left out when it equals the type, so an element without the attribute stands for
    // a node named like its type. A node of type "Icon" named "Small" gets name="Small"; one named
    // "Icon" gets no attribute.
    if (name_ != type_) {
        out += L" name=\"";
        out.Append(EscapeXmlText(name_, true));
        out.Append(1, L'"');
    }
    // A type ending in "List" gets no attribute even when ordered_ is set.
    if (ordered_ && !EndsWith(type_, Text(L"List"))) {
        out += L" ordered=\"true\"";
    }
    out.Append(1, L'>');
    const Text protocols(L"Protocols");
    const MemberIterator found = findLoadedMember(protocols);
    if (found != membersEnd()) {
        writeMemberXml(found, out, protocols, indent + kStepIndent, nullptr);
    }
}

void ResTreeNode::writeMembersXml(Text& out, const Text& indent) {
    // Loading comes before membersBegin, so that the walk also covers members that were deferred
    // until now.
    loadDeferredMembers();
    const Text inner = indent + kStepIndent;
    for (MemberIterator position = membersBegin(); position != membersEnd(); ++position) {
        writeMemberXml(position, out, position.name(), inner, nullptr);
    }
}

// A string, localized or child member without content writes nothing, while a link without text
// still writes an empty element. The type attribute reaches only string and localized members; a
// child writes its own type and name instead of the name passed in.
void ResTreeNode::writeMemberXml(const MemberIterator& position, Text& out, const Text& name,
                                 const Text& indent, const Text* typeAttribute) {
    const Member& member = position.member();
    switch (member.kind) {
    case kStringMember:
        if (member.text != nullptr) {
            WriteValueElement(out, name, *member.text, indent, typeAttribute, false);
        }
        break;
    case kChildMember:
        if (member.node != nullptr) {
            member.node->writeXml(out, indent);
        }
        break;
    case kLinkMember:
        // Names and paths may hold "&", "<" or quotes; unescaped they would not read back.
        out.Append(1, L'\n');
        out.Append(indent);
        out += L"<:Link  name=\"";
        out.Append(EscapeXmlText(name, true));
        out += L"\">";
        if (member.text != nullptr) {
            out.Append(EscapeXmlText(*member.text, true));
        }
        out += L"</:Link>";
        break;
    case kLocalizedMember:
        if (member.text != nullptr) {
            // Only the part after the first NUL is written: "12", NUL, "Open" gives "Open". A text
            // without a NUL is written whole.
            const Text::size_type nul = member.text->Find(L'\0');
            const Text whole = nul != Text::npos ? member.text->Substr(nul + 1) : *member.text;
            WriteValueElement(out, name, whole, indent, typeAttribute, true);
        }
        break;
    default:
        break;
    }
}

// The default stands in only for a member that is not found. A member that exists but holds no
// text writes nothing, even when a default is given.
void ResTreeNode::writeNamedMemberXml(Text& out, const Text& name, const Text& indent, const Text* typeAttribute,
                                      const Text* defaultValue) {
    const MemberIterator found = findMember(name);
    if (found != membersEnd()) {
        writeMemberXml(found, out, name, indent, typeAttribute);
    } else if (defaultValue != nullptr) {
        WriteValueElement(out, name, *defaultValue, indent, typeAttribute, false);
    }
}

// The value stands directly between its tags, without a line break or indent, because added white
// space would become part of the value when it is read back.
void ResTreeNode::WriteValueElement(Text& out, const Text& name, const Text& value, const Text& indent,
                                    const Text* typeAttribute, bool localize) {
    out.Append(1, L'\n');
    out.Append(indent);
    out.Append(1, L'<');
    out.Append(name);
    if (typeAttribute != nullptr) {
        out += L" type=\"";
        out.Append(*typeAttribute);
        out.Append(1, L'"');
    }
    if (localize) {
        out += L" localize=\"true\"";
    }
    out.Append(1, L'>');
    out.Append(EscapeXmlText(value, true));
    out += L"</";
    out.Append(name);
    out.Append(1, L'>');
}

} // namespace ovhw
