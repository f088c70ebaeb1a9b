/*
 * Implements an element: its name, its attribute list and the searches over its children.
 * Attributes live in a list apart from the children and do not pass through AppendChild, so
 * AddAttribute does the ownership checks itself. Children are told apart by dynamic_cast, and
 * since CCDATA derives from CText, the text methods treat both alike. Both GetElementsByPath forms
 * end in the recursive CollectByPath, which fills the caller's vector with pointers the tree still
 * owns.
 */
#include "xmldom/CElement.h"

#include "xmldom/CAttribute.h"
#include "xmldom/CComment.h"
#include "xmldom/CText.h"
#include "xmldom/XmlResult.h"

#include <windows.h>

#include <new>

namespace qx::px::xml {

namespace {

// CompareStringW answers 0 on failure and CSTR_EQUAL, which is 2, for equality, so a failed
// comparison counts as no match. Case is ignored by the rules of the user's locale.
bool NameMatches(const std::wstring& elementName, const qx::kfe::StringBase<wchar_t>& name) {
    return CompareStringW(LOCALE_USER_DEFAULT, NORM_IGNORECASE, elementName.data(),
                          static_cast<int>(elementName.size()), name.c_str(),
                          static_cast<int>(name.Length())) == CSTR_EQUAL;
}

} // namespace

CElement::CElement(const qx::kfe::StringBase<wchar_t>& name) : name_(name.c_str()) {}

CElement::CElement() = default;

CElement::~CElement() = default;

qx::kfe::StringBase<wchar_t> CElement::GetName() const {
    return qx::kfe::StringBase<wchar_t>(name_.data(), static_cast<std::uint32_t>(name_.size()));
}

void CElement::SetName(const qx::kfe::StringBase<wchar_t>& name) {
    name_ = name.c_str();
}

void CElement::ToString(qx::kfe::StringBase<wchar_t>& out) const {
    std::wstring text = L"<" + name_;
    qx::kfe::StringBase<wchar_t> attributeText;
    for (const auto& attribute : attributes_) {
        attribute->ToString(attributeText);
        text.append(attributeText.c_str(), attributeText.Length());
    }
    text += L">\n";
    AppendChildrenText(text);
    text += L"</" + name_ + L">\n";
    out.Assign(text.data(), static_cast<std::uint32_t>(text.size()));
}

bool CElement::CanAddChild(const CNode* child) const {
    // A null child fails all three casts and is refused, as are an attribute and a document.
    return dynamic_cast<const CElement*>(child) != nullptr || dynamic_cast<const CText*>(child) != nullptr ||
           dynamic_cast<const CComment*>(child) != nullptr;
}

std::int32_t CElement::AddAttribute(CAttribute* attribute) {
    if (attribute == nullptr) {
        return XmlNullArgument;
    }
    if (attribute->parent_ != nullptr) {
        return XmlAlreadyOwned;
    }
    for (const auto& existing : attributes_) {
        if (existing->HasSameName(*attribute)) {
            return XmlDuplicateAttribute;
        }
    }
    // emplace_back allocates the list entry before the unique_ptr takes the pointer, so if it
    // throws, the caller still owns the attribute and its parent is still null.
    attributes_.emplace_back(attribute);
    attribute->parent_ = this;
    return XmlOk;
}

std::int32_t CElement::FindAttribute(const qx::kfe::StringBase<wchar_t>& name, CAttribute*& attribute) const {
    for (const auto& candidate : attributes_) {
        if (candidate->HasName(name.c_str(), name.Length())) {
            attribute = candidate.get();
            return XmlOk;
        }
    }
    attribute = nullptr;
    return XmlNothingThere;
}

std::int32_t CElement::GetText(qx::kfe::StringBase<wchar_t>& text) const {
    text.Assign(nullptr, 0);
    const CText* first = nullptr;
    for (const auto& child : Children()) {
        if (const auto* textNode = dynamic_cast<const CText*>(child.get())) {
            // A second text child ends the search with text still holding the first one's:
            // children "a", an element and "b" give "a" and XmlSeveralTexts.
            if (first != nullptr) {
                return XmlSeveralTexts;
            }
            first = textNode;
            text = first->GetText();
        }
    }
    return first != nullptr ? XmlOk : XmlNothingThere;
}

std::int32_t CElement::SetText(const qx::kfe::StringBase<wchar_t>& text) {
    try {
        CText* first = nullptr;
        bool further = false;
        for (const auto& child : Children()) {
            if (auto* textNode = dynamic_cast<CText*>(child.get())) {
                // Looking on past the first text only decides the answer code, so one further text
                // is enough to stop.
                if (first != nullptr) {
                    further = true;
                    break;
                }
                first = textNode;
            }
        }
        if (first != nullptr) {
            first->SetText(text);
            return further ? XmlSeveralTexts : XmlOk;
        }
        // The unique_ptr keeps the new node until AppendChild has accepted it: a refused node is
        // deleted here, and release after success prevents a second deletion.
        auto node = std::make_unique<CText>(text);
        const std::int32_t result = AppendChild(node.get());
        if (result == XmlOk) {
            node.release();
        }
        return result;
    } catch (const std::bad_alloc&) {
        return XmlOutOfMemory;
    }
}

std::int32_t CElement::GetElementsByPath(const qx::kfe::StringBase<wchar_t>& name,
                                         std::vector<CElement*>& elements) const {
    return GetElementsByPath(&name, 1, elements);
}

std::int32_t CElement::GetElementsByPath(const qx::kfe::StringBase<wchar_t>* names, std::uint32_t count,
                                         std::vector<CElement*>& elements) const {
    elements.clear();
    if (count == 0) {
        return XmlNullArgument;
    }
    try {
        CollectByPath(names, count, elements);
    } catch (const std::bad_alloc&) {
        elements.clear();
        return XmlOutOfMemory;
    }
    return !elements.empty() ? XmlOk : XmlNothingThere;
}

// Needs a count of at least 1, since names[0] is read; GetElementsByPath turns 0 away. Each level
// uses up one name: for the path A, B, the children matching A are searched with count 1, and
// their children matching B are added. The recursion therefore goes no deeper than the path has
// names, however deep the tree is.
void CElement::CollectByPath(const qx::kfe::StringBase<wchar_t>* names, std::uint32_t count,
                             std::vector<CElement*>& elements) const {
    for (const auto& child : Children()) {
        auto* element = dynamic_cast<CElement*>(child.get());
        if (element == nullptr || !NameMatches(element->name_, names[0])) {
            continue;
        }
        if (count == 1) {
            elements.push_back(element);
        } else {
            element->CollectByPath(names + 1, count - 1, elements);
        }
    }
}

} // namespace qx::px::xml
