/*
 * Turns the bytes of a project file into a tree of items and properties, or into one fault with
 * its line. Expat drives the work: static callbacks find the Parser through the user data pointer,
 * run their step under a guard that turns exceptions into recorded state, and the stack of open
 * elements tells where a new item or property belongs. The first fault stops the parse, and the
 * entry point then returns it with an empty tree. A Parser object serves one parse, since its
 * result is moved out at the end.
 */
#include "ProjectFileParser.h"

#include "HostUtf8.h"
#include "ProjectFileValues.h"

#include <expat.h>

#include <map>
#include <memory>
#include <new>
#include <stdexcept>
#include <type_traits>
#include <vector>

namespace {

struct ParserFree {
    void operator()(XML_Parser parser) const noexcept { XML_ParserFree(parser); }
};
using UniqueParser = std::unique_ptr<std::remove_pointer_t<XML_Parser>, ParserFree>;

// A fault of the file, thrown by the element readers and caught in the callback that ran them.
class ProjectFileFault : public std::runtime_error {
public:
    explicit ProjectFileFault(const std::string& message) : std::runtime_error(message) {}
};

std::string Quoted(std::string_view text) {
    return "\"" + std::string(text) + "\"";
}

// The attributes of one element: each may be taken once; any left over is unknown.
class Attributes {
public:
    // Expat passes names and values alternating, ended by a null name, hence the step of two. The
    // entries are views of expat's strings, which last only for the callback, so whatever is kept
    // must be copied out before it returns.
    Attributes(std::string_view element, const XML_Char** list) : element_(element) {
        for (size_t i = 0; list[i] != nullptr; i += 2) {
            entries_.push_back({list[i], list[i + 1], false});
        }
    }

    // The first match is enough, because expat itself refuses an element that repeats an attribute
    // name. Taking an entry marks it, which is what RefuseOthers goes by.
    std::string_view Required(std::string_view name) {
        for (Entry& entry : entries_) {
            if (entry.name == name) {
                entry.taken = true;
                return entry.value;
            }
        }
        throw ProjectFileFault(element_ + ": missing attribute " + Quoted(name));
    }

    // Call it after the last Required: an attribute not yet taken by then counts as unknown.
    void RefuseOthers() const {
        for (const Entry& entry : entries_) {
            if (!entry.taken) {
                throw ProjectFileFault(element_ + ": unknown attribute " + Quoted(entry.name));
            }
        }
    }

private:
    struct Entry {
        std::string_view name;
        std::string_view value;
        bool taken;
    };
    std::string element_;
    std::vector<Entry> entries_;
};

class Parser {
public:
    ProjectFileParse Parse(std::string_view bytes) {
        // The encoding given here overrides the one in the file's XML declaration, so the bytes
        // are read as UTF-8 whatever the declaration says.
        UniqueParser parser(XML_ParserCreate("UTF-8"));
        if (!parser) {
            throw std::bad_alloc();
        }
        parser_ = parser.get();
        XML_SetUserData(parser_, this);
        XML_SetElementHandler(parser_, &OnStart, &OnEnd);
        XML_SetCharacterDataHandler(parser_, &OnCharacters);
        XML_SetStartDoctypeDeclHandler(parser_, &OnDoctype);
        XML_SetEntityDeclHandler(parser_, &OnEntity);

        const bool parsed =
            XML_Parse(parser_, bytes.data(), static_cast<int>(bytes.size()), XML_TRUE) == XML_STATUS_OK;
        // Memory failure comes first because it is reported by exception, not as a fault of the
        // file.
        if (outOfMemory_ || XML_GetErrorCode(parser_) == XML_ERROR_NO_MEMORY) {
            throw std::bad_alloc();
        }
        // A recorded fault goes before expat's own error: stopping the parser also makes XML_Parse
        // fail, and its error text would then only say that parsing was aborted.
        if (!fault_.empty()) {
            result_.error = std::move(fault_);
            result_.line = faultLine_;
        } else if (!parsed) {
            result_.error = XML_ErrorString(XML_GetErrorCode(parser_));
            result_.line = XML_GetCurrentLineNumber(parser_);
        }
        // The tree may be half filled when the fault occurs; clearing it keeps callers from seeing
        // part of a file.
        if (!result_.error.empty()) {
            result_.tree = ProjectFileTree();
        }
        return std::move(result_);
    }

private:
    enum class Element { Project, Item, Property };

    struct Open {
        Element element;
        // The item whose element is open; null for the project and for properties.
        ProjectFileItem* item;
    };

    // No exception may unwind through expat: a callback records the fault and stops the
    // parser, and Parse turns the record into its result.
    template <class Step>
    void Guarded(Step&& step) noexcept {
        // Expat can still deliver callbacks after a stop, such as the end of an empty element
        // whose start failed. Without this check that end would pop an element that was never
        // pushed, and a later fault could replace the first one.
        if (!fault_.empty() || outOfMemory_) {
            return;
        }
        try {
            step();
        } catch (const ProjectFileFault& fault) {
            // Copying the message allocates too, and this function is noexcept, so a failure here
            // has to become the flag.
            try {
                fault_ = fault.what();
            } catch (const std::bad_alloc&) {
                outOfMemory_ = true;
            }
            // Inside a callback expat's position is the start of the current event, so the line is
            // that of the tag at fault.
            faultLine_ = XML_GetCurrentLineNumber(parser_);
            XML_StopParser(parser_, XML_FALSE);
        } catch (...) {
            // Only allocation can fail here besides the faults of the file.
            outOfMemory_ = true;
            XML_StopParser(parser_, XML_FALSE);
        }
    }

    static void XMLCALL OnStart(void* data, const XML_Char* name, const XML_Char** attributes) {
        auto* parser = static_cast<Parser*>(data);
        parser->Guarded([&] { parser->Start(name, attributes); });
    }
    static void XMLCALL OnEnd(void* data, const XML_Char*) {
        auto* parser = static_cast<Parser*>(data);
        // Expat has matched the end tag to its start already, and each accepted start pushed one
        // entry, so the name needs no check.
        parser->Guarded([&] { parser->open_.pop_back(); });
    }
    static void XMLCALL OnCharacters(void* data, const XML_Char* text, int length) {
        auto* parser = static_cast<Parser*>(data);
        parser->Guarded([&] {
            // Expat may hand over one run of text in several pieces. Judging each character by
            // itself gives the same answer however the text is split, and lets the indentation
            // between tags pass.
            for (const char c : std::string_view(text, static_cast<size_t>(length))) {
                if (c != ' ' && c != '\t' && c != '\r' && c != '\n') {
                    throw ProjectFileFault("text is not allowed between elements");
                }
            }
        });
    }
    static void XMLCALL OnDoctype(void* data, const XML_Char*, const XML_Char*, const XML_Char*, int) {
        auto* parser = static_cast<Parser*>(data);
        parser->Guarded([] { throw ProjectFileFault("document type declarations are not allowed"); });
    }
    static void XMLCALL OnEntity(void* data, const XML_Char*, int, const XML_Char*, int, const XML_Char*,
                                 const XML_Char*, const XML_Char*, const XML_Char*) {
        auto* parser = static_cast<Parser*>(data);
        parser->Guarded([] { throw ProjectFileFault("entity declarations are not allowed"); });
    }

    void Start(std::string_view name, const XML_Char** list) {
        Attributes attributes(name, list);
        // With nothing open this is the top element. It must be "project" with version "1" and no
        // other attribute; its entry has a null item, which sends its children to the tree itself.
        if (open_.empty()) {
            if (name != "project") {
                throw ProjectFileFault("the top element is " + Quoted(name) + ", not \"project\"");
            }
            const std::string_view version = attributes.Required("version");
            if (version != "1") {
                throw ProjectFileFault("project: version " + Quoted(version) + " is not supported (only \"1\")");
            }
            attributes.RefuseOthers();
            open_.push_back({Element::Project, nullptr});
            return;
        }
        const Open parent = open_.back();
        if (name == "item" && parent.element != Element::Property) {
            // The item enters the tree before its attributes are checked; if they are refused,
            // Parse discards the whole tree.
            ProjectFileItem& item = AddItem(parent);
            ReadItem(attributes, item);
            // The pointer stays valid while the item is open: its vector grows only when a sibling
            // is added, and a sibling can start only after this item has been closed and popped.
            open_.push_back({Element::Item, &item});
        } else if (name == "property" && parent.element != Element::Property) {
            ReadProperty(attributes, parent.item != nullptr ? parent.item->properties : result_.tree.properties);
            open_.push_back({Element::Property, nullptr});
        } else if (name == "item" || name == "property") {
            throw ProjectFileFault(Quoted(name) + " is not allowed inside \"property\"");
        } else {
            // A "project" element below the top one ends up here as well.
            throw ProjectFileFault("unknown element " + Quoted(name));
        }
    }

    ProjectFileItem& AddItem(const Open& parent) {
        std::vector<ProjectFileItem>& siblings =
            parent.item != nullptr ? parent.item->children : result_.tree.items;
        ProjectFileItem& item = siblings.emplace_back();
        item.line = XML_GetCurrentLineNumber(parser_);
        return item;
    }

    void ReadItem(Attributes& attributes, ProjectFileItem& item) {
        const std::string_view type = attributes.Required("type");
        const std::string_view name = attributes.Required("name");
        const std::string_view id = attributes.Required("id");
        attributes.RefuseOthers();
        const std::string what = "item " + Quoted(name);
        item.name = WideFromUtf8(name);
        item.type = Guid(what + ": type", type);
        item.id = Guid(what + ": item id", id);
        // Ids are compared in their canonical upper-case text, so {ab...} and {AB...} count as the
        // same id. The map covers the whole file, not just one parent.
        const auto [used, added] = itemLines_.emplace(ProjectFileGuidText(item.id), item.line);
        if (!added) {
            throw ProjectFileFault(what + ": item id " + std::string(id) + " is already the id of the item on line " +
                                   std::to_string(used->second));
        }
    }

    void ReadProperty(Attributes& attributes, HostPropertyBag::Map& properties) {
        const std::string_view key = attributes.Required("key");
        const std::string_view typeName = attributes.Required("type");
        const std::string_view value = attributes.Required("value");
        attributes.RefuseOthers();
        const std::string what = "property " + Quoted(key);
        const std::optional<HostProperty::Type> type = ProjectFileTypeOf(typeName);
        if (!type) {
            throw ProjectFileFault(what + ": unknown type " + Quoted(typeName));
        }
        HostProperty property;
        property.type = *type;
        // Every property in a file is one that its project keeps.
        property.persist = true;
        // Text is taken as it is, even when empty; the other types must parse in full.
        if (*type == HostProperty::Type::Text) {
            property.text = WideFromUtf8(value);
        } else if (!ReadProjectFileNumber(*type, value, property)) {
            throw ProjectFileFault(what + ": value " + Quoted(value) + " is not " + ProjectFileValueKind(*type));
        }
        // emplace leaves an existing entry alone and reports it, so a repeated key is refused
        // rather than the last one winning. The same key in another item goes into another map.
        if (!properties.emplace(WideFromUtf8(key), std::move(property)).second) {
            throw ProjectFileFault(what + ": the key is given twice in one item");
        }
    }

    // The label comes first in the message, as in: item "Axis": type "abc" is not a GUID in
    // braces.
    static GUID Guid(const std::string& what, std::string_view text) {
        const std::optional<GUID> guid = ReadProjectFileGuid(text);
        if (!guid) {
            throw ProjectFileFault(what + " " + Quoted(text) + " is not a GUID in braces");
        }
        return *guid;
    }

    XML_Parser parser_ = nullptr;
    ProjectFileParse result_;
    // The path from the top element to the current one; empty before the top element starts.
    std::vector<Open> open_;
    std::map<std::string, unsigned long> itemLines_;
    // Doubles as the flag that a fault has occurred, so a fault's message must not be empty.
    std::string fault_;
    unsigned long faultLine_ = 0;
    bool outOfMemory_ = false;
};

}  // namespace

ProjectFileParse ParseProjectFile(std::string_view bytes) {
    return Parser().Parse(bytes);
}
