// The stand-in host's project file: what it writes, what it reads back, and what it refuses.

#include "HostProject.h"
#include "HostResultText.h"
#include "HostResults.h"
#include "ProjectFile.h"
#include "support/TemporaryFolder.h"
#include "support/HeapCounter.h"

#include <gtest/gtest.h>

#include <climits>
#include <fstream>
#include <sstream>
#include <string>

namespace {

using paxum::test::TemporaryFolder;

// {4C1D2B9E-77A0-4E8B-8F11-0A6B3C5D7E91}: items of this type are plain project items.
constexpr GUID kFolderType = {0x4C1D2B9E, 0x77A0, 0x4E8B, {0x8F, 0x11, 0x0A, 0x6B, 0x3C, 0x5D, 0x7E, 0x91}};
// The first real-time target type: the host gives such items its own target object.
constexpr GUID kTargetType = {0x65C03125, 0xDF71, 0x4D3D, {0xB4, 0xEF, 0x78, 0xB4, 0x3D, 0x8C, 0x9B, 0xA4}};

// Gives a fixed, readable GUID in which only the first field varies, so expected texts can spell
// it out: IdNumber(7) prints as {00000007-1111-2222-3333-444444444444}.
GUID IdNumber(unsigned long n) {
    return GUID{n, 0x1111, 0x2222, {0x33, 0x33, 0x44, 0x44, 0x44, 0x44, 0x44, 0x44}};
}

// Binary mode keeps line ends untranslated, so the comparisons below are of the exact bytes on
// disk. A file that cannot be opened gives an empty string rather than an error.
std::string ReadBytes(const std::wstring& path) {
    std::ifstream file(path.c_str(), std::ios::binary);
    std::ostringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

std::wstring TypeName(HostProperty::Type type) {
    switch (type) {
        case HostProperty::Type::Bool: return L"bool";
        case HostProperty::Type::Int32: return L"i32";
        case HostProperty::Type::UInt32: return L"u32";
        case HostProperty::Type::Int64: return L"i64";
        case HostProperty::Type::Text: return L"text";
    }
    // Reached only by a value outside the enumerators above. There is no default label, so a
    // compiler can still warn when a new type is missing from the switch.
    return L"?";
}

// Everything a project file carries of an item and its subtree, one line per item or property.
void Describe(const HostProjectItem& item, const std::wstring& indent, std::wstring& out) {
    // A GUID in braces takes 38 characters plus the terminating zero, so 40 is enough for
    // StringFromGUID2.
    wchar_t id[40] = {};
    wchar_t type[40] = {};
    StringFromGUID2(item.Id(), id, 40);
    StringFromGUID2(item.Type(), type, 40);
    out += indent + L"item " + type + L" " + id + L" [" + item.Name() + L"]\n";
    // Number and text are both printed whatever the type is, and the persist flag too, so a value
    // kept in the wrong field or a lost flag changes the line.
    for (const auto& [key, property] : item.Bag()->Properties()) {
        out += indent + L"  " + key + L" " + TypeName(property.type) + L" " + std::to_wstring(property.number) +
               L" [" + property.text + L"]" + (property.persist ? L" persist" : L"") + L"\n";
    }
    // Children follow in their stored order, two spaces deeper than their parent, so a moved or
    // reordered item gives a different text.
    for (const HostComPtr<HostProjectItem>& child : item.Children()) {
        Describe(*child.Get(), indent + L"  ", out);
    }
}

// The root is not described as an item of its own: its properties become "top" lines with key,
// type and text, and its children start without indent.
std::wstring DescribeItems(const HostProject& project) {
    std::wstring out;
    for (const auto& [key, property] : project.Root()->Bag()->Properties()) {
        out += L"top " + key + L" " + TypeName(property.type) + L" [" + property.text + L"]\n";
    }
    for (const HostComPtr<HostProjectItem>& child : project.Root()->Children()) {
        Describe(*child.Get(), L"", out);
    }
    return out;
}

// Gives each test two empty projects and a folder of its own. Tests fill and save first_; second_
// is the one that files are loaded into.
class HostProjectFileTest : public ::testing::Test {
protected:
    void TearDown() override {
        // Both projects are closed and released before the count is taken, because the fixture's
        // own pointers would otherwise keep objects alive. Pointers local to a test body are
        // already gone when TearDown runs, so anything left over was leaked.
        first_->Close();
        second_->Close();
        first_.Reset();
        second_.Reset();
        EXPECT_EQ(0, HostLiveObjectCount());
    }

    // Saves the project and answers the file's bytes.
    std::string Save(const HostProject& project, const std::wstring& name) {
        std::wstring error;
        // EXPECT rather than ASSERT, because the fatal assertions of GoogleTest work only in
        // functions that return void. After a failed save the bytes are still read and returned.
        EXPECT_EQ(S_OK, SaveProjectFile(project, folder_.Path() + L"\\" + name, error));
        EXPECT_EQ(L"", error);
        return ReadBytes(folder_.Path() + L"\\" + name);
    }

    TemporaryFolder folder_;
    HostComPtr<HostProject> first_ = HostProject::Create();
    HostComPtr<HostProject> second_ = HostProject::Create();
};

// Compares a whole small file byte for byte, so indentation, attribute order and line ends are
// part of the checked form. Properties come out in key order, not in the order they were set: "t"
// is set after "w" but stands between "i" and "u".
TEST_F(HostProjectFileTest, WritesPersistedPropertiesInItsDocumentedForm) {
    HostPropertyBag* top = first_->Root()->Bag();
    // The last argument is the persist flag: properties set with 1 appear in the expected file,
    // the one set with 0 does not.
    top->SetText(L"Project.Note", L"bench", 1);
    HostComPtr<HostProjectItem> target = first_->Root()->AddChild(IdNumber(1), kTargetType, L"RT <1> & \"A\"", {});
    HostPropertyBag* bag = target->Bag();
    bag->SetBool(L"b", TRUE, 1);
    bag->SetInt32(L"i", INT_MIN, 1);
    bag->SetUInt32(L"u", 0xFFFFFFFFu, 1);
    bag->SetInt64(L"w", LLONG_MIN, 1);
    // Line feed, tab and carriage return must be written as character references, because an XML
    // reader turns the raw characters into spaces or line feeds inside an attribute. The
    // apostrophes can stay as they are, since the attributes are delimited by double quotes.
    bag->SetText(L"t", L"line 1\nline\t2\r'&'", 1);
    bag->SetInt32(L"_logicItemPtr", 0x1234, 0);
    // An item with an empty name still gets its name attribute, and one without properties or
    // children is closed in its own tag.
    target->AddChild(IdNumber(2), kFolderType, L"", {});

    EXPECT_EQ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
              "<project version=\"1\">\n"
              "  <property key=\"Project.Note\" type=\"text\" value=\"bench\"/>\n"
              "  <item type=\"{65C03125-DF71-4D3D-B4EF-78B43D8C9BA4}\" name=\"RT &lt;1&gt; &amp; &quot;A&quot;\" "
              "id=\"{00000001-1111-2222-3333-444444444444}\">\n"
              "    <property key=\"b\" type=\"boolean\" value=\"true\"/>\n"
              "    <property key=\"i\" type=\"int32\" value=\"-2147483648\"/>\n"
              "    <property key=\"t\" type=\"text\" value=\"line 1&#10;line&#9;2&#13;'&amp;'\"/>\n"
              "    <property key=\"u\" type=\"uint32\" value=\"4294967295\"/>\n"
              "    <property key=\"w\" type=\"int64\" value=\"-9223372036854775808\"/>\n"
              "    <item type=\"{4C1D2B9E-77A0-4E8B-8F11-0A6B3C5D7E91}\" name=\"\" "
              "id=\"{00000002-1111-2222-3333-444444444444}\"/>\n"
              "  </item>\n"
              "</project>\n",
              Save(*first_, L"small.xml"));
}

// Saves first_, loads the file into second_, then compares the two both as file bytes and as
// described items. The values sit at the ends of their ranges and the texts hold characters that
// are easily lost on the way.
TEST_F(HostProjectFileTest, LoadAfterSaveGivesTheSameProjectAndTheSameBytes) {
    first_->Root()->Bag()->SetText(L"Project.Note", L"top", 1);
    first_->Root()->Bag()->SetBool(L"Project.Open", TRUE, 0);
    // U+1F600 lies outside the basic plane, so on Windows it is a surrogate pair in the wide
    // string and has to survive the conversion to UTF-8 and back.
    HostComPtr<HostProjectItem> target = first_->Root()->AddChild(kTargetType, L"Zielsystem \u00C4\u20AC\U0001F600");
    target->Bag()->SetText(L"alias.name", L"<RT & \"1\">", 1);
    HostComPtr<HostProjectItem> master = target->AddChild(kFolderType, L"Master");
    HostPropertyBag* bag = master->Bag();
    bag->SetBool(L"ECAT.Flag", FALSE, 1);
    bag->SetInt32(L"ECAT.Min", INT_MIN, 1);
    bag->SetInt32(L"ECAT.Max", INT_MAX, 1);
    bag->SetUInt32(L"ECAT.Slave.VendorID", 0xFFFFFFFFu, 1);
    bag->SetInt64(L"ECAT.Big", LLONG_MAX, 1);
    bag->SetInt64(L"ECAT.Small", LLONG_MIN, 1);
    // An empty text must come back as a property with an empty value, not disappear.
    bag->SetText(L"ECAT.Name", L"", 1);
    // The key itself is not plain ASCII, and the value ends with a space that must not be trimmed.
    bag->SetText(L"Schl\u00FCssel \u00DF", L"\u65E5\u672C \U0001F600 \t\n\r end ", 1);
    bag->SetInt32(L"_logicItemPtr", 0x1234, 0);
    master->AddChild(kFolderType, L"Slave 1")->Bag()->SetUInt32(L"ECAT.Slave.PositionAddress", 1, 1);
    master->AddChild(kFolderType, L"Slave 2");
    first_->Root()->AddChild(kFolderType, L"Second top");

    const std::string written = Save(*first_, L"first.xml");
    EXPECT_EQ(std::string::npos, written.find("_logicItemPtr")) << "runtime properties are not saved";
    EXPECT_EQ(std::string::npos, written.find("Project.Open"));

    std::wstring error;
    // Fatal on failure, since the rest of the test has nothing to compare without the loaded
    // project.
    ASSERT_EQ(S_OK, LoadProjectFile(*second_, folder_.Path() + L"\\first.xml", error)) << error;
    EXPECT_EQ(L"", error);
    // The ids were not given to AddChild here, so equal bytes also show that loading takes the ids
    // from the file instead of making new ones.
    EXPECT_EQ(written, Save(*second_, L"second.xml"));

    // The same project, less what it kept only while running.
    first_->Root()->Bag()->RemoveProperty(L"Project.Open");
    bag->RemoveProperty(L"_logicItemPtr");
    // Equal bytes alone would also result if something were dropped in both saves. Comparing the
    // projects in memory catches that.
    std::wstring expected = DescribeItems(*first_);
    // Read properties are persisted ones, whatever flag they were set with.
    EXPECT_EQ(expected, DescribeItems(*second_));

    // Target items read from a file are target items.
    HostProjectItem* loadedTarget = second_->FindItemById(target->Id());
    ASSERT_NE(nullptr, loadedTarget);
    HostComPtr<IovTargetItem> targetItem;
    EXPECT_EQ(S_OK, targetItem.QueryFrom(static_cast<IovProjectItem*>(loadedTarget)));
}

TEST_F(HostProjectFileTest, RefusesBadFilesNamingFileAndLineAndLoadsNothing) {
    // Both fragments stop before the tag ends, so a case can close it, open it for content or add
    // another attribute.
    const std::string item = "<item type=\"{4C1D2B9E-77A0-4E8B-8F11-0A6B3C5D7E91}\" name=\"A\" "
                             "id=\"{00000001-1111-2222-3333-444444444444}\"";
    const std::string property = "<property key=\"K\" type=\"";
    const struct {
        const char* what;
        std::string file;
        std::string message;
    } cases[] = {
        {"not well-formed", "<project version=\"1\">\n" + item + ">\n</project>\n",
         "3: mismatched tag"},
        {"empty", "", "1: no element found"},
        {"document type", "<!DOCTYPE project [<!ENTITY e \"x\">]>\n<project version=\"1\"/>\n",
         "1: document type declarations are not allowed"},
        {"other top element", "<projekt version=\"1\"/>", "1: the top element is \"projekt\", not \"project\""},
        {"version", "<project version=\"2\"/>", "1: project: version \"2\" is not supported (only \"1\")"},
        {"unknown element", "<project version=\"1\">\n\n<folder/></project>", "3: unknown element \"folder\""},
        {"item in property", "<project version=\"1\">\n" + property + "text\" value=\"\">\n" + item + "/>",
         "3: \"item\" is not allowed inside \"property\""},
        {"text", "<project version=\"1\">x</project>", "1: text is not allowed between elements"},
        {"unknown type", "<project version=\"1\">\n" + item + ">\n  " + property + "float\" value=\"1\"/>",
         "3: property \"K\": unknown type \"float\""},
        {"unknown attribute", "<project version=\"1\">\n" + item + " colour=\"red\"/>",
         "2: item: unknown attribute \"colour\""},
        {"missing attribute", "<project version=\"1\">\n<item type=\"{4C1D2B9E-77A0-4E8B-8F11-0A6B3C5D7E91}\" "
                              "name=\"A\"/>",
         "2: item: missing attribute \"id\""},
        {"missing value", "<project version=\"1\">\n" + property + "text\"/>",
         "2: property: missing attribute \"value\""},
        {"duplicate id", "<project version=\"1\">\n" + item + ">\n" + item + "/>\n</item></project>",
         "3: item \"A\": item id {00000001-1111-2222-3333-444444444444} is already the id of the item on line 2"},
        {"duplicate key", "<project version=\"1\">\n" + property + "text\" value=\"a\"/>\n" + property +
                              "int32\" value=\"1\"/>",
         "3: property \"K\": the key is given twice in one item"},
        {"bad guid", "<project version=\"1\">\n<item type=\"4C1D2B9E-77A0-4E8B-8F11-0A6B3C5D7E91\" name=\"A\" "
                     "id=\"{00000001-1111-2222-3333-444444444444}\"/>",
         "2: item \"A\": type \"4C1D2B9E-77A0-4E8B-8F11-0A6B3C5D7E91\" is not a GUID in braces"},
    };
    // All cases share second_. That works only because a refused load leaves it empty, as loading
    // into a project that has items is refused for that reason alone.
    for (const auto& c : cases) {
        const std::wstring path = folder_.Write(L"bad.xml", c.file);
        std::wstring error;
        EXPECT_EQ(kHostInvalidProjectFile, LoadProjectFile(*second_, path, error)) << c.what;
        std::wstring expected = path + L":";
        // The expected messages are plain ASCII, so widening them character by character is exact.
        for (const char ch : c.message) {
            expected += static_cast<wchar_t>(ch);
        }
        EXPECT_EQ(expected, error) << c.what;
        // In the two duplicate cases a valid item or property comes before the fault, so these
        // checks show that what was read up to then does not stay in the project.
        EXPECT_TRUE(second_->Root()->Children().empty()) << c.what;
        EXPECT_EQ(0u, second_->Root()->Bag()->Count()) << c.what;
    }
}

TEST_F(HostProjectFileTest, RefusesValuesThatDoNotFitTheirType) {
    // The numbers lie one step outside their range: 2147483648 is one more than the largest int32,
    // 4294967296 is 2 to the 32nd, 9223372036854775808 is 2 to the 63rd. The rest fix the
    // notation: no plus sign, no leading space, no hexadecimal, no fraction, and booleans in lower
    // case only.
    const struct {
        const char* type;
        const char* value;
        const char* kind;
    } cases[] = {
        {"boolean", "1", "a boolean (true or false)"},
        {"boolean", "TRUE", "a boolean (true or false)"},
        {"int32", "2147483648", "a signed 32-bit number"},
        {"int32", "-2147483649", "a signed 32-bit number"},
        {"int32", "+5", "a signed 32-bit number"},
        {"int32", " 5", "a signed 32-bit number"},
        {"int32", "", "a signed 32-bit number"},
        {"uint32", "-1", "an unsigned 32-bit number"},
        {"uint32", "4294967296", "an unsigned 32-bit number"},
        {"uint32", "0x10", "an unsigned 32-bit number"},
        {"uint32", "abc", "an unsigned 32-bit number"},
        {"int64", "9223372036854775808", "a signed 64-bit number"},
        {"int64", "1.5", "a signed 64-bit number"},
    };
    for (const auto& c : cases) {
        const std::string file = std::string("<project version=\"1\">\n\n<property key=\"ECAT.Slave.VendorID\" type=\"") +
                                 c.type + "\" value=\"" + c.value + "\"/>\n</project>\n";
        const std::wstring path = folder_.Write(L"value.xml", file);
        std::wstring error;
        EXPECT_EQ(kHostInvalidProjectFile, LoadProjectFile(*second_, path, error)) << c.type << " " << c.value;
        const std::string expected = std::string(":3: property \"ECAT.Slave.VendorID\": value \"") + c.value +
                                     "\" is not " + c.kind;
        EXPECT_EQ(path + std::wstring(expected.begin(), expected.end()), error);
        EXPECT_EQ(0u, second_->Root()->Bag()->Count());
    }
}

// Repeats the same load with the refusal set one heap allocation later each time, until a load
// gets through. So the failure is tried at one allocation after another, not just at a chosen one.
TEST_F(HostProjectFileTest, ALoadThatRunsOutOfMemoryLeavesTheProjectAsItWasAndLeaksNothing) {
    HostComPtr<HostProjectItem> target = first_->Root()->AddChild(kTargetType, L"Target");
    target->Bag()->SetText(L"alias.name", L"RT1", 1);
    HostComPtr<HostProjectItem> folder = target->AddChild(kFolderType, L"Folder");
    folder->Bag()->SetUInt32(L"ECAT.Index", 3, 1);
    folder->AddChild(kFolderType, L"Below");
    first_->Root()->Bag()->SetText(L"Project.Note", L"note", 1);
    Save(*first_, L"source.xml");
    const std::wstring path = folder_.Path() + L"\\source.xml";

    std::uint32_t refused = 0;
    for (std::uint32_t first = 1;; ++first) {
        // Counted before the project exists and again after the inner block has destroyed project
        // and error text, so both counts cover the same state.
        const std::size_t before = qx::test::LiveHeapBlocks();
        HRESULT result = S_OK;
        {
            HostComPtr<HostProject> project = HostProject::Create();
            // A property already there must survive a failed load, which is why the count below is
            // 1 and not 0. It does not stop the load either: the last round succeeds with it in
            // place.
            project->Root()->Bag()->SetBool(L"Project.Open", TRUE, 0);
            std::wstring error;
            {
                // The refusal lasts only for the load. The checks after it allocate memory
                // themselves and need a working heap.
                qx::test::HeapRefusal refusal(first);
                result = LoadProjectFile(*project, path, error);
            }
            if (result != S_OK) {
                EXPECT_EQ(E_OUTOFMEMORY, result) << "heap allocation " << first;
                EXPECT_TRUE(project->Root()->Children().empty()) << "heap allocation " << first;
                EXPECT_EQ(1u, project->Root()->Bag()->Count()) << "heap allocation " << first;
            }
            // Closed and released in every round, failed or not, before the blocks are counted
            // again.
            project->Close();
        }
        EXPECT_EQ(before, qx::test::LiveHeapBlocks()) << "heap allocation " << first;
        if (result == S_OK) {
            break;
        }
        ++refused;
    }
    // Guards against a test that proves nothing: if no allocation were refused, the first load
    // would succeed and the loop would end at once.
    EXPECT_GT(refused, 10u);
}

TEST_F(HostProjectFileTest, LoadNeedsAReadableFileAndAnEmptyProject) {
    std::wstring error;
    const std::wstring missing = folder_.Path() + L"\\missing.xml";
    // With no content to point at, the message gives the path and the system's text for the error,
    // without a line number.
    EXPECT_EQ(HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND), LoadProjectFile(*second_, missing, error));
    EXPECT_EQ(missing + L": cannot be read: " + HostResultText(HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND)), error);

    const std::wstring path = folder_.Write(L"good.xml", "<project version=\"1\"/>");
    // The file is valid, so the item already in the project is the only reason for the refusal,
    // and it must still be there afterwards.
    second_->Root()->AddChild(kFolderType, L"Already there");
    EXPECT_EQ(E_UNEXPECTED, LoadProjectFile(*second_, path, error));
    EXPECT_EQ(1u, second_->Root()->Children().size());
}

TEST_F(HostProjectFileTest, SaveRefusesTextsThatXmlCannotCarryAndKeepsTheOldFile) {
    // The content need not be a project. It is only a mark that any write to the file would
    // change.
    const std::wstring path = folder_.Write(L"kept.xml", "old");
    HostComPtr<HostProjectItem> item = first_->Root()->AddChild(IdNumber(7), kFolderType, L"Item", {});
    // XML 1.0 does not allow U+0007 even as a character reference, so escaping cannot help. The
    // other two texts hold a high surrogate followed by a space and a low surrogate with nothing
    // before it; neither is a character.
    const struct {
        const wchar_t* text;
        const char* fault;
    } cases[] = {
        {L"bell \a", "holds the character U+0007, which XML cannot carry"},
        {L"half \xD800 pair", "holds a surrogate without its partner"},
        {L"\xDC00", "holds a surrogate without its partner"},
    };
    for (const auto& c : cases) {
        // Sets the same key again, so each round replaces the text of the round before and only
        // one fault is present.
        item->Bag()->SetText(L"K", c.text, 1);
        std::wstring error;
        EXPECT_EQ(kHostInvalidProjectFile, SaveProjectFile(*first_, path, error));
        // A fault found while saving has no line in a file, so the message names the item by its
        // id and the property by its key.
        const std::string expected = std::string(": item {00000007-1111-2222-3333-444444444444}: property \"K\" ") + c.fault;
        EXPECT_EQ(path + std::wstring(expected.begin(), expected.end()), error);
        // The refusal must come without truncating or replacing the file already at that path.
        EXPECT_EQ("old", ReadBytes(path));
    }
}

}  // namespace
