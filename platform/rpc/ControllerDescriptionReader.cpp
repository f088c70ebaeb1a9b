/*
 * Turns the XML text of a simulated controller into a ControllerDescription, or into an error text
 * with its line. Expat calls back for each start tag; Start checks the nesting and passes the
 * attributes to the Read function for that element, which appends to description_. Children attach
 * to the master or slave appended last, so the work depends on document order. The first failure
 * is recorded and stops the parser, and Read then chooses between result, error and
 * std::bad_alloc.
 */
#include "ControllerDescriptionReader.h"

#include "DescriptionAttributes.h"
#include "DescriptionError.h"
#include "TextConversion.h"

#include <expat.h>

#include <limits>
#include <memory>
#include <new>
#include <set>
#include <type_traits>
#include <vector>

namespace qxecatrpc {

namespace {

// Lets a unique_ptr free the expat parser on every way out of Read, including the throws.
struct ParserFree {
    void operator()(XML_Parser parser) const { XML_ParserFree(parser); }
};
using UniqueParser = std::unique_ptr<std::remove_pointer_t<XML_Parser>, ParserFree>;

enum class Element { Controller, Adapter, Master, Slave, Property, Modules, Module, ChassisPdo, Fault };

struct ElementName {
    std::string_view name;
    Element element;
};

constexpr ElementName kElementNames[] = {
    {"Controller", Element::Controller}, {"Adapter", Element::Adapter},       {"Master", Element::Master},
    {"Slave", Element::Slave},           {"Property", Element::Property},     {"Modules", Element::Modules},
    {"Module", Element::Module},         {"ChassisPdo", Element::ChassisPdo}, {"Fault", Element::Fault},
};

// The longest name a search record can carry (its field holds the NUL too).
constexpr size_t kLongestSearchName = 255;

// The Read functions build on these rules: a Slave appears only inside a Master and a Module only
// inside Modules, so the back() calls they make on masters and slaves find an entry. Elements
// under default take no children.
bool MayContain(Element parent, Element child) {
    switch (parent) {
    case Element::Controller:
        return child == Element::Adapter || child == Element::Master || child == Element::Fault;
    case Element::Master:
        return child == Element::Property || child == Element::Slave;
    case Element::Slave:
        return child == Element::Property || child == Element::Modules || child == Element::ChassisPdo;
    case Element::Modules:
        return child == Element::Module;
    default:
        return false;
    }
}

// Returns the value itself when it is in range, so callers can narrow it afterwards without losing
// bits. The largest value is still allowed: with 255 as the limit, 255 passes and 256 is refused.
uint32_t Limited(const DescriptionAttributes& attributes, std::string_view name, uint32_t value,
                 uint32_t largest) {
    if (value > largest) {
        attributes.Refuse(name, "is out of range");
    }
    return value;
}

// A missing optional name becomes an empty string. The limit counts bytes, not characters, so a
// UTF-8 name with accents reaches it with fewer than 255 letters.
std::string SearchableName(const DescriptionAttributes& attributes, std::string_view name, bool required) {
    std::string text =
        required ? attributes.RequiredText(name) : attributes.Text(name).value_or(std::string());
    if (text.size() > kLongestSearchName) {
        attributes.Refuse(name, "is longer than 255 bytes");
    }
    return text;
}

class ControllerDescriptionReader {
public:
    // Meant for one call per object: the collected ids, the open elements and the stop flags are
    // not reset at the start.
    DescriptionReadResult Read(std::string_view xml) {
        UniqueParser parser(XML_ParserCreate(nullptr));
        if (!parser) {
            throw std::bad_alloc();
        }
        // The callbacks need the parser to stop it and to ask for the line; the local unique_ptr
        // keeps ownership.
        parser_ = parser.get();
        XML_SetUserData(parser_, this);
        XML_SetElementHandler(parser_, &OnStart, &OnEnd);
        XML_SetCharacterDataHandler(parser_, &OnCharacters);

        DescriptionReadResult result;
        // The whole text goes in as one final piece, so expat also reports elements left open at
        // its end.
        const bool parsed =
            XML_Parse(parser_, xml.data(), static_cast<int>(xml.size()), XML_TRUE) == XML_STATUS_OK;
        // Tested first because running out of memory in a callback also sets stopped_, and would
        // otherwise come back as a refused description.
        if (outOfMemory_ || XML_GetErrorCode(parser_) == XML_ERROR_NO_MEMORY) {
            throw std::bad_alloc();
        }
        // Tested before parsed, because a stopped parse fails too, and expat would then report
        // just that it was aborted instead of the recorded reason.
        if (stopped_) {
            // error_ is empty when something other than a std::exception was caught.
            result.error = error_.empty() ? std::string("the description is refused") : error_;
            result.line = errorLine_;
        } else if (!parsed) {
            result.error = XML_ErrorString(XML_GetErrorCode(parser_));
            result.line = XML_GetCurrentLineNumber(parser_);
        } else {
            result.description = std::move(description_);
        }
        return result;
    }

private:
    // No exception may unwind through expat: each callback records what went wrong and
    // stops the parser, and Read turns the record into its result.
    template <class Step>
    void Guarded(Step&& step) noexcept {
        // Expat may still deliver a callback after it was told to stop. If the start of <Wrong/>
        // is refused, its end can still arrive, and OnEnd would then pop an element that was never
        // pushed.
        if (stopped_) {
            return;
        }
        try {
            step();
        } catch (const std::bad_alloc&) {
            outOfMemory_ = true;
            Stop();
        } catch (const std::exception& error) {
            // Copying the message can itself run out of memory, and an exception leaving this
            // noexcept function would end the process.
            try {
                error_ = error.what();
            } catch (const std::bad_alloc&) {
                outOfMemory_ = true;
            }
            Stop();
        } catch (...) {
            Stop();
        }
    }

    void Stop() noexcept {
        stopped_ = true;
        // Taken while the parser still stands at the element that failed; Read reports this line
        // later.
        errorLine_ = XML_GetCurrentLineNumber(parser_);
        // XML_FALSE makes the stop final, so the parse cannot be resumed.
        XML_StopParser(parser_, XML_FALSE);
    }

    static void XMLCALL OnStart(void* data, const XML_Char* name, const XML_Char** attributes) {
        auto* reader = static_cast<ControllerDescriptionReader*>(data);
        reader->Guarded([&] { reader->Start(name, attributes); });
    }

    static void XMLCALL OnEnd(void* data, const XML_Char*) {
        auto* reader = static_cast<ControllerDescriptionReader*>(data);
        // Expat itself refuses mismatched tags, so the element that ends is the last one in open_.
        reader->Guarded([&] { reader->open_.pop_back(); });
    }

    static void XMLCALL OnCharacters(void* data, const XML_Char* text, int length) {
        auto* reader = static_cast<ControllerDescriptionReader*>(data);
        reader->Guarded([&] {
            // Expat may split text into several calls, which does no harm here because each
            // character is judged alone. The line breaks and indentation between elements pass.
            for (const char character : std::string_view(text, static_cast<size_t>(length))) {
                if (character != ' ' && character != '\t' && character != '\r' && character != '\n') {
                    throw DescriptionError("text outside attributes");
                }
            }
        });
    }

    void Start(std::string_view name, const char** attributeList) {
        const Element element = ElementOf(name);
        // With nothing open the element must be the root, Controller. After that the innermost
        // open element decides, so a Slave directly under Controller is refused.
        if (open_.empty() ? element != Element::Controller : !MayContain(open_.back(), element)) {
            throw DescriptionError(std::string(name) + " is not allowed here");
        }
        const DescriptionAttributes attributes(name, attributeList);
        switch (element) {
        case Element::Controller:
            attributes.AllowOnly({});
            break;
        case Element::Adapter:
            ReadAdapter(attributes);
            break;
        case Element::Master:
            ReadMaster(attributes);
            break;
        case Element::Slave:
            ReadSlave(attributes);
            break;
        case Element::Property:
            ReadProperty(attributes);
            break;
        case Element::Modules:
            ReadModules(attributes);
            break;
        case Element::Module:
            ReadModule(attributes);
            break;
        case Element::ChassisPdo:
            ReadChassisPdo(attributes);
            break;
        case Element::Fault:
            ReadFault(attributes);
            break;
        }
        // Pushed only after the element was read, so during the Read functions open_.back() is
        // still the parent. ReadProperty depends on this order.
        open_.push_back(element);
    }

    static Element ElementOf(std::string_view name) {
        for (const ElementName& entry : kElementNames) {
            if (entry.name == name) {
                return entry.element;
            }
        }
        throw DescriptionError("unknown element " + std::string(name));
    }

    // insert reports false in second when the value was there already. The caller picks the set,
    // and with it the range within which values must differ.
    static void Unique(std::set<uint32_t>& used, uint32_t value, const DescriptionAttributes& attributes,
                       std::string_view name) {
        if (!used.insert(value).second) {
            attributes.Refuse(name, "repeats a value used before");
        }
    }

    void ReadAdapter(const DescriptionAttributes& attributes) {
        attributes.AllowOnly({"id", "adapterIndex", "name"});
        AdapterEntry adapter{};
        adapter.id = attributes.RequiredNumber("id");
        Unique(adapterIds_, adapter.id, attributes, "id");
        adapter.adapterIndex =
            Limited(attributes, "adapterIndex", attributes.RequiredNumber("adapterIndex"), 255);
        Unique(adapterIndexes_, adapter.adapterIndex, attributes, "adapterIndex");
        // Converted before the size check, because the record holds the ANSI form and its byte
        // count can differ from that of the UTF-8 text.
        adapter.name = Utf8ToAnsi(attributes.Text("name").value_or(std::string()));
        // A name as long as the field is refused as well, which leaves room for the NUL that
        // remote_qeAdapter_GetAdapterInfo relies on.
        if (adapter.name.size() >= sizeof(AdapterInfoRecord::name)) {
            attributes.Refuse("name", "does not fit the adapter record");
        }
        description_.adapters.push_back(std::move(adapter));
    }

    void ReadMaster(const DescriptionAttributes& attributes) {
        attributes.AllowOnly({"id", "name", "adapterIndex", "redundancyAdapterIndex"});
        MasterEntry master{};
        master.id = attributes.RequiredNumber("id");
        Unique(masterIds_, master.id, attributes, "id");
        master.name = SearchableName(attributes, "name", true);
        master.adapterIndex =
            Limited(attributes, "adapterIndex", attributes.RequiredNumber("adapterIndex"), 255);
        // This set is separate from the one for adapters, so a master may use the index of a
        // declared adapter, but two masters may not share one. The redundancy index is not entered
        // here and may repeat.
        Unique(masterAdapterIndexes_, master.adapterIndex, attributes, "adapterIndex");
        const std::optional<uint32_t> redundancy = attributes.Number("redundancyAdapterIndex");
        // Given values end at 255; a missing attribute is stored as kQeNoRedundancyAdapter, so the
        // field needs no optional.
        master.redundancyAdapterIndex = redundancy
                                            ? Limited(attributes, "redundancyAdapterIndex", *redundancy, 255)
                                            : kQeNoRedundancyAdapter;
        description_.masters.push_back(std::move(master));
    }

    void ReadSlave(const DescriptionAttributes& attributes) {
        attributes.AllowOnly({"id", "name", "vendor", "product", "revision", "serial", "added"});
        // The master being read is the last one appended, and it is still open while its slaves
        // arrive.
        MasterEntry& master = description_.masters.back();
        SlaveEntry slave{};
        slave.id = attributes.RequiredNumber("id");
        // slaveIds_ is not cleared between masters, so an id is unique in the whole description.
        // FindAddedSlave needs that, as it searches by id alone.
        Unique(slaveIds_, slave.id, attributes, "id");
        slave.name = SearchableName(attributes, "name", false);
        slave.identity.vendorId = attributes.RequiredNumber("vendor");
        slave.identity.productCode = attributes.RequiredNumber("product");
        slave.identity.revisionNumber = attributes.NumberOr("revision", 0);
        slave.identity.serialNumber = attributes.NumberOr("serial", 0);
        // The number of slaves before this one is its index: the third slave gets position 2.
        // MasterEntry::SlaveAt relies on the two being equal.
        slave.position = static_cast<uint32_t>(master.slaves.size());
        // Slaves count as part of the configuration unless the description says otherwise.
        slave.added = attributes.FlagOr("added", true);
        master.slaves.push_back(std::move(slave));
    }

    void ReadProperty(const DescriptionAttributes& attributes) {
        attributes.AllowOnly({"id", "value"});
        const PropertyEntry property{attributes.RequiredNumber("id"), attributes.RequiredNumber("value")};
        MasterEntry& master = description_.masters.back();
        // The parent tells whose property this is. A Property that follows a closed Slave inside
        // the same Master belongs to the master, although the master has slaves by then.
        const bool onSlave = open_.back() == Element::Slave;
        // A property the element already answers (built in or declared before) is refused, so
        // a description never holds two values for one question.
        const bool known = onSlave ? master.slaves.back().Property(property.id).has_value()
                                   : master.Property(property.id).has_value();
        if (known) {
            attributes.Refuse("id", "names a property that is given already");
        }
        (onSlave ? master.slaves.back().properties : master.properties).push_back(property);
    }

    void ReadModules(const DescriptionAttributes& attributes) {
        attributes.AllowOnly({"mode"});
        const std::string mode = attributes.RequiredText("mode");
        if (mode == "normal") {
            // Kept in a member because the Module children arrive in later callbacks and need to
            // know which list they go to.
            modulesMode_ = DetectionMode::Normal;
        } else if (mode == "fpga") {
            modulesMode_ = DetectionMode::Fpga;
        } else {
            attributes.Refuse("mode", "is neither normal nor fpga");
        }
        SlaveEntry& slave = description_.masters.back().slaves.back();
        // The key is the slave id with the mode, so a slave may have one normal and one fpga list,
        // but not two of the same mode, even when other elements stand between them.
        if (!slaveModes_.insert(std::pair(slave.id, static_cast<int>(modulesMode_))).second) {
            attributes.Refuse("mode", "is given twice for this slave");
        }
        // Slots are unique within one Modules element, so slot 1 may appear in both the normal and
        // the fpga list.
        moduleSlots_.clear();
    }

    void ReadModule(const DescriptionAttributes& attributes) {
        attributes.AllowOnly({"slot", "type", "vendor", "product", "revision", "serial"});
        ModuleEntry module{};
        // The range is checked before the cast: 65535 passes, while 65536 is refused instead of
        // turning into slot 0.
        module.slot = static_cast<uint16_t>(Limited(attributes, "slot", attributes.RequiredNumber("slot"),
                                                    std::numeric_limits<uint16_t>::max()));
        Unique(moduleSlots_, module.slot, attributes, "slot");
        module.identity.moduleType = attributes.NumberOr("type", 0);
        module.identity.vendorId = attributes.RequiredNumber("vendor");
        module.identity.productCode = attributes.RequiredNumber("product");
        module.identity.revisionNumber = attributes.NumberOr("revision", 0);
        module.identity.serialNumber = attributes.NumberOr("serial", 0);
        // Modules is allowed only inside a Slave, so the last slave of the last master is the one
        // that owns this list.
        description_.masters.back().slaves.back().modules[static_cast<int>(modulesMode_)].push_back(module);
    }

    void ReadChassisPdo(const DescriptionAttributes& attributes) {
        attributes.AllowOnly(
            {"name", "moduleCode", "direction", "special", "specialKind", "value16", "value32"});
        ChassisPDORecord record{};
        const std::wstring name = Utf8ToWide(attributes.RequiredText("name"));
        // Counts wide characters, as the record's array does. A name that would fill the array is
        // refused, because copy writes no terminator and the zero left by the empty initializer
        // has to end it.
        if (name.size() >= std::size(record.name)) {
            attributes.Refuse("name", "does not fit the PDO record");
        }
        name.copy(record.name, name.size());
        record.moduleCode = attributes.RequiredNumber("moduleCode");
        // The record keeps this and the next two values in one byte, so 256 is refused here rather
        // than stored as 0.
        record.direction =
            static_cast<uint8_t>(Limited(attributes, "direction", attributes.NumberOr("direction", 0), 255));
        record.specialModule =
            static_cast<uint8_t>(Limited(attributes, "special", attributes.NumberOr("special", 0), 255));
        record.specialKind = static_cast<uint8_t>(
            Limited(attributes, "specialKind", attributes.NumberOr("specialKind", 0), 255));
        record.value16 = static_cast<uint16_t>(Limited(
            attributes, "value16", attributes.NumberOr("value16", 0), std::numeric_limits<uint16_t>::max()));
        record.value32 = attributes.NumberOr("value32", 0);
        description_.masters.back().slaves.back().chassisPdos.push_back(record);
    }

    // A fault takes one of two forms: a drop, which has a fixed code and no count, or an answer
    // with its own code, which may carry a count. Combinations that contradict this or would have
    // no effect are refused while reading.
    void ReadFault(const DescriptionAttributes& attributes) {
        attributes.AllowOnly({"function", "after", "times", "code", "count", "drop"});
        FaultDeclaration fault{};
        // Without the attribute the function stays empty and the fault applies to every remote
        // function. A name that is given but unknown is an error, so a misspelling does not widen
        // the fault.
        if (const std::optional<std::string> name = attributes.Text("function")) {
            fault.function = RpcFunctionFromName(*name);
            if (!fault.function) {
                attributes.Refuse("function", "names no remote function");
            }
        }
        fault.after = attributes.NumberOr("after", 0);
        fault.times = attributes.Number("times");
        // A missing times is an empty optional, which does not equal 0, and means that the fault
        // has no end.
        if (fault.times == 0u) {
            attributes.Refuse("times", "is 0: the fault would never show");
        }
        fault.drop = attributes.FlagOr("drop", false);
        fault.count = attributes.Number("count");
        const std::optional<uint32_t> code = attributes.Number("code");
        if (fault.drop) {
            if (code || fault.count) {
                attributes.Refuse("drop",
                                  "takes neither code nor count: a dropped session answers its own code");
            }
            fault.code = kQeRpcConnectionLost;
        } else {
            if (!code) {
                attributes.Refuse("code", "is missing");
            }
            // Codes arrive as unsigned numbers, so a failure is the 32-bit pattern of a negative
            // one: 4294967295 becomes -1. A 1 stays positive and is refused below. Reading *code
            // relies on Refuse not returning when the code is missing.
            fault.code = static_cast<int32_t>(*code);
            if (fault.code > 0) {
                attributes.Refuse("code", "is neither 0 nor a failure");
            }
            // A success code is of use only together with a count that replaces the real one.
            if (fault.code == 0 && !fault.count) {
                attributes.Refuse("code", "is 0 without a count: the fault would change nothing");
            }
        }
        // Skipped when no function is named, since such a fault covers functions with and without
        // a count.
        if (fault.count && fault.function && !RpcFunctionReportsCount(*fault.function)) {
            attributes.Refuse("count", "is given for a function that reports no count");
        }
        description_.faults.push_back(fault);
    }

    // Borrowed from the unique_ptr in Read, so it is valid only while Read runs.
    XML_Parser parser_ = nullptr;
    // The elements open now, outermost first; it is empty before the root starts and after it
    // ends.
    std::vector<Element> open_;
    ControllerDescription description_;
    DetectionMode modulesMode_ = DetectionMode::Normal;
    // Values already used. They last for the whole document, except moduleSlots_, which
    // ReadModules empties.
    std::set<uint32_t> adapterIds_, adapterIndexes_, masterIds_, masterAdapterIndexes_, slaveIds_,
        moduleSlots_;
    // Pairs of slave id and detection mode that already have a Modules element.
    std::set<std::pair<uint32_t, int>> slaveModes_;
    // Once set, Guarded ignores further callbacks, so the first failure is the one that is kept.
    bool stopped_ = false;
    bool outOfMemory_ = false;
    std::string error_;
    unsigned long errorLine_ = 0;
};

} // namespace

// A new reader for each call, so nothing carries over from an earlier description. Refused or
// malformed text comes back in the result, while lack of memory is thrown as std::bad_alloc.
DescriptionReadResult ReadControllerDescription(std::string_view xml) {
    return ControllerDescriptionReader().Read(xml);
}

} // namespace qxecatrpc
