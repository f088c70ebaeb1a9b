#pragma once

#include "qx/kfe/SharedBuffer.h"
#include "qx/kfe/StringBase.h"
#include "xmldom/CNode.h"

#include <boost/shared_ptr.hpp>

#include <cstdint>

namespace qx::px::xml {

class CElement;

// An XML document: at most one element, and comments before and after it. Documents are handed
// between their users as CDocPtr; the last owner deletes the document and its whole tree.
class CDoc : public CNode {
public:
    // Version "1.0" and encoding "UTF-16"; nothing changes them.
    CDoc();
    ~CDoc() override;

    // U+FEFF, the declaration with version and encoding, a line feed, then the children.
    void ToString(qx::kfe::StringBase<wchar_t>& out) const override;
    // A comment always; an element only while the document has none.
    bool CanAddChild(const CNode* child) const override;

    // The first child that is an element: 0, or 90100 with root null.
    std::int32_t GetRootElement(CElement*& root) const;
    // Replaces the bytes of buffer by the text form as UTF-16 little-endian units, so that the
    // first two bytes are FF FE, without a terminating NUL: 0. -90109 when memory runs out; the
    // buffer is then as it was, or empty when the allocator refused it the room.
    std::int32_t SaveToBuffer(qx::kfe::SharedBuffer& buffer) const;

private:
    qx::kfe::StringBase<wchar_t> version_;
    qx::kfe::StringBase<wchar_t> encoding_;
};

typedef boost::shared_ptr<CDoc> CDocPtr;

} // namespace qx::px::xml
