/*
 * Loads XML from files and strings into resource nodes and checks the members, children and error
 * reports that result. Most tests run one document through loadFromFile or loadFromString and then
 * read the tree back with getString, ChildOf or findNode. Problems met while reading collect as
 * text in the XMLParseErrors member of a node, which Errors returns, so a test can check the
 * HRESULT and the report separately. The include tests also need a resolver installed on the root
 * before the load, and some of them write their own files.
 */
#include "RestreeTestSupport.h"

#include <gtest/gtest.h>

#include <expat.h>
#include <windows.h>

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

using namespace ovhw;
using namespace ovhw::test;

namespace {

// The outer file is opened by its full path. The resolver installed on a tree serves the include
// paths found inside that file.
HRESULT LoadFixture(ResTreeNode& node, const wchar_t* name, bool asChild,
                    ResTreeNode** result = nullptr) {
    return node.loadFromFile(AnsiText(FixtureResolver::Fixture(T(name))), asChild, result);
}

// Gives "<null>" when the node has no report, so a search for a message then simply fails.
std::wstring Errors(ResTreeNode& node) {
    return S(node.getString(T(L"XMLParseErrors")));
}

TEST(XmlReader, RootElementMapsOntoTheNodeOrBecomesAChild) {
    FixtureTree tree;
    ResTreeNode* result = nullptr;
    // With asChild false the document's root element is merged into the existing node: its content
    // arrives, but the node keeps its own empty name and its type.
    ASSERT_EQ(S_OK, LoadFixture(tree.root, L"basic.xml", false, &result));
    EXPECT_EQ(&tree.root, result);
    EXPECT_EQ(L"", S(tree.root.name()));
    EXPECT_EQ(L"ProviderResourceTreeRoot", S(tree.root.type()));
    EXPECT_EQ(L"1", S(tree.root.getString(T(L"A"))));
    ResTreeNode* b = ChildOf(tree.root, L"B");
    ASSERT_NE(nullptr, b);
    EXPECT_EQ(L"B", S(b->type()));
    EXPECT_EQ(L"2", S(b->getString(T(L"C"))));

    FixtureTree other;
    ASSERT_EQ(S_OK, LoadFixture(other.root, L"basic.xml", true, &result));
    ASSERT_EQ(ChildOf(other.root, L"Root"), result);
    EXPECT_EQ(L"1", S(result->getString(T(L"A"))));
    EXPECT_NE(nullptr, ChildOf(*result, L"B"));
}

TEST(XmlReader, BareValueRootAddsAMemberAndNoNode) {
    FixtureTree tree;
    // Starts out non-null, so that the null expected below proves that the load itself cleared it.
    ResTreeNode* result = &tree.root;
    EXPECT_EQ(S_OK, LoadFixture(tree.root, L"bare.xml", true, &result));
    EXPECT_EQ(nullptr, result);
    EXPECT_EQ(L"text", S(tree.root.getString(T(L"Single"))));
}

TEST(XmlReader, IncludesPrototypesAndTheirReports) {
    FixtureTree tree;
    ASSERT_EQ(S_OK, LoadFixture(tree.root, L"include.xml", false));
    ResTreeNode* m1 = tree.root.findNode(T(L"/Slots/m1"), nullptr);
    ASSERT_NE(nullptr, m1);
    EXPECT_EQ(L"S1-#{name}", S(m1->getString(T(L"Serial"))));
    EXPECT_EQ(L"1", S(m1->getString(T(L"Slot"))));

    ResTreeNode* asChild = tree.root.findNode(T(L"AsChild/Root/B"), nullptr);
    ASSERT_NE(nullptr, asChild);
    EXPECT_EQ(L"2", S(asChild->getString(T(L"C"))));
    ResTreeNode* merged = ChildOf(tree.root, L"AsMerge");
    ASSERT_NE(nullptr, merged);
    EXPECT_EQ(L"1", S(merged->getString(T(L"A"))));

    ResTreeNode* missing = ChildOf(tree.root, L"Missing");
    ASSERT_NE(nullptr, missing);
    // The report sits on the node whose include failed, not on the root, and the load as a whole
    // still returned S_OK. The unknown prototype further down is handled the same way, with its
    // report on the root.
    EXPECT_NE(std::wstring::npos, Errors(*missing).find(L"\n   Unable to find include file node: "));
    EXPECT_NE(std::wstring::npos, Errors(*missing).find(L"no_such_file.xml\n"));
    EXPECT_NE(std::wstring::npos, Errors(tree.root).find(L"\n   Unable to find prototype node: /nowhere\n"));
    EXPECT_NE(nullptr, ChildOf(tree.root, L"Broken"));
    EXPECT_EQ(std::wstring(L"\xD83D\xDE00"), S(tree.root.getString(T(L"Chars"))));
}

TEST(XmlReader, CharacterOutsideTheBmpReadsAsASurrogatePair) {
    FixtureTree tree;
    ASSERT_EQ(S_OK, LoadFixture(tree.root, L"nonbmp.xml", false));
    EXPECT_EQ(std::wstring(L"\xD83D\xDE00"), S(tree.root.getString(T(L"Text"))));
    ResTreeNode fromText(T(L""), T(L"Root"), false);
    // The string input is already UTF-16 and must give the same two code units as the file: D83D
    // DE00 is the single character U+1F600.
    ASSERT_EQ(S_OK, fromText.loadFromString(T(L"<R><T>a\xD83D\xDE00</T></R>"), false, nullptr));
    EXPECT_EQ(std::wstring(L"a\xD83D\xDE00"), S(fromText.getString(T(L"T"))));
}

TEST(XmlReader, IncludeCycleEndsWithAReport) {
    FixtureTree tree;
    ASSERT_EQ(S_OK, LoadFixture(tree.root, L"cycle_a.xml", false));
    // Both values are on the root, so each file was read once before the repeat was refused. The
    // refusal is only reported and does not make the load fail.
    EXPECT_EQ(L"1", S(tree.root.getString(T(L"FromA"))));
    EXPECT_EQ(L"1", S(tree.root.getString(T(L"FromB"))));
    EXPECT_NE(std::wstring::npos, Errors(tree.root).find(L"Unable to find include file node: "));
    EXPECT_NE(std::wstring::npos, Errors(tree.root).find(L"cycle_a.xml\n"));
}

TEST(XmlReader, AFileThatIsBeingLoadedIsNotIncludedAgain) {
    // Included as children, each pass of a cycle would nest one node deeper: the repeat is
    // refused at the second level already, far below the depth limit.
    FixtureTree tree;
    ASSERT_EQ(S_OK, LoadFixture(tree.root, L"repeat_a.xml", false));
    EXPECT_EQ(L"1", S(tree.root.getString(T(L"FromA"))));
    ResTreeNode* b = ChildOf(tree.root, L"B");
    ASSERT_NE(nullptr, b);
    EXPECT_EQ(L"1", S(b->getString(T(L"FromB"))));
    EXPECT_EQ(nullptr, ChildOf(*b, L"A"));
    const std::wstring refused = L"\n   Unable to find include file node: " +
                                 S(FixtureResolver::Fixture(T(L"repeat_a.xml"))) + L"\n";
    EXPECT_NE(std::wstring::npos, Errors(*b).find(refused)) << Errors(*b);
}

// Include paths name files of one folder.
class FolderResolver : public IncludePathResolver {
public:
    explicit FolderResolver(std::string folder) : folder_(std::move(folder)) {}
    AnsiText& resolve(AnsiText& out, const Text& path) override {
        // Nothing is put between the two parts, so the folder must end with a backslash, as the
        // path of ScratchFolder does.
        out = AnsiText((folder_ + AnsiText(path).c_str()).c_str());
        return out;
    }

private:
    std::string folder_;
};

// Files written to a folder of their own in the temporary folder, removed with it.
class ScratchFolder {
public:
    ScratchFolder() {
        char temp[MAX_PATH] = {};
        GetTempPathA(MAX_PATH, temp);
        // The process id keeps test processes that run at the same time out of each other's
        // folder. GetTempPathA returns a path that already ends with a backslash. If the folder
        // cannot be created, the first write returns false.
        path_ = std::string(temp) + "restree_nesting_" + std::to_string(GetCurrentProcessId()) + "\\";
        CreateDirectoryA(path_.c_str(), nullptr);
    }
    // A copy would delete the same files and folder a second time, possibly while the first object
    // is still in use.
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    ~ScratchFolder() {
        // RemoveDirectoryA removes only an empty folder, so the files have to go first.
        for (const std::string& name : names_) {
            DeleteFileA((path_ + name).c_str());
        }
        RemoveDirectoryA(path_.c_str());
    }

    const std::string& path() const noexcept { return path_; }
    bool write(const std::string& name, const std::string& text) {
        // Noted before the file is opened, so that a file left half written is deleted too.
        names_.push_back(name);
        std::FILE* file = std::fopen((path_ + name).c_str(), "wb");
        if (file == nullptr) {
            return false;
        }
        const bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size();
        // fclose stands first so that the file is closed even after a short write. Its result
        // counts as well, because buffered data may reach the disk only here.
        return std::fclose(file) == 0 && written;
    }

private:
    std::string path_;
    std::vector<std::string> names_;
};

TEST(XmlReader, IncludesNestNoDeeperThanThirtyTwoFiles) {
    // 40 distinct files, each including the next as a child node N<n>: no file repeats, so
    // only the depth limit ends the chain, at the 33rd file.
    constexpr int kFiles = 40;
    // The order of these locals matters at the end of the test: the root goes first, then the
    // resolver it points to, and the folder with its files last.
    ScratchFolder folder;
    for (int n = 0; n < kFiles; ++n) {
        const std::string element = "N" + std::to_string(n);
        ASSERT_TRUE(folder.write("nest_" + std::to_string(n) + ".xml",
                                 "<" + element + "><:Include>nest_" + std::to_string(n + 1) + ".xml</:Include></" +
                                     element + ">\n"));
    }
    FolderResolver resolver(folder.path());
    ResTreeNode root(Text(), T(L"ProviderResourceTreeRoot"), false);
    root.installIncludePathResolver(&resolver);
    ASSERT_EQ(S_OK, root.loadFromFile(AnsiText((folder.path() + "nest_0.xml").c_str()), false, nullptr));

    ResTreeNode* deepest = &root;
    int depth = 0;
    // The step expression runs after ++depth in the body, so once N1 is found depth is 1 and the
    // next name looked for is N2. The loop ends at the first missing child and leaves deepest on
    // the last node found.
    for (ResTreeNode* next = ChildOf(root, L"N1"); next != nullptr;
         next = ChildOf(*next, (L"N" + std::to_wstring(depth + 1)).c_str())) {
        deepest = next;
        ++depth;
    }
    // nest_0.xml is merged into the root and makes no child, so the 32 files nest_0 to nest_31
    // give the children N1 to N31. The report about nest_32.xml is therefore on N31.
    EXPECT_EQ(31, depth);
    const std::wstring refused = L"Unable to find include file node: " +
                                 S(Text(AnsiText((folder.path() + "nest_32.xml").c_str()))) + L"\n";
    EXPECT_NE(std::wstring::npos, Errors(*deepest).find(refused)) << Errors(*deepest);
}

TEST(XmlReader, ParseErrorsAccumulateWithLineAndColumn) {
    FixtureTree tree;
    ASSERT_EQ(E_FAIL, LoadFixture(tree.root, L"malformed.xml", false));
    // What was read before the error stays in the tree: a failed load is not rolled back.
    EXPECT_EQ(L"1", S(tree.root.getString(T(L"Good"))));
    const std::wstring expat = S(Text(XML_ErrorString(XML_ERROR_TAG_MISMATCH)));
    const std::wstring file = S(FixtureResolver::Fixture(T(L"malformed.xml")));
    const std::wstring report = L"\nError on line 3 at column 9 of file \"" + file + L"\"\n   " + expat + L"\n";
    EXPECT_EQ(report, Errors(tree.root));
    ASSERT_EQ(E_FAIL, LoadFixture(tree.root, L"malformed.xml", false));
    // A new report is appended to the old text, so loading twice leaves the same report twice.
    EXPECT_EQ(report + report, Errors(tree.root));

    ResTreeNode node(T(L""), T(L"Root"), false);
    EXPECT_EQ(E_FAIL, node.loadFromString(T(L"<R>\n<a>"), false, nullptr));
    EXPECT_EQ(L"\nError on line 2 at column 3\n   " + S(Text(XML_ErrorString(XML_ERROR_NO_ELEMENTS))) + L"\n",
              Errors(node));
    EXPECT_EQ(E_FAIL, node.loadFromFile(AnsiText(FixtureResolver::Fixture(T(L"absent.xml"))), false, nullptr));
}

TEST(XmlReader, ValuesAndTheirAttributes) {
    ResTreeNode root(T(L""), T(L"ProviderResourceTreeRoot"), false);
    ASSERT_EQ(S_OK, root.loadFromString(T(LR"(<Root>
        <Plain>  trimmed  </Plain>
        <Kept xml:space="preserve">  kept  </Kept>
        <BinPath>a/b/c</BinPath>
        <Other type="path">C:\x/y</Other>
        <Label localize="true">jpn=X, eng=Y</Label>
        <Markup type="xml"><a z="2" k="v" K="w">dropped<b/></a></Markup>
        <Flat type="xml">just text</Flat>
        <Macro at="outer">#{ at }|#{none}|#{ open</Macro>
        <Sib name="sib"/>
        <Holder name="h"><Reserves>/sib, rel</Reserves></Holder>
        <Holder name="one"><Reserves> /sib </Reserves></Holder>
        <Dup>first</Dup><Dup>second</Dup>
        <Fixed replace="yes"><V>one</V><V>two</V></Fixed>
        <L name="list" ordered="true"><x>1</x><y>2</y><z next="y">3</z></L>
      </Root>)"),
                                        false, nullptr));
    EXPECT_EQ(L"trimmed", S(root.getString(T(L"Plain"))));
    EXPECT_EQ(L"  kept  ", S(root.getString(T(L"Kept"))));
    EXPECT_EQ(L"a\\b\\c", S(root.getString(T(L"BinPath"))));
    EXPECT_EQ(L"C:\\x\\y", S(root.getString(T(L"Other"))));
    // Same layout as in the localisation tests: chosen text, null character, full original.
    // English is chosen here although the jpn entry comes first.
    EXPECT_EQ(std::wstring(L"Y") + L'\0' + L"jpn=X, eng=Y", S(root.getString(T(L"Label"))));
    EXPECT_EQ(ResTreeNode::kLocalizedMember, root.findMember(T(L"Label")).member().kind);
    // Attributes by name, whatever the document's order; of two names that differ only in case
    // the first stays, with the later value.
    EXPECT_EQ(L"<a k=\"w\" z=\"2\"><b></b></a>", S(root.getString(T(L"Markup"))));
    EXPECT_EQ(L"just text", S(root.getString(T(L"Flat"))));
    // Blanks inside the braces do not matter for a known macro. An unknown name and a macro
    // without a closing brace stay in the text as they are.
    EXPECT_EQ(L"outer|#{none}|#{ open", S(root.getString(T(L"Macro"))));
    // The holder is /h, so /sib becomes ../sib, while rel is already relative and stays. The
    // second holder shows that a single entry is trimmed as well.
    EXPECT_EQ(L"../sib,rel", S(ChildOf(root, L"h")->getString(T(L"Reserves"))));
    EXPECT_EQ(L"../sib", S(ChildOf(root, L"one")->getString(T(L"Reserves"))));
    EXPECT_EQ(L"second", S(root.getString(T(L"Dup"))));
    // A repeated value normally replaces the earlier one, as Dup shows. Inside an element with
    // replace="yes" the first one stays.
    EXPECT_EQ(L"one", S(ChildOf(root, L"Fixed")->getString(T(L"V"))));
    // The attribute next="y" places z in front of y, although z comes last in the document.
    EXPECT_EQ((std::vector<std::wstring>{L"x=1:1", L"z=1:3", L"y=1:2"}), MemberLines(*ChildOf(root, L"list")));
}

TEST(XmlReader, OrderingAndTextKindsFollowTheTagUnlessAttributesSayOtherwise) {
    ResTreeNode root(T(L""), T(L"ProviderResourceTreeRoot"), false);
    ASSERT_EQ(S_OK, root.loadFromString(T(LR"(<Root>
        <Target name="target"/><Module name="module"/><FooList name="fooList"/>
        <Foo name="foo"/><Resource name="resource"/><Target name="keyedTarget" ordered="no"/>
        <Holder name="h">
          <LibDir>a/b</LibDir>
          <KeptPath type="text">a/b</KeptPath>
          <Uses type="ref-list">/foo, rel</Uses>
          <Reserves type="text">/foo</Reserves>
        </Holder>
      </Root>)"),
                                        false, nullptr));
    struct Case {
        const wchar_t* name;
        bool ordered;
    };
    // Registered types are ordered when they or a base are lists, other tags when they end in List.
    const Case cases[] = {
        {L"target", true}, {L"module", true},    {L"fooList", true},
        {L"foo", false},   {L"resource", false}, {L"keyedTarget", false},
    };
    // module is ordered because ResourceList is among its types, while resource alone is not.
    // keyedTarget has the same type as target, but its ordered="no" overrides the type.
    for (const Case& c : cases) {
        ResTreeNode* node = ChildOf(root, c.name);
        ASSERT_NE(nullptr, node) << c.name;
        EXPECT_EQ(c.ordered, node->isOrdered()) << c.name;
    }
    ResTreeNode* holder = ChildOf(root, L"h");
    ASSERT_NE(nullptr, holder);
    // The tag LibDir is enough to turn slashes into backslashes, and type="text" switches that off
    // for KeptPath. It works the same way for references: ref-list makes the entries of Uses
    // relative, while text leaves Reserves as written.
    EXPECT_EQ(L"a\\b", S(holder->getString(T(L"LibDir"))));
    EXPECT_EQ(L"a/b", S(holder->getString(T(L"KeptPath"))));
    EXPECT_EQ(L"../foo,rel", S(holder->getString(T(L"Uses"))));
    EXPECT_EQ(L"/foo", S(holder->getString(T(L"Reserves"))));
}

TEST(XmlReader, NameRangesAliasesAndLinks) {
    ResTreeNode root(T(L""), T(L"ProviderResourceTreeRoot"), false);
    ASSERT_EQ(S_OK, root.loadFromString(T(LR"(<Root>
        <Chan names="AI[ch=0..2]"><Text>#{name}:#{ch}</Text></Chan>
        <Single names="S"><Text>#{name}:#{ch}</Text></Single>
        <Target name="t"/>
        <:Link>/t</:Link>
        <:Link name="named">t</:Link>
        <:link name="gone">/nowhere</:link>
      </Root>)"),
                                        false, nullptr));
    for (const wchar_t* name : {L"AI0", L"AI1", L"AI2"}) {
        ResTreeNode* chan = ChildOf(root, name);
        ASSERT_NE(nullptr, chan) << name;
        EXPECT_EQ(L"Chan", S(chan->type()));
        // Each node of the range gets its own name and number put into the text, so AI1 holds
        // "AI1:1". name[2] is the digit after "AI".
        EXPECT_EQ(std::wstring(name) + L":" + std::wstring(1, name[2]), S(chan->getString(T(L"Text"))));
    }
    // A names attribute without a range makes one node and fills in nothing, so both macros stay
    // as text.
    EXPECT_EQ(L"#{name}:#{ch}", S(ChildOf(root, L"S")->getString(T(L"Text"))));
    // The link without a name points to /t, and t must still be the real child afterwards: ChildOf
    // accepts only child members, so it would return null if the link had taken its place.
    EXPECT_EQ(ChildOf(root, L"t"), root.nodeAt(root.findMember(T(L"t"))));
    EXPECT_EQ(ChildOf(root, L"t"), root.findNode(T(L"named"), nullptr));
    // An unresolved link leaves a text that names its target, stored under the tag and not under
    // its name attribute "gone". It is found as ":Link" since members are looked up in any case.
    EXPECT_EQ(L"UNRESOLVED LINK: /nowhere", S(root.getString(T(L":Link"))));
    // The unresolved link's member is named by its tag as written.
    EXPECT_EQ(L":link", S(root.findMember(T(L":Link")).name()));

    ResTreeNode huge(T(L""), T(L"Root"), false);
    EXPECT_EQ(E_FAIL, huge.loadFromString(T(L"<R><C names=\"x[0..99999]\"/></R>"), false, nullptr));
    EXPECT_NE(std::wstring::npos, Errors(huge).find(L"\n   Name range too large: x[0..99999]\n"));
    // The range is refused as a whole before a node is made, so not even the first one, x0,
    // exists.
    EXPECT_EQ(nullptr, ChildOf(huge, L"x0"));
}

// The macros of a text are the attributes of the open elements, outer ones first, and
// "document-root"; neither "name" nor an alias list's variable is one while the text is read.
TEST(XmlReader, MacrosComeFromTheOpenElementsOuterFirst) {
    struct Case {
        const wchar_t* document;
        const wchar_t* node;
        const wchar_t* member;
        const wchar_t* expected;
    };
    // As soon as there is one macro, an unknown one is rewritten without its blanks: "#{ x }"
    // becomes "#{x}". The outer at wins over the inner one. In the prototype p no open element has
    // k, so #{k} waits there until c supplies 7. The range variable k gives c2 the value 2,
    // although an outer attribute k says attr.
    const Case cases[] = {
        // No macro at all: the text stays exactly as written.
        {L"<Single>#{ x }</Single>", L"/", L"Single", L"#{ x }"},
        {L"<Single a='1'>#{ x }|#{ A }</Single>", L"/", L"Single", L"#{x}|1"},
        {L"<Top name='top' at='outer'><In name='in' at='inner'><V>#{AT}|#{document-root}|#{name}</V></In></Top>",
         L"/top/in", L"V", L"outer|/top|#{name}"},
        {L"<Top name='top'><P name='p'><V>#{k}|#{document-root}</V></P>"
         L"<C name='c' prototype='#{document-root}/p' k='7'/></Top>",
         L"/top/c", L"V", L"7|/top"},
        {L"<Top name='top' k='attr'><C names='c[k=1..2]'><V>#{k}</V></C></Top>", L"/top/c2", L"V", L"2"},
    };
    for (const Case& test : cases) {
        ResTreeNode root(T(L""), T(L"ProviderResourceTreeRoot"), false);
        // Loaded as a child, so a named document element sits below the root and document-root is
        // /top. A bare value makes no node, which is why the Single cases look at "/".
        ASSERT_EQ(S_OK, root.loadFromString(T(test.document), true, nullptr)) << test.document;
        ResTreeNode* node = root.findNode(T(test.node), nullptr);
        ASSERT_NE(nullptr, node) << test.document;
        EXPECT_EQ(test.expected, S(node->getString(T(test.member)))) << test.document;
    }
}

TEST(XmlReader, DeferredLoadsRunOnFirstNeedParentFirst) {
    FixtureTree tree;
    ResTreeNode* child = nullptr;
    tree.root.addChild(T(L"c"), T(L"Node"), false, nullptr, child);
    tree.root.setString(T(L":DeferredLoadPath"), T(L"deferred_parent.xml"));
    // The entry ".." names the parent, whose own deferred file is to be loaded before
    // deferred_child.xml.
    child->setString(T(L":DeferredLoadPath"), T(L".., deferred_child.xml"));

    // No load is called for: asking for a value that only the file contains is what starts it.
    EXPECT_EQ(L"c", S(child->getString(T(L"FromChildFile"))));
    EXPECT_TRUE(child->findLoadedMember(T(L":DeferredLoadPath")) == child->membersEnd());
    EXPECT_EQ(L"p", S(tree.root.getString(T(L"FromParentFile"))));
    // The path member is gone after the load, so there is nothing left to do and the call returns
    // S_FALSE.
    EXPECT_EQ(S_FALSE, child->loadDeferredMembers());
}

TEST(XmlReader, ReservationCycleFromADescriptionEnds) {
    FixtureTree tree;
    ASSERT_EQ(S_OK, LoadFixture(tree.root, L"reserve_cycle.xml", false));
    ResTreeNode* a = ChildOf(tree.root, L"a");
    ASSERT_NE(nullptr, a);
    EXPECT_EQ(L"../b", S(a->getString(T(L"Reserves"))));
    EXPECT_EQ(ResTreeNode::kReserveRead, a->reserve(T(L"O"), ResTreeNode::kReserveRead));
    // Reserving a also reserves b, which a names in Reserves, and the entry for O is recorded
    // there once.
    EXPECT_EQ(L"O:=r", S(ChildOf(tree.root, L"b")->getString(T(L"OVHWReservation"))));
}

// Exactly two full pieces of 4096 bytes, then an empty final one.
TEST(XmlReader, FileOfExactlyTwoPieces) {
    char folder[MAX_PATH] = {};
    ASSERT_NE(0u, GetTempPathA(MAX_PATH, folder));
    const std::string path = std::string(folder) + "restree_8192.xml";
    std::string body = "<R><V>";
    const std::string tail = "</V></R>";
    // The tags take 6 and 8 bytes, so 8192 - 14 = 8178 characters of filler bring the file to
    // exactly 8192 bytes. Any change to the tags is balanced here, but the 14 in the length check
    // below would have to follow.
    body.append(8192 - body.size() - tail.size(), 'x');
    body += tail;
    ASSERT_EQ(8192u, body.size());
    std::FILE* file = std::fopen(path.c_str(), "wb");
    ASSERT_NE(nullptr, file);
    std::fwrite(body.data(), 1, body.size(), file);
    std::fclose(file);

    ResTreeNode node(T(L""), T(L"Root"), false);
    EXPECT_EQ(S_OK, node.loadFromFile(AnsiText(path.c_str()), false, nullptr));
    ASSERT_NE(nullptr, node.getString(T(L"V")));
    EXPECT_EQ(8192u - 14u, node.getString(T(L"V"))->Length());
    DeleteFileA(path.c_str());
}

TEST(XmlReader, LoadDeliversItsChangesOnceAtTheEnd) {
    ResTreeNode node(T(L""), T(L"Root"), false);
    RecordingObserver seen;
    // The mask takes the low 16 bits except 0x20, so changes that carry only that bit are not
    // delivered to this observer.
    node.addObserver(&seen, 0xFFFF & ~0x20u, 1);
    ASSERT_EQ(S_OK, node.loadFromString(T(L"<R><a>1</a><b>2</b><C name=\"c\"/></R>"), false, nullptr));
    // Three elements were read, yet there is a single call, whose bits 0x100 and 0x8 are combined
    // into 0x108. A delivery for each member would make this list longer.
    EXPECT_EQ((std::vector<std::uint32_t>{0x108}), seen.bits());
}

} // namespace
