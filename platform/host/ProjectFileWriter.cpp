/*
 * Writes a project as indented XML into one string. The walk starts at the top item, whose
 * properties go straight under the project element, and goes down recursively, each item giving
 * its persisted properties before its children. Names, keys and text values pass through one
 * escaping step, which appends them as UTF-8 or ends the whole write with an exception that names
 * the item. The string is moved out at the end, so a writer object serves one project.
 */
#include "ProjectFileWriter.h"

#include "HostProject.h"
#include "HostUtf8.h"
#include "ProjectFileValues.h"

#include <cstdio>

namespace {

class Writer {
public:
    std::string Write(const HostProjectItem& root) {
        out_ = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<project version=\"1\">\n";
        // Depth 1 indents by two spaces, one level inside the project element.
        WriteContent(root, 1);
        out_ += "</project>\n";
        return std::move(out_);
    }

private:
    void WriteContent(const HostProjectItem& item, size_t depth) {
        for (const auto& [key, property] : item.Bag()->Properties()) {
            // Runtime properties are left out here; HasContent has to apply the same test, or an
            // item would get an empty pair of tags or lose its content.
            if (property.persist) {
                WriteProperty(item, key, property, depth);
            }
        }
        for (const HostComPtr<HostProjectItem>& child : item.Children()) {
            WriteItem(*child.Get(), depth);
        }
    }

    void WriteItem(const HostProjectItem& item, size_t depth) {
        Indent(depth);
        out_ += "<item type=\"" + ProjectFileGuidText(item.Type()) + "\" name=\"";
        // A null key tells Refuse that the item's name is at fault, not a property.
        Escaped(item.Name(), item, nullptr);
        out_ += "\" id=\"" + ProjectFileGuidText(item.Id()) + "\"";
        if (!HasContent(item)) {
            out_ += "/>\n";
            return;
        }
        out_ += ">\n";
        WriteContent(item, depth + 1);
        Indent(depth);
        out_ += "</item>\n";
    }

    void WriteProperty(const HostProjectItem& item, const std::wstring& key, const HostProperty& property,
                       size_t depth) {
        Indent(depth);
        out_ += "<property key=\"";
        Escaped(key, item, &key);
        out_ += "\" type=\"";
        out_ += ProjectFileTypeName(property.type);
        out_ += "\" value=\"";
        if (property.type == HostProperty::Type::Text) {
            Escaped(property.text, item, &key);
        } else {
            out_ += ProjectFileNumberText(property);
        }
        out_ += "\"/>\n";
    }

    static bool HasContent(const HostProjectItem& item) noexcept {
        if (!item.Children().empty()) {
            return true;
        }
        for (const auto& entry : item.Bag()->Properties()) {
            if (entry.second.persist) {
                return true;
            }
        }
        return false;
    }

    void Indent(size_t depth) { out_.append(depth * 2, ' '); }

    // The text in an attribute value: markup characters as entities, and tab, line feed and
    // carriage return as character references, which a reader's attribute normalisation keeps.
    void Escaped(const std::wstring& text, const HostProjectItem& item, const std::wstring* key) {
        std::wstring escaped;
        for (const wchar_t c : text) {
            // Each replacement is appended whole to a separate string, so the & that it brings in
            // is not escaped again: a<b becomes a&lt;b.
            switch (c) {
                case L'&': escaped += L"&amp;"; break;
                case L'<': escaped += L"&lt;"; break;
                case L'>': escaped += L"&gt;"; break;
                case L'"': escaped += L"&quot;"; break;
                case L'\t': escaped += L"&#9;"; break;
                case L'\n': escaped += L"&#10;"; break;
                case L'\r': escaped += L"&#13;"; break;
                default:
                    // Tab, line feed and carriage return were handled above, so this catches the
                    // other control characters and the two code units that XML 1.0 excludes.
                    if (c < 0x20 || c == 0xFFFE || c == 0xFFFF) {
                        char code[16];
                        std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(c));
                        Refuse(item, key, std::string("holds the character ") + code + ", which XML cannot carry");
                    }
                    escaped += c;
            }
        }
        // A lone surrogate passes the loop above and is found only here, during the conversion to
        // UTF-8.
        if (!AppendUtf8(escaped, out_)) {
            Refuse(item, key, "holds a surrogate without its partner");
        }
    }

    // The message reads like: item {...}: property "K" holds the character U+0007, which XML
    // cannot carry.
    [[noreturn]] static void Refuse(const HostProjectItem& item, const std::wstring* key, const std::string& what) {
        std::string message = "item " + ProjectFileGuidText(item.Id());
        if (key != nullptr) {
            std::string keyText;
            if (!AppendUtf8(*key, keyText)) {
                // The key itself may be the text with the lone surrogate, and then it cannot be
                // shown in the UTF-8 message.
                keyText = "?";
            }
            message += ": property \"" + keyText + "\"";
        } else {
            message += ": the name";
        }
        throw ProjectFileUnwritable(message + " " + what);
    }

    std::string out_;
};

}  // namespace

// The project must be open, as its root is dereferenced unchecked; SaveProjectFile tests this
// before calling.
std::string WriteProjectFile(const HostProject& project) {
    return Writer().Write(*project.Root());
}
