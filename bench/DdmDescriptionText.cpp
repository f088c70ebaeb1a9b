/*
 * Builds one EtherCAT device description as a string, element by element and in document order.
 * DescriptionText seeds a Sequence from the file number and hands it, with one XmlWriter over the
 * output string, to helpers that write the sections. Since the helpers share that sequence, an
 * added, dropped or moved draw changes what is drawn after it in the file. Product codes and
 * module idents come from the file number by shifting, not from the sequence, so they stay
 * distinct. Devices, modules and PDOs are tallied in the caller's content as they are written.
 */
#include "DdmDescriptionText.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>

namespace bench {

namespace {

// File numbers 0 and 40 share a vendor id, so a vendor's devices can be spread over several files
// once there are more than 40 files.
constexpr unsigned kVendors = 40;
constexpr const char* kDataTypes[] = {"BOOL", "BIT2", "USINT", "UINT", "UDINT", "SINT", "INT", "DINT", "REAL"};
// Runs parallel to kDataTypes: entry 3 pairs UINT with 16 bits. PdoEntries draws one index from 0
// to 8 for both, so the two arrays and that range have to change together.
constexpr unsigned kDataTypeBits[] = {1, 2, 8, 16, 32, 8, 16, 32, 32};
constexpr const char* kChannelWords[] = {"Status", "Value", "Control", "Underrange", "Overrange", "Limit 1",
                                         "Limit 2", "Error", "TxPDO State", "TxPDO Toggle", "Counter", "Position"};

// Deterministic, so that a file number always gives the same text.
class Sequence {
public:
    // Multiplying by an odd constant spreads neighbouring seeds apart. The added constant gives
    // seed 0 a nonzero state, which matters because a state of zero would stay zero under the
    // shifts and xors below.
    explicit Sequence(uint32_t seed) : state_(seed * 2654435761u + 0x9E3779B9u) {}

    // A number from low to high, both included.
    unsigned Between(unsigned low, unsigned high) {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        // The divisor is the count of possible values: Between(4, 7) yields 4 + state % 4. It
        // would wrap to 0 for the full 32-bit range, which no caller asks for.
        return low + state_ % (high - low + 1);
    }

private:
    uint32_t state_;
};

// Indented elements, two spaces a level, as description files are usually laid out.
class XmlWriter {
public:
    explicit XmlWriter(std::string& out) : out_(out) {}

    // Attributes are pasted straight after the name, so a non-empty string has to begin with a
    // space. Nothing is remembered about open elements; callers pair each Open with a Close of the
    // same name.
    void Open(const char* name, const char* attributes = "") {
        Indent();
        Append("<%s%s>\n", name, attributes);
        ++depth_;
    }
    void Close(const char* name) {
        --depth_;
        Indent();
        Append("</%s>\n", name);
    }
    // The content is a printf format and goes out unescaped, so callers write ampersands and angle
    // brackets as entities themselves. The 4 and 5 in the attribute count the hidden this pointer
    // as argument 1.
    void Leaf(const char* name, const char* attributes, const char* format, ...) __attribute__((format(printf, 4, 5))) {
        Indent();
        Append("<%s%s>", name, attributes);
        va_list arguments;
        va_start(arguments, format);
        AppendV(format, arguments);
        va_end(arguments);
        Append("</%s>\n", name);
    }
    void Empty(const char* name, const char* attributes) {
        Indent();
        Append("<%s%s/>\n", name, attributes);
    }
    // Fills the element with 2 * bytes hex digits from a small generator of its own, so the same
    // seed gives the same blob and the shared Sequence is untouched. Digits go directly to the
    // string because a 424-byte image needs 848 of them, more than the 512-byte buffer of AppendV
    // takes.
    void Hex(const char* name, std::size_t bytes, uint32_t seed) {
        Indent();
        Append("<%s>", name);
        static constexpr char kDigits[] = "0123456789ABCDEF";
        for (std::size_t i = 0; i < bytes; ++i) {
            // The digits come from bits 16 to 23, as the low bits of such a power-of-two generator
            // repeat after short cycles.
            seed = seed * 1103515245u + 12345u;
            out_.push_back(kDigits[(seed >> 16) & 15]);
            out_.push_back(kDigits[(seed >> 20) & 15]);
        }
        Append("</%s>\n", name);
    }
    void Raw(const char* format, ...) __attribute__((format(printf, 2, 3))) {
        Indent();
        va_list arguments;
        va_start(arguments, format);
        AppendV(format, arguments);
        va_end(arguments);
        out_.push_back('\n');
    }

private:
    void Indent() { out_.append(2 * depth_, ' '); }
    void Append(const char* format, ...) __attribute__((format(printf, 2, 3))) {
        va_list arguments;
        va_start(arguments, format);
        AppendV(format, arguments);
        va_end(arguments);
    }
    void AppendV(const char* format, va_list arguments) {
        char text[512];
        // vsnprintf returns the length that the full text would have had. Taking the smaller of
        // that and 511 keeps the copy inside the buffer: a 600-character result is cut to 511, and
        // a negative return appends nothing.
        const int length = std::vsnprintf(text, sizeof text, format, arguments);
        out_.append(text, length < 0 ? 0 : std::min<std::size_t>(static_cast<std::size_t>(length), sizeof text - 1));
    }

    std::string& out_;
    unsigned depth_ = 0;
};

std::string Attributes(const char* format, ...) __attribute__((format(printf, 1, 2)));
// The buffer cuts the result at 255 characters.
std::string Attributes(const char* format, ...) {
    char text[256];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(text, sizeof text, format, arguments);
    va_end(arguments);
    return text;
}

void Names(XmlWriter& xml, const char* english, const char* german) {
    xml.Leaf("Name", " LcId=\"1033\"", "%s", english);
    xml.Leaf("Name", " LcId=\"1031\"", "%s", german);
}

void PdoEntries(XmlWriter& xml, Sequence& random, unsigned entries, unsigned objectIndex, bool dependsOnSlot) {
    for (unsigned e = 0; e < entries; ++e) {
        const unsigned type = random.Between(0, 8);
        xml.Open("Entry");
        // One entry in ten on average becomes padding with index 0 and no SubIndex, Name or
        // DataType. The entry after it still uses e + 1, so the subindexes skip the padding's
        // place.
        if (random.Between(0, 9) == 0) {
            // Padding, as devices align their process data.
            xml.Leaf("Index", "", "#x0");
            xml.Leaf("BitLen", "", "%u", kDataTypeBits[type]);
        } else {
            xml.Leaf("Index", dependsOnSlot ? " DependOnSlot=\"true\"" : "", "#x%04X", objectIndex);
            xml.Leaf("SubIndex", "", "%u", e + 1);
            xml.Leaf("BitLen", "", "%u", kDataTypeBits[type]);
            xml.Leaf("Name", "", "%s %u", kChannelWords[random.Between(0, 11)], e + 1);
            if (random.Between(0, 3) == 0) {
                xml.Leaf("Comment", "", "Bits &lt;0..%u&gt; of channel %u", kDataTypeBits[type] - 1, e + 1);
            }
            xml.Leaf("DataType", "", "%s", kDataTypes[type]);
        }
        xml.Close("Entry");
    }
}

void Pdos(XmlWriter& xml, Sequence& random, DescriptionContent& content, bool tx, unsigned count, unsigned maxEntries,
          bool dependsOnSlot) {
    const char* element = tx ? "TxPdo" : "RxPdo";
    // TxPDOs are numbered from 0x1A00 and RxPDOs from 0x1600, their objects from 0x6000 and 0x7000
    // in steps of 16: the third TxPDO is 0x1A02 with its entries in object 0x6020.
    const unsigned base = tx ? 0x1A00 : 0x1600;
    for (unsigned p = 0; p < count; ++p) {
        // Sm 3 and Sm 2 are positions, counted from 0, in the Sm list that SyncManagersAndFmmus
        // writes: inputs are its fourth element, outputs its third.
        const std::string attributes = Attributes(" Fixed=\"%d\" Mandatory=\"%d\" Sm=\"%d\"", p % 3 == 0, p == 0,
                                                  tx ? 3 : 2);
        xml.Open(element, attributes.c_str());
        xml.Leaf("Index", dependsOnSlot ? " DependOnSlot=\"true\"" : "", "#x%04X", base + p);
        xml.Leaf("Name", "", "%s &amp; %s %u", tx ? "Inputs" : "Outputs", kChannelWords[p % 12], p + 1);
        // Excludes the next PDO of the same direction, with the last one wrapping to the first: of
        // 3 TxPDOs, 0x1A02 excludes 0x1A00. A lone PDO is skipped since it would exclude itself;
        // it also takes no draw here.
        if (count > 1 && random.Between(0, 2) == 0) {
            xml.Leaf("Exclude", "", "#x%04X", base + (p + 1) % count);
        }
        PdoEntries(xml, random, random.Between(1, maxEntries), (tx ? 0x6000 : 0x7000) + 16 * p, dependsOnSlot);
        xml.Close(element);
        ++content.pdos;
    }
}

void InitCommands(XmlWriter& xml, Sequence& random, unsigned count) {
    constexpr const char* kTransitions[] = {"PS", "SO", "SP", "OP", "OS", "IP", "PI", "BI"};
    for (unsigned c = 0; c < count; ++c) {
        xml.Open("InitCmd");
        xml.Leaf("Transition", "", "%s", kTransitions[random.Between(0, 7)]);
        if (c % 3 == 0) {
            xml.Leaf("Transition", "", "%s", kTransitions[random.Between(0, 4)]);
        }
        xml.Leaf("Index", "", "#x%04X", 0x8000 + 16 * c);
        xml.Leaf("SubIndex", "", "%u", random.Between(0, 20));
        xml.Leaf("Data", "", "%04X%04X", random.Between(0, 0xFFFF), random.Between(0, 0xFFFF));
        xml.Leaf("Comment", "", "Set parameter %u", c + 1);
        xml.Close("InitCmd");
    }
}

// Object dictionary with the data types that describe it; the data types are passed over by the
// library, the objects are read.
void Dictionary(XmlWriter& xml, Sequence& random, unsigned dataTypes, unsigned objects) {
    xml.Open("Profile");
    xml.Leaf("ProfileNo", "", "%u", 5001);
    xml.Leaf("AddInfo", "", "%u", 0);
    xml.Open("Dictionary");
    xml.Open("DataTypes");
    for (unsigned t = 0; t < dataTypes; ++t) {
        xml.Open("DataType");
        xml.Leaf("Name", "", "DT%04X", 0x1600 + t);
        const unsigned subItems = random.Between(1, 8);
        // Each item takes 32 bits after a 16-bit lead: 3 items give 112 bits, with the items at
        // offsets 16, 48 and 80.
        xml.Leaf("BitSize", "", "%u", 16 + 32 * subItems);
        for (unsigned s = 0; s < subItems; ++s) {
            xml.Open("SubItem");
            xml.Leaf("SubIdx", "", "%u", s + 1);
            xml.Leaf("Name", "", "SubIndex %03u", s + 1);
            xml.Leaf("Type", "", "UDINT");
            xml.Leaf("BitSize", "", "32");
            xml.Leaf("BitOffs", "", "%u", 16 + 32 * s);
            xml.Open("Flags");
            xml.Leaf("Access", "", "ro");
            xml.Close("Flags");
            xml.Close("SubItem");
        }
        xml.Close("DataType");
    }
    xml.Close("DataTypes");
    xml.Open("Objects");
    for (unsigned o = 0; o < objects; ++o) {
        // The first three objects have fixed indexes; the rest follow at 0x2000 + o, starting with
        // 0x2003, so no index occurs twice.
        const unsigned index = (o == 0 ? 0x1000 : o == 1 ? 0x1C32 : o == 2 ? 0x1C33 : 0x2000 + o);
        const unsigned subItems = random.Between(0, 6);
        xml.Open("Object");
        xml.Leaf("Index", "", "#x%04X", index);
        xml.Leaf("Name", "", "%s parameter %u", kChannelWords[o % 12], o);
        if (subItems == 0) {
            xml.Leaf("Type", "", "UDINT");
        } else {
            // Names one of the data types written above, reusing them in turn when there are more
            // objects than types. The inner condition keeps the modulo from dividing by zero when
            // there are none.
            xml.Leaf("Type", "", "DT%04X", 0x1600 + o % (dataTypes == 0 ? 1 : dataTypes));
        }
        xml.Leaf("BitSize", "", "%u", subItems == 0 ? 32 : 16 + 32 * subItems);
        xml.Open("Info");
        if (subItems == 0) {
            xml.Leaf("DefaultData", "", "%08X", random.Between(0, 0x7FFFFFFF));
        }
        for (unsigned s = 0; s < subItems; ++s) {
            xml.Open("SubItem");
            xml.Leaf("Name", "", "SubIndex %03u", s);
            xml.Open("Info");
            // Defaults alternate between two notations: plain hex digits, where a draw of 255
            // gives FF000000, and a number with the #x prefix.
            if (s % 2 == 0) {
                xml.Leaf("DefaultData", "", "%02X000000", random.Between(0, 255));
            } else {
                xml.Leaf("DefaultValue", "", "#x%X", random.Between(0, 1000000));
            }
            xml.Close("Info");
            xml.Close("SubItem");
        }
        xml.Close("Info");
        xml.Open("Flags");
        xml.Leaf("Access", "", "rw");
        xml.Leaf("Category", "", "o");
        xml.Close("Flags");
        xml.Close("Object");
    }
    xml.Close("Objects");
    xml.Close("Dictionary");
    xml.Close("Profile");
}

void SyncManagersAndFmmus(XmlWriter& xml) {
    xml.Leaf("Fmmu", "", "Outputs");
    xml.Leaf("Fmmu", "", "Inputs");
    xml.Leaf("Fmmu", "", "MBoxState");
    xml.Leaf("Sm", " DefaultSize=\"128\" StartAddress=\"#x1000\" ControlByte=\"#x26\" Enable=\"1\"", "MBoxOut");
    xml.Leaf("Sm", " DefaultSize=\"128\" StartAddress=\"#x1080\" ControlByte=\"#x22\" Enable=\"1\"", "MBoxIn");
    xml.Leaf("Sm", " StartAddress=\"#x1100\" ControlByte=\"#x64\" Enable=\"1\"", "Outputs");
    xml.Leaf("Sm", " StartAddress=\"#x1180\" ControlByte=\"#x20\" Enable=\"1\"", "Inputs");
}

void DeviceSettings(XmlWriter& xml, Sequence& random, unsigned initCommands) {
    xml.Open("Mailbox", " DataLinkLayer=\"true\"");
    xml.Open("CoE", " SdoInfo=\"true\" PdoAssign=\"true\" PdoConfig=\"false\" PdoUpload=\"true\" CompleteAccess=\"true\"");
    InitCommands(xml, random, initCommands);
    xml.Close("CoE");
    xml.Empty("EoE", " IP=\"true\" MAC=\"true\"");
    xml.Empty("FoE", "");
    xml.Close("Mailbox");
    xml.Open("Dc");
    for (const char* mode : {"FreeRun", "DcSync", "DcSync1"}) {
        xml.Open("OpMode");
        xml.Leaf("Name", "", "%s", mode);
        xml.Leaf("Desc", "", "%s mode", mode);
        xml.Leaf("AssignActivate", "", "#x%04X", mode[0] == 'F' ? 0 : 0x300);
        xml.Leaf("CycleTimeSync0", " Factor=\"1\"", "0");
        xml.Leaf("ShiftTimeSync0", "", "0");
        xml.Close("OpMode");
    }
    xml.Close("Dc");
    xml.Open("Watchdog");
    xml.Leaf("PhysicalReadWriteOffset", "", "250");
    xml.Leaf("Divider", "", "2498");
    xml.Leaf("PdiWatchdog", "", "1000");
    xml.Leaf("SmWatchdog", "", "#x3E8");
    xml.Close("Watchdog");
    xml.Open("Eeprom");
    xml.Leaf("ByteSize", "", "%u", 1024u << random.Between(0, 3));
    xml.Hex("ConfigData", 14, random.Between(0, 1u << 30));
    xml.Leaf("BootStrap", "", "0010f400f410f400");
    xml.Close("Eeprom");
}

void Slots(XmlWriter& xml, unsigned firstIdent, unsigned modules) {
    xml.Open("Slots", " SlotPdoIncrement=\"1\" SlotIndexIncrement=\"#x10\"");
    const unsigned slots = 6;
    for (unsigned s = 0; s < slots; ++s) {
        // Slots 0 and 1 have no group; 2 and 3 get SlotGroup 1, 4 and 5 get SlotGroup 2.
        const std::string attributes =
            s < 2 ? std::string(" MinInstances=\"0\" MaxInstances=\"4\"")
                  : Attributes(" MinInstances=\"0\" MaxInstances=\"8\" SlotGroup=\"%u\"", s / 2);
        xml.Open("Slot", attributes.c_str());
        xml.Leaf("Name", "", "Slot %u", s + 1);
        // Deals the modules out in turn, so each belongs to exactly one slot: with 24 modules,
        // slot 0 offers 0, 6, 12 and 18. The first one offered is the default. Modular files have
        // at least 24 modules, so no slot stays empty.
        for (unsigned m = s; m < modules; m += slots) {
            xml.Leaf("ModuleIdent", m == s ? " Default=\"1\"" : "", "#x%08X", firstIdent + m);
        }
        xml.Close("Slot");
    }
    xml.Leaf("ModulePdoGroup", " Alignment=\"4\" RxPdo=\"#x1600\" TxPdo=\"#x1A00\"", "Digital");
    xml.Leaf("ModulePdoGroup", " Alignment=\"8\" RxPdo=\"#x1700\" TxPdo=\"#x1B00\"", "Analog");
    xml.Close("Slots");
}

} // namespace

std::string DescriptionText(unsigned fileNumber, DescriptionContent& content) {
    Sequence random(fileNumber + 1);
    const uint32_t vendorId = 0x1000 + fileNumber % kVendors;
    const bool modular = fileNumber % 3 == 0;
    const unsigned devices = random.Between(4, 7);
    const unsigned modules = modular ? random.Between(24, 48) : 0;
    // Leaves 12 bits for each file: file 3 numbers its modules from 0x3100 and, with at most 48 of
    // them, ends by 0x312F, well short of file 4's 0x4100.
    const unsigned firstIdent = (fileNumber << 12) | 0x100;

    std::string out;
    out.reserve(700 * 1024);
    XmlWriter xml(out);
    xml.Raw("<?xml version=\"1.0\" encoding=\"UTF-8\"?>");
    xml.Raw("<!-- Generated for the device-description manager's index benchmark, file %u. -->", fileNumber);
    xml.Open("EtherCATInfo", " xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" Version=\"1.6\"");
    xml.Open("Vendor");
    xml.Leaf("Id", "", "#x%08X", vendorId);
    Names(xml, "Generated Automation", "Generierte Automatisierung");
    xml.Hex("ImageData16x14", 424, vendorId);
    xml.Close("Vendor");
    xml.Open("Descriptions");
    xml.Open("Groups");
    // Devices pick their group by d % 3, and a file has at least four devices, so each of the
    // three groups is used.
    for (unsigned g = 0; g < 3; ++g) {
        xml.Open("Group");
        xml.Leaf("Type", "", "Group%u", g);
        Names(xml, g == 0 ? "Couplers" : g == 1 ? "Digital I/O" : "Drives &amp; Motion",
              g == 0 ? "Koppler" : g == 1 ? "Digitale E/A" : "Antriebe");
        xml.Hex("ImageData16x14", 424, g);
        xml.Close("Group");
    }
    xml.Close("Groups");
    xml.Open("Devices");
    for (unsigned d = 0; d < devices; ++d) {
        // The product code alone is distinct across files, since d stays below 256: device 2 of
        // file 5 is 0x502. Revisions lie between 0x00100000 and 0x00100003.
        const DeviceIdentity identity{vendorId, (fileNumber << 8) | d, 0x00100000u + random.Between(0, 3)};
        content.devices.push_back(identity);
        // Only the first device of a modular file carries slots; the modules they refer to are
        // written once, after the devices.
        const bool modularDevice = modular && d == 0;
        xml.Open("Device", d == 0 ? " Physics=\"YY\"" : " Physics=\"KK\"");
        const std::string type = Attributes(" ProductCode=\"#x%08X\" RevisionNo=\"#x%08X\"%s", identity.productCode,
                                            identity.revision, modularDevice ? " ModulePdoGroup=\"1\"" : "");
        xml.Leaf("Type", type.c_str(), "GA%04u-%04u", fileNumber, d);
        const std::string english = Attributes("GA%04u-%04u %u-channel terminal", fileNumber, d, 2 + d);
        const std::string german = Attributes("GA%04u-%04u %u-Kanal-Klemme", fileNumber, d, 2 + d);
        Names(xml, english.c_str(), german.c_str());
        xml.Open("Info");
        xml.Open("StateMachine");
        xml.Open("Timeout");
        xml.Leaf("PreopTimeout", "", "2000");
        xml.Leaf("SafeopOpTimeout", "", "10000");
        xml.Leaf("BackToInitTimeout", "", "5000");
        xml.Leaf("BackToSafeopTimeout", "", "200");
        xml.Close("Timeout");
        xml.Close("StateMachine");
        xml.Close("Info");
        xml.Leaf("GroupType", "", "Group%u", d % 3);
        Dictionary(xml, random, random.Between(6, 24), random.Between(12, 48));
        SyncManagersAndFmmus(xml);
        Pdos(xml, random, content, false, random.Between(2, 12), 16, false);
        Pdos(xml, random, content, true, random.Between(2, 12), 16, false);
        DeviceSettings(xml, random, random.Between(2, 8));
        if (modularDevice) {
            Slots(xml, firstIdent, modules);
        }
        xml.Hex("Image16x14", 424, identity.productCode);
        xml.Close("Device");
    }
    xml.Close("Devices");
    if (modular) {
        xml.Open("Modules");
        for (unsigned m = 0; m < modules; ++m) {
            xml.Open("Module");
            const std::string type =
                Attributes(" ModuleIdent=\"#x%08X\" ModulePdoGroup=\"%u\"", firstIdent + m, 1 + m % 2);
            xml.Leaf("Type", type.c_str(), "GM%04u-%02u", fileNumber, m);
            Names(xml, "Generated module", "Generiertes Modul");
            // A module may have no RxPDO but has at least one TxPDO. The last argument marks the
            // indexes as depending on the slot.
            Pdos(xml, random, content, false, random.Between(0, 3), 8, true);
            Pdos(xml, random, content, true, random.Between(1, 3), 8, true);
            xml.Open("Mailbox");
            xml.Open("CoE");
            InitCommands(xml, random, random.Between(1, 4));
            xml.Close("CoE");
            xml.Close("Mailbox");
            Dictionary(xml, random, random.Between(2, 6), random.Between(4, 12));
            xml.Hex("Image16x14", 424, m);
            xml.Close("Module");
            ++content.modules;
        }
        xml.Close("Modules");
    }
    xml.Close("Descriptions");
    xml.Close("EtherCATInfo");
    return out;
}

} // namespace bench
