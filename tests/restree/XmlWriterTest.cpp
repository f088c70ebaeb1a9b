/*
 * Pins down the exact text that ResTreeNode::writeXml produces, line breaks, indentation and
 * escaping included. The tests on hand-built nodes compare the output of Written with literal
 * strings. The last test loads a fixture, writes it, loads that text into a second tree and writes
 * it again, so reading and writing are checked against each other.
 */
#include "RestreeTestSupport.h"
#include "source/c/ovhw/Localisation.h"

#include <gtest/gtest.h>

using namespace ovhw;
using namespace ovhw::test;

namespace {

std::wstring Written(ResTreeNode& node) {
    Text out;
    node.writeXml(out, Text());
    return S(out);
}

// The value is added before the child, yet the child element is expected first, so the order
// written is not the order of insertion.
TEST(XmlWriter, WritesTheModuleExampleExactly) {
    ResTreeNode module(T(L"M"), T(L"Module"), false);
    module.addValue(T(L"Serial"), T(L"1<2"), nullptr, ResTreeNode::kStringMember);
    ResTreeNode* chan = nullptr;
    module.addChild(T(L"Chan"), T(L"Chan"), false, nullptr, chan);
    EXPECT_EQ(L"\n<Module name=\"M\">\n   <Chan>\n   </Chan>\n   <Serial>1&lt;2</Serial>\n</Module>", Written(module));
}

// The name is expected only where it differs from the type by more than case: "target" of type
// "Target" gets no name attribute, "r" of type "ResourceList" does.
TEST(XmlWriter, NameAndOrderedAttributes) {
    struct Case {
        const wchar_t* name;
        const wchar_t* type;
        bool ordered;
        const wchar_t* written;
    };
    const Case cases[] = {
        {L"target", L"Target", true, L"\n<Target ordered=\"true\">\n</Target>"},
        {L"r", L"ResourceList", true, L"\n<ResourceList name=\"r\">\n</ResourceList>"},
        {L"a&\"b", L"Res", false, L"\n<Res name=\"a&amp;&quot;b\">\n</Res>"},
    };
    for (const Case& c : cases) {
        ResTreeNode node(T(c.name), T(c.type), c.ordered);
        EXPECT_EQ(c.written, Written(node)) << c.name;
    }
}

TEST(XmlWriter, LinksLocalizedValuesAndProtocols) {
    ResTreeNode node(T(L"n"), T(L"Res"), true);
    node.addValue(T(L"Protocols"), T(L"A"), nullptr, ResTreeNode::kStringMember);
    node.addLink(T(L"to & fro"), T(L"../a&b"), nullptr);
    // The text is picked for one language code, but the whole string with both languages must come
    // back out.
    node.addValue(T(L"Label"), PickLocalizedTextForCode(T(L"jpn=X, eng=Y"), T(L"jpn")), nullptr,
                  ResTreeNode::kLocalizedMember);
    EXPECT_EQ(L"\n<Res name=\"n\" ordered=\"true\">\n   <Protocols>A</Protocols>\n   <Protocols>A</Protocols>"
              L"\n   <:Link  name=\"to &amp; fro\">../a&amp;b</:Link>"
              L"\n   <Label localize=\"true\">jpn=X, eng=Y</Label>\n</Res>",
              Written(node));
}

TEST(XmlWriter, WhatIsWrittenReadsBackToTheSameTree) {
    FixtureTree tree;
    ASSERT_EQ(S_OK, tree.root.loadFromFile(AnsiText(FixtureResolver::Fixture(T(L"writer.xml"))), false, nullptr));
    Text first;
    tree.root.writeXml(first, Text());

    FixtureTree again;
    ASSERT_EQ(S_OK, again.root.loadFromString(first, false, nullptr));
    Text second;
    again.root.writeXml(second, Text());
    EXPECT_EQ(S(first), S(second));
    EXPECT_EQ(nullptr, again.root.getString(T(L"XMLParseErrors")));
    // Equal texts would also result if both passes lost the same data, so one link is looked for
    // on its own.
    EXPECT_NE(std::wstring::npos, S(first).find(L"<:Link  name=\"peer\">a\\/b</:Link>"));
}

} // namespace
