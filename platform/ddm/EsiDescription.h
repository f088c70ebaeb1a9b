// What the library keeps of one device description file: the parts of the EtherCATInfo
// document that profiles and the catalog answer from, never the document itself.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace qxecatddm {

struct EsiPdoEntry {
    uint16_t index = 0;
    uint8_t subIndex = 0;
    uint32_t bitLength = 0;
    bool dependsOnSlot = false;
    bool dependsOnSlotGroup = false;
    std::wstring name;
    std::wstring dataType;
    std::wstring comment;
};

struct EsiPdo {
    uint16_t index = 0;
    bool isTx = false;
    bool fixed = false;
    bool mandatory = false;
    bool overwrittenByModule = false;
    bool dependsOnSlot = false;
    bool dependsOnSlotGroup = false;
    uint8_t syncManager = 255;
    std::wstring name;
    std::vector<uint32_t> excludes;
    std::vector<EsiPdoEntry> entries;
};

struct EsiInitCommand {
    uint32_t transition = 0;
    uint16_t index = 0;
    uint8_t subIndex = 0;
    bool dependsOnSlot = false;
    std::wstring data;
    std::wstring comment;
};

// One object of the object dictionary; defaults holds one value per sub-item (an object
// without sub-items has its own default as the one value).
struct EsiObject {
    uint32_t index = 0;
    std::wstring name;
    std::wstring type;
    std::vector<uint32_t> defaults;
};

struct EsiMailbox {
    bool present = false;
    uint32_t protocols = 0; // 1 << kDDMailbox...
    bool coeSdoInfo = false;
    bool coePdoAssign = false;
    bool coePdoConfig = false;
    bool coePdoUpload = false;
    bool coeCompleteAccess = false;
};

// What devices and modules share.
struct EsiUnit {
    std::wstring typeName;
    std::wstring name;
    uint32_t modulePdoGroup = 0;
    EsiMailbox mailbox;
    std::vector<EsiPdo> txPdos;
    std::vector<EsiPdo> rxPdos;
    std::vector<EsiInitCommand> initCommands;
    std::vector<EsiObject> objects;
    // Profile/DictionaryFile: a file, relative to the description's folder, that holds the
    // objects instead of Profile/Dictionary.
    std::wstring dictionaryFile;
};

struct EsiSyncManager {
    uint16_t startAddress = 0;
    uint16_t defaultSize = 0;
    uint8_t controlByte = 0;
    uint8_t enable = 0;
    uint8_t type = 0; // kDDSyncManager...
};

struct EsiFmmu {
    uint8_t type = 0;                         // kDDFmmu...
    std::optional<uint8_t> syncManager;       // the Sm attribute
};

struct EsiSlot {
    std::optional<uint32_t> slotGroup;
    std::wstring name;
    std::optional<uint16_t> slotPdoIncrement;
    std::optional<uint16_t> slotIndexIncrement;
    std::optional<uint16_t> slotGroupPdoIncrement;
    std::optional<uint16_t> slotGroupIndexIncrement;
    uint32_t maxInstances = 1;
    std::vector<uint32_t> moduleIdents;
    // The slot takes every module of these classes; the catalog adds their idents to moduleIdents.
    std::vector<std::wstring> moduleClasses;
};

struct EsiModulePdoGroup {
    uint32_t alignment = 0;
    uint16_t rxPdo = 0;
    uint16_t txPdo = 0;
};

struct EsiSlots {
    bool present = false;
    uint16_t slotPdoIncrement = 1;
    uint16_t slotGroupPdoIncrement = 1;
    uint16_t slotIndexIncrement = 16;
    uint16_t slotGroupIndexIncrement = 16;
    std::vector<EsiSlot> slots;
    std::vector<EsiModulePdoGroup> modulePdoGroups;
};

struct EsiWatchdog {
    std::optional<uint32_t> physicalReadWriteOffset;
    std::optional<uint32_t> divider;
    std::optional<uint32_t> pdiWatchdog;
    std::optional<uint32_t> smWatchdog;
};

struct EsiDevice : EsiUnit {
    uint32_t productCode = 0;
    uint32_t revisionNumber = 0;
    std::wstring physics;
    std::wstring groupType;
    uint32_t eepromByteSize = 0;
    uint16_t bootOutStart = 0;
    uint16_t bootOutLength = 0;
    uint16_t bootInStart = 0;
    uint16_t bootInLength = 0;
    bool dcSupported = false;
    std::vector<EsiSyncManager> syncManagers;
    std::vector<EsiFmmu> fmmus;
    EsiSlots slots;
    EsiWatchdog watchdog;
};

struct EsiModule : EsiUnit {
    uint32_t ident = 0;
    std::wstring moduleClass; // Type@ModuleClass
};

struct EsiGroup {
    std::wstring type;
    std::wstring name;
};

// What a file turned out to be. Only descriptions and module files give devices and modules;
// dictionary and diagnosis files are read for the descriptions that name them, or not at all.
enum class EsiFileKind { Description, ModuleFile, DictionaryFile, DiagnosisFile };

struct EsiDescription {
    EsiFileKind kind = EsiFileKind::Description;
    uint32_t vendorId = 0;
    std::wstring vendorName;
    std::vector<EsiGroup> groups;
    std::vector<EsiDevice> devices;
    std::vector<EsiModule> modules;
    // InfoReference: files, relative to the description's folder, with more of its modules.
    std::vector<std::wstring> infoReferences;
    // The objects of a dictionary file.
    std::vector<EsiObject> dictionary;
};

} // namespace qxecatddm
