/*
 * Forms the top of a tree and turns it into text and then bytes. ToString writes the declaration
 * and lets the CNode base append the children; SaveToBuffer stores that text as two-byte units.
 * CanAddChild asks GetRootElement, so the one-element rule rests on the child list itself and not
 * on a separate flag.
 */
#include "xmldom/CDoc.h"

#include "qx/kfe/SafeInteger.h"
#include "xmldom/CComment.h"
#include "xmldom/CElement.h"
#include "xmldom/XmlResult.h"

#include <new>
#include <string>

namespace qx::px::xml {

CDoc::CDoc() : version_(L"1.0"), encoding_(L"UTF-16") {}

CDoc::~CDoc() = default;

void CDoc::ToString(qx::kfe::StringBase<wchar_t>& out) const {
    // The hex escape ends at "<", which is no hex digit, so U+FEFF stays a single unit.
    std::wstring text = L"\xFEFF<?xml version = \"";
    text.append(version_.c_str(), version_.Length());
    text += L"\" encoding = \"";
    text.append(encoding_.c_str(), encoding_.Length());
    text += L"\" ?>\n";
    AppendChildrenText(text);
    out.Assign(text.data(), static_cast<std::uint32_t>(text.size()));
}

bool CDoc::CanAddChild(const CNode* child) const {
    if (dynamic_cast<const CComment*>(child) != nullptr) {
        return true;
    }
    if (dynamic_cast<const CElement*>(child) == nullptr) {
        return false;
    }
    CElement* root = nullptr;
    return GetRootElement(root) != XmlOk;
}

std::int32_t CDoc::GetRootElement(CElement*& root) const {
    for (const auto& child : Children()) {
        if (auto* element = dynamic_cast<CElement*>(child.get())) {
            root = element;
            return XmlOk;
        }
    }
    root = nullptr;
    return XmlNothingThere;
}

std::int32_t CDoc::SaveToBuffer(qx::kfe::SharedBuffer& buffer) const {
    try {
        qx::kfe::StringBase<wchar_t> text;
        ToString(text);
        // wchar_t units are little-endian on every target of the module.
        const qx::kfe::SafeInteger bytes = qx::kfe::SafeInteger(text.Length()) * 2;
        // The text is complete before the buffer is cleared, so running out of memory in ToString
        // leaves the old bytes in place.
        buffer.Clear();
        buffer.Append(text.c_str(), bytes.Value());
    } catch (const std::bad_alloc&) {
        return XmlOutOfMemory;
    }
    return XmlOk;
}

} // namespace qx::px::xml
