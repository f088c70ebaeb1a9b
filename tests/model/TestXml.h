#pragma once

#include "TestLogicItem.h"
#include "qx/kfe/SharedBuffer.h"
#include "xmldom/CAttribute.h"
#include "xmldom/CDoc.h"
#include "xmldom/CElement.h"
#include "xmldom/CXmlParser.h"

#include <boost/make_shared.hpp>
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

// Documents of the XML form in the tests: parsed from a literal or from what the model saved,
// and the exact texts of their parts. A step that fails fails the test.
namespace qx::test::model {

inline px::xml::CDocPtr Parse(const std::string& utf8) {
    auto document = boost::make_shared<px::xml::CDoc>();
    px::xml::CXmlParser parser;
    EXPECT_EQ(0, parser.Parse(kfe::SharedBuffer(utf8.data(), static_cast<std::uint32_t>(utf8.size())), *document));
    return document;
}

// The document as deployment stores it, read back as deployment reads it.
inline px::xml::CDocPtr SavedAndParsed(const px::xml::CDocPtr& document) {
    kfe::SharedBuffer bytes;
    EXPECT_EQ(0, document->SaveToBuffer(bytes));
    auto parsed = boost::make_shared<px::xml::CDoc>();
    px::xml::CXmlParser parser;
    EXPECT_EQ(0, parser.Parse(bytes, *parsed));
    return parsed;
}

inline px::xml::CElement* Root(const px::xml::CDocPtr& document) {
    px::xml::CElement* root = nullptr;
    EXPECT_EQ(0, document->GetRootElement(root));
    return root;
}

inline std::wstring TextOf(const px::xml::CDocPtr& document) {
    WString text;
    document->ToString(text);
    return Exact(text);
}

// "<absent>" when the element has no attribute of that name.
inline std::wstring AttributeOf(const px::xml::CElement& element, const wchar_t* name) {
    px::xml::CAttribute* attribute = nullptr;
    if (element.FindAttribute(name, attribute) != 0) {
        return L"<absent>";
    }
    return Exact(attribute->GetValue());
}

} // namespace qx::test::model
