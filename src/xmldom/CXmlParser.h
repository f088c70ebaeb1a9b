#pragma once

#include "qx/kfe/SharedBuffer.h"
#include "xmldom/CNode.h"
#include "xmldom/UniqueExpatParser.h"

#include <expat.h>

#include <cstdint>

namespace qx::px::xml {

// Builds a tree from XML bytes with expat, which detects UTF-8 or UTF-16 from the byte-order mark
// or the declaration. One parser reads one buffer: expat is told that the buffer is the whole
// input, so a second Parse answers -90107.
//
// Line ends in content vanish (expat reports each one on its own, and character data made only of
// carriage returns, line feeds and tabs is passed over), adjacent character data merges into one
// text node, texts and CDATA sections never merge with each other, and an empty CDATA section
// makes no node. Processing instructions and the declaration are passed over; a document type
// declaration is refused (-90107), so no entity of the document's own can expand.
//
// Elements nested deeper than kMaxElementDepth below the target are refused: deleting and writing
// a tree recurse once per level, and a small hostile input of a few hundred thousand start tags
// would otherwise overflow the stack. The module's own documents are a handful of levels deep.
class CXmlParser {
public:
    static constexpr std::uint32_t kMaxElementDepth = 256;

    CXmlParser();

    CXmlParser(const CXmlParser&) = delete;
    CXmlParser& operator=(const CXmlParser&) = delete;

    // 0, or -90112 when expat gave no parser.
    std::int32_t GetStatus() const noexcept { return status_; }

    // Replaces the children of target by the tree of the bytes: 0. On failure target has no
    // children: the parser's status when it is not 0; -90107 when expat refuses the input, a text
    // does not convert, the input declares a document type or elements nest deeper than
    // kMaxElementDepth; a negative answer of
    // AppendChild or AddAttribute (-90102 for two attributes whose names differ only in case);
    // -90109 when memory runs out. Any other exception passes on after expat has returned, target
    // again without children.
    std::int32_t Parse(const qx::kfe::SharedBuffer& buffer, CNode& target);

private:
    UniqueExpatParser parser_;
    std::int32_t status_;
};

} // namespace qx::px::xml
