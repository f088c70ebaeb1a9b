#pragma once

#include "qx/kfe/StringBase.h"
#include "xmldom/CNode.h"

#include <cstdint>
#include <list>
#include <memory>
#include <string>
#include <vector>

namespace qx::px::xml {

class CAttribute;

// An element: a name, attributes in the order they were added, and children (elements, texts,
// CDATA sections, comments). It owns its attributes as it owns its children.
class CElement : public CNode {
public:
    // The name is copied up to its first NUL.
    explicit CElement(const qx::kfe::StringBase<wchar_t>& name);
    // Without a name until SetName; the parser names its elements this way.
    CElement();
    ~CElement() override;

    qx::kfe::StringBase<wchar_t> GetName() const;
    void SetName(const qx::kfe::StringBase<wchar_t>& name);

    // "<", the name, the attributes, ">" and a line feed, the children, then "</", the name, ">"
    // and a line feed; never an empty-element tag.
    void ToString(qx::kfe::StringBase<wchar_t>& out) const override;
    // Elements, texts, CDATA sections and comments.
    bool CanAddChild(const CNode* child) const override;

    // Appends attribute and takes ownership of it: 0. On failure the caller keeps it: -90108 for
    // null; -90100 when it already has a parent; -90102 when an attribute of the same name, in any
    // case, exists.
    std::int32_t AddAttribute(CAttribute* attribute);
    // The first attribute whose name equals name without regard to case: 0, or 90100 with
    // attribute null.
    std::int32_t FindAttribute(const qx::kfe::StringBase<wchar_t>& name, CAttribute*& attribute) const;

    // Replaces text by the text of the first text child (a CDATA section counts): 0; 90100 when
    // there is none (text is empty); 90101 when a further text child follows.
    std::int32_t GetText(qx::kfe::StringBase<wchar_t>& text) const;
    // Replaces the text of the first text child, keeping its kind: 0, or 90101 when a further text
    // child follows (the first one has changed all the same). Without a text child a new text node
    // is appended: the answer of AppendChild. -90109 when memory runs out, with nothing changed.
    std::int32_t SetText(const qx::kfe::StringBase<wchar_t>& text);

    // The direct child elements whose names equal name without regard to case, in document order:
    // 0, or 90100 when there are none; -90109 when memory runs out. elements is empty on every
    // answer but 0.
    std::int32_t GetElementsByPath(const qx::kfe::StringBase<wchar_t>& name,
                                   std::vector<CElement*>& elements) const;
    // The elements reached by the path names[0] / names[1] / ... below this element, depth first in
    // document order, each name compared without regard to case: 0, or 90100 when there are none;
    // -90108 for an empty path; -90109 when memory runs out. elements is empty on every answer but 0.
    std::int32_t GetElementsByPath(const qx::kfe::StringBase<wchar_t>* names, std::uint32_t count,
                                   std::vector<CElement*>& elements) const;

private:
    void CollectByPath(const qx::kfe::StringBase<wchar_t>* names, std::uint32_t count,
                       std::vector<CElement*>& elements) const;

    std::wstring name_;
    std::list<std::unique_ptr<CAttribute>> attributes_;
};

} // namespace qx::px::xml
