/*
 * Generates the XML files of a chassis in memory and writes them to a scratch folder, adding up
 * their size. The main text pulls in the prototypes and the modules through include elements, so
 * the names it lists must match those the constructor gives to the files. Module and channel
 * elements name a prototype and carry the attributes that its macros refer to. The text depends on
 * the two counts alone, so equal counts give equal files.
 */
#include "ChassisDescription.h"

namespace bench {

namespace {

std::string Number(unsigned value) {
    return std::to_string(value);
}

// Shared by every module and channel; the macros are filled in from the attributes of the
// element that names the prototype.
std::string Prototypes() {
    return "<Prototypes>\n"
           "  <Module name=\"AnalogModule\">\n"
           "    <Vendor>Quorvex</Vendor>\n"
           "    <Model>#{model}</Model>\n"
           "    <Protocols>EtherCAT, Modrix</Protocols>\n"
           "    <DisplayName>Slot #{slot}: #{model}</DisplayName>\n"
           "    <FirmwarePath>firmware/#{model}/image.bin</FirmwarePath>\n"
           "    <SlotCount>1</SlotCount>\n"
           "  </Module>\n"
           "  <Resource name=\"SampleClock\">\n"
           "    <DisplayName>Sample clock</DisplayName>\n"
           "    <Frequency>100000</Frequency>\n"
           "  </Resource>\n"
           "  <IOResource name=\"AnalogInput\">\n"
           "    <Direction>Input</Direction>\n"
           "    <DataType>I16</DataType>\n"
           "    <Range>-10..10 V</Range>\n"
           "    <Offset>#{index}</Offset>\n"
           "    <DisplayName localize=\"true\">eng=AI #{index}, jpn=AI-#{index}</DisplayName>\n"
           "    <Terminal>#{terminal}</Terminal>\n"
           "  </IOResource>\n"
           "</Prototypes>\n";
}

// For slot 2 with 4 channels the model is AI-4, the serial number SN-100002 and the first
// channel's terminal T2.0. The absolute path built here, /Modules/slot2, is what each channel uses
// to refer to the module's own Clock, so it has to follow the names of the ModuleList and the
// module.
std::string Module(unsigned slot, unsigned channels) {
    const std::string path = "/Modules/slot" + Number(slot);
    std::string text = "<Module name=\"slot" + Number(slot) +
                       "\" prototype=\"/Prototypes/AnalogModule\" slot=\"" + Number(slot) +
                       "\" model=\"AI-" + Number(channels) + "\">\n"
                       "  <SerialNumber>SN-" + Number(100000 + slot) + "</SerialNumber>\n"
                       "  <Resource name=\"Clock\" prototype=\"/Prototypes/SampleClock\"/>\n"
                       "  <ChannelList name=\"Channels\">\n";
    for (unsigned channel = 0; channel < channels; ++channel) {
        const std::string index = Number(channel);
        text += "    <IOResource name=\"AI" + index + "\" prototype=\"/Prototypes/AnalogInput\" index=\"" + index +
                "\" terminal=\"T" + Number(slot) + "." + index + "\">\n"
                "      <Reserves>" + path + "/Clock</Reserves>\n"
                "      <:Link name=\"clock\">" + path + "/Clock</:Link>\n"
                "    </IOResource>\n";
    }
    text += "  </ChannelList>\n</Module>\n";
    return text;
}

std::string Chassis(unsigned modules) {
    std::string text = "<Chassis name=\"chassis\">\n"
                       "  <DisplayName>Expansion chassis</DisplayName>\n"
                       "  <Prototypes><:Include what=\"children\">prototypes.xml</:Include></Prototypes>\n"
                       "  <ModuleList name=\"Modules\">\n";
    // With 2 modules this includes module0.xml and module1.xml; with none the list stays empty.
    for (unsigned slot = 0; slot < modules; ++slot) {
        text += "    <:Include>module" + Number(slot) + ".xml</:Include>\n";
    }
    text += "  </ModuleList>\n</Chassis>\n";
    return text;
}

} // namespace

ChassisDescription::ChassisDescription(unsigned modules, unsigned channelsPerModule)
    : folder_(L"restree_bench_") {
    add(L"chassis.xml", Chassis(modules));
    add(L"prototypes.xml", Prototypes());
    for (unsigned slot = 0; slot < modules; ++slot) {
        add(L"module" + std::to_wstring(slot) + L".xml", Module(slot, channelsPerModule));
    }
}

// The size is added only after the write returns, so a write that throws is not counted.
void ChassisDescription::add(const std::wstring& name, const std::string& content) {
    folder_.write(name, content);
    totalBytes_ += content.size();
}

} // namespace bench
