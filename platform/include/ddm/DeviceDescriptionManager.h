// The device-description manager library (qxecatddm.dll): EtherCAT device profiles read from
// the device description files of the two profile folders, and their catalog. The module
// loads the library and calls qxECATCreateConfDDManager; the library defines the interfaces
// below. Both sides share these declarations, so a record layout or an entry cannot drift.
//
// Conventions of the library:
// - Interfaces are plain: no QueryInterface. Their entries are numbered from 1 in declaration
//   order (entry n is the n-th slot of the table); the comments give each entry's number.
//   Every method uses the stdcall convention.
// - Results are i32: 0 on success, a negative kDD... code on failure; never positive.
// - Every object handed out (profile, section, PDO, entry) is released with its Release
//   (entry 3 of DeviceProfile); a released object's answers no longer concern the caller.
//   Objects stay valid when the catalog is indexed again: they keep what they were made from.
// - Lists: capacity 0 and a null buffer give the count; a buffer of capacity records is then
//   filled with at most capacity records and *count says how many were written. A capacity
//   above 0 with a null buffer, or a null count, is kDDInvalidArgument.
// - Texts are NUL-terminated UTF-16 inside their field; a longer text is cut to the field.
//
// 32-bit only: records and property indices hold 32-bit addresses.
#pragma once

#include <cstddef>
#include <cstdint>

#define QX_DDM_CALL __stdcall

static_assert(sizeof(void*) == 4, "the device-description manager records are 32-bit layouts");
static_assert(sizeof(wchar_t) == 2, "texts are UTF-16");

// Result codes.
inline constexpr int32_t kDDOk = 0;
// No profile, vendor, group, device, slot group, object or index of that kind.
inline constexpr int32_t kDDNotFound = static_cast<int32_t>(0x80054601);
// A null out pointer, a list with capacity but no buffer, a text without its NUL, an index
// count that the property does not take, or a section asked for another section's data.
inline constexpr int32_t kDDInvalidArgument = static_cast<int32_t>(0x80054602);
// The object has no property of that id, or this profile does not give it.
inline constexpr int32_t kDDUnknownProperty = static_cast<int32_t>(0x80054603);
// The caller's capacity cannot hold even an empty text or one value.
inline constexpr int32_t kDDCapacityTooSmall = static_cast<int32_t>(0x80054604);
// A file named for validation cannot be read, or is not a description with a device or module.
inline constexpr int32_t kDDNotADescription = static_cast<int32_t>(0x80054605);
// The library could not allocate what the call needs.
inline constexpr int32_t kDDOutOfMemory = static_cast<int32_t>(0x80054401);

// The slave identity record, passed by value to FindSlaveProfile. Only the vendor id, product
// code and revision number take part in the match.
struct SlaveInfo {
    uint32_t vendorId;
    uint32_t productCode;
    uint32_t revisionNumber;
    uint32_t serialNumber;
    uint16_t positionAddress;
    uint16_t reserved;
    wchar_t typeName[256];
    uint8_t opaque[1024];
    wchar_t furtherText[256];
};
static_assert(sizeof(SlaveInfo) == 2068);
static_assert(offsetof(SlaveInfo, positionAddress) == 16);
static_assert(offsetof(SlaveInfo, typeName) == 20);
static_assert(offsetof(SlaveInfo, opaque) == 532);
static_assert(offsetof(SlaveInfo, furtherText) == 1556);

// Sync-manager types of SlaveProfileRecord::syncManagers.
enum : uint8_t {
    kDDSyncManagerUnused = 0,
    kDDSyncManagerMailboxOut = 1,
    kDDSyncManagerInputs = 2,  // process data the slave sends (TxPDOs)
    kDDSyncManagerOutputs = 3, // process data the slave receives (RxPDOs)
    kDDSyncManagerMailboxIn = 4,
};

// FMMU types of SlaveProfileRecord::fmmus.
enum : uint8_t {
    kDDFmmuUnused = 0,
    kDDFmmuOutputs = 1,
    kDDFmmuInputs = 2,
    kDDFmmuMailboxState = 3,
};

// No sync manager (an FMMU or a PDO without one).
inline constexpr uint8_t kDDNoSyncManager = 255;

struct DDSyncManagerEntry {
    uint16_t startAddress;
    uint16_t length;
    uint16_t bootStartAddress;
    uint16_t bootLength;
    uint8_t controlByte;
    uint8_t enable;
    uint8_t type;  // kDDSyncManager...
    uint8_t valid; // 1 for the entries the profile describes
};
static_assert(sizeof(DDSyncManagerEntry) == 12);

struct DDFmmuEntry {
    uint8_t syncManager; // kDDNoSyncManager when the profile ties it to none
    uint8_t type;        // kDDFmmu...
};
static_assert(sizeof(DDFmmuEntry) == 2);

// Filled by DeviceProfile::FillSlaveRecord from a slave profile (the caller zeroes it first).
struct SlaveProfileRecord {
    uint32_t vendorId;
    uint32_t productCode;
    uint32_t revisionNumber;
    wchar_t physics[6];
    wchar_t typeName[256];
    uint32_t eepromByteSize;
    uint32_t syncManagerCount; // at most 16
    uint32_t fmmuCount;        // at most 16
    uint32_t mailboxProtocols; // kDDMailbox... bits
    uint8_t reserved1[64];
    uint8_t coePdoAssign;
    uint8_t coePdoConfig;
    uint8_t coePdoUpload;
    uint8_t coeCompleteAccess;
    uint32_t modulePdoGroup;
    uint8_t coeSdoInfo;
    uint8_t modular;
    uint8_t dcSupported;
    uint8_t complexDevice; // the device has a mailbox
    DDSyncManagerEntry syncManagers[16];
    DDFmmuEntry fmmus[16];
};
static_assert(sizeof(SlaveProfileRecord) == 852);
static_assert(offsetof(SlaveProfileRecord, eepromByteSize) == 536);
static_assert(offsetof(SlaveProfileRecord, syncManagerCount) == 540);
static_assert(offsetof(SlaveProfileRecord, fmmuCount) == 544);
static_assert(offsetof(SlaveProfileRecord, coePdoAssign) == 616);
static_assert(offsetof(SlaveProfileRecord, coeCompleteAccess) == 619);
static_assert(offsetof(SlaveProfileRecord, modulePdoGroup) == 620);
static_assert(offsetof(SlaveProfileRecord, complexDevice) == 627);
static_assert(offsetof(SlaveProfileRecord, syncManagers) == 628);
static_assert(offsetof(SlaveProfileRecord, fmmus) == 820);

// Mailbox protocol bits of SlaveProfileRecord::mailboxProtocols; the same numbers are the
// index of property kDDPropertyMailboxProtocol (bit 1 << index).
enum : uint32_t {
    kDDMailboxAny = 0,
    kDDMailboxAoE = 1,
    kDDMailboxCoE = 3,
    kDDMailboxEoE = 4,
    kDDMailboxFoE = 5,
    kDDMailboxSoE = 6,
    kDDMailboxVoE = 7,
};

// One init command of an init-command section.
struct ProfileInitCommandRecord {
    wchar_t data[256];
    wchar_t comment[2048];
    uint32_t transition; // kDDTransition...
    uint16_t objectIndex;
    uint8_t objectSubIndex;
    uint8_t dependsOnSlot;
};
static_assert(sizeof(ProfileInitCommandRecord) == 4616);
static_assert(offsetof(ProfileInitCommandRecord, comment) == 512);
static_assert(offsetof(ProfileInitCommandRecord, transition) == 4608);
static_assert(offsetof(ProfileInitCommandRecord, objectIndex) == 4612);
static_assert(offsetof(ProfileInitCommandRecord, objectSubIndex) == 4614);
static_assert(offsetof(ProfileInitCommandRecord, dependsOnSlot) == 4615);

// Transition codes (EtherCAT states: 2 Pre-Operational, 4 Safe-Operational, 8 Operational).
// Commands of other transitions (from or to Init, Bootstrap) are not handed out.
enum : uint32_t {
    kDDTransitionPreOpToSafeOp = 1,
    kDDTransitionSafeOpToOp = 2,
    kDDTransitionSafeOpToPreOp = 3,
    kDDTransitionOpToPreOp = 4,
    kDDTransitionOpToSafeOp = 5,
};

// One module PDO group of a slots section.
struct ModulePdoGroupRecord {
    uint32_t alignment;
    uint16_t rxPdo;
    uint16_t txPdo;
};
static_assert(sizeof(ModulePdoGroupRecord) == 8);

// The slot rules of a module in a slave's slots.
struct ModuleSlotIncrements {
    uint16_t slotGroup;
    uint16_t slotPdoIncrement;
    uint16_t slotGroupPdoIncrement;
    uint16_t slotIndexIncrement;
    uint16_t slotGroupIndexIncrement;
};
static_assert(sizeof(ModuleSlotIncrements) == 10);

// Catalog records.
struct DDVendorRecord {
    uint32_t vendorId;
    wchar_t name[512];
    uint32_t deviceCount;
    uint32_t moduleCount;
};
static_assert(sizeof(DDVendorRecord) == 1036);
static_assert(offsetof(DDVendorRecord, name) == 4);

// Handed back to GetDevices: groupType and vendorId name the group.
struct DDGroupRecord {
    wchar_t groupType[256];
    wchar_t name[512];
    uint32_t vendorId;
    uint32_t deviceCount;
};
static_assert(sizeof(DDGroupRecord) == 1544);
static_assert(offsetof(DDGroupRecord, name) == 512);

// Handed back to the module queries: the device is the one of the call's vendor with this
// product code and revision, else the vendor's first device with this type name.
struct DDDeviceRecord {
    wchar_t physics[5];
    wchar_t typeName[256];
    uint16_t reserved1;
    uint32_t productCode;
    uint32_t revisionNumber;
    uint32_t serialNumber;
    wchar_t name[512];
    uint32_t vendorId;
    wchar_t groupType[256];
    uint8_t modular;
    uint8_t dcSupported;
    uint16_t reserved2;
};
static_assert(sizeof(DDDeviceRecord) == 2080);
static_assert(offsetof(DDDeviceRecord, typeName) == 10);
static_assert(offsetof(DDDeviceRecord, productCode) == 524);
static_assert(offsetof(DDDeviceRecord, revisionNumber) == 528);
static_assert(offsetof(DDDeviceRecord, serialNumber) == 532);
static_assert(offsetof(DDDeviceRecord, name) == 536);

// Handed back to GetSlotGroupModules: slotGroup names the group.
struct DDSlotGroupRecord {
    uint32_t slotGroup;
    uint32_t slotCount;
    uint8_t reserved[504];
    wchar_t name[256];
};
static_assert(sizeof(DDSlotGroupRecord) == 1024);
static_assert(offsetof(DDSlotGroupRecord, name) == 512);

struct DDModuleIdentity {
    uint32_t moduleType;
    uint32_t vendorId;
    uint32_t productCode;
    uint32_t revisionNumber;
    uint32_t serialNumber;
};
static_assert(sizeof(DDModuleIdentity) == 20);

struct DDModuleRecord {
    uint32_t identityCode;
    uint32_t slotGroup;
    uint32_t reserved1;
    DDModuleIdentity identity; // vendor id: the module's own vendor; product code: its ident
    wchar_t typeName[256];
    wchar_t name[512];
    uint32_t pdoGroup;
    uint8_t reserved2[512];
};
static_assert(sizeof(DDModuleRecord) == 2084);
static_assert(offsetof(DDModuleRecord, identity) == 12);
static_assert(offsetof(DDModuleRecord, identity.vendorId) == 16);
static_assert(offsetof(DDModuleRecord, identity.productCode) == 20);
static_assert(offsetof(DDModuleRecord, typeName) == 32);
static_assert(offsetof(DDModuleRecord, name) == 544);

// One file to validate: the name is a path, or a file name inside one of the profile folders.
struct ProfileValidationRecord {
    wchar_t profileName[512];
    wchar_t outText[512];
    int32_t status;
    uint8_t flag; // 1 when a device of the file is in the catalog already (same identity)
    uint8_t reserved[3];
};
static_assert(sizeof(ProfileValidationRecord) == 2056);
static_assert(offsetof(ProfileValidationRecord, outText) == 1024);
static_assert(offsetof(ProfileValidationRecord, status) == 2048);
static_assert(offsetof(ProfileValidationRecord, flag) == 2052);

// Value types that GetProperty reports.
enum : uint32_t {
    kDDValueBoolean = 1, // one byte, 0 or 1
    kDDValueUInt8 = 2,
    kDDValueUInt16 = 3,
    kDDValueUInt32 = 4,
    kDDValueText = 5,       // UTF-16; the capacity is in bytes and includes the NUL
    kDDValueUInt32List = 6, // the capacity is the number of values
};

// Property ids. "[n]" takes one index, n; "[text]" takes one index holding the address of a
// NUL-terminated UTF-16 text. Texts pick the English (LcId 1033) wording where the file has
// one, else its first.
enum : uint32_t {
    kDDPropertyDescription = 0,         // slave, module: text, the Name
    kDDPropertyPhysics = 2,             // slave: text, the Physics ("YY" Ethernet, "KK" E-bus)
    kDDPropertyTypeName = 3,            // slave, module: text, the Type
    kDDPropertyDcSupported = 11,        // slave: boolean, an op mode with AssignActivate not 0
    kDDPropertyMailboxProtocol = 16,    // slave, module [kDDMailbox...]: boolean
    kDDPropertyModular = 18,            // slave: boolean, the device has Slots
    kDDPropertyVendorName = 20,         // slave, module: text
    kDDPropertyPdoFixed = 31,           // PDO: boolean, Fixed
    kDDPropertyPdoSyncManager = 32,     // PDO: u8, Sm (kDDNoSyncManager without)
    kDDPropertyPdoNotBuilt = 33,        // PDO: u8, 1 when OverwrittenByModule
    kDDPropertyPdoMandatory = 34,       // PDO: boolean, Mandatory (assignment cannot change)
    kDDPropertyPdoExcludes = 35,        // PDO: u32 list, the Exclude indices
    kDDPropertyPdoName = 36,            // PDO: text
    kDDPropertyPdoIndex = 37,           // PDO: u16
    kDDPropertyPdoEntryCount = 40,      // PDO: u32
    kDDPropertyPdoIsTx = 41,            // PDO: boolean, a TxPdo
    kDDPropertyObjectIndex = 42,        // entry: u16, Index; slave, module [n]: u32, object n's Index
    kDDPropertyEntrySubIndex = 43,      // entry: u8
    kDDPropertyEntryBitLength = 44,     // entry: u32, BitLen
    kDDPropertyEntryName = 45,          // entry: text
    kDDPropertyEntryComment = 46,       // entry: text
    kDDPropertyDataType = 47,           // entry: text, DataType; slave, module [n]: object n's Type
    kDDPropertyModulePdoGroup = 71,     // module: u32, ModulePdoGroup of its Type
    kDDPropertyHasDictionary = 72,      // module: boolean, the module has dictionary objects
    kDDPropertyObjectDefaults = 73,     // slave, module [text]: u32 list, the sub-item defaults
                                        // of the first object of that Type
    kDDPropertyPhysicalRwOffset = 74,   // slave: u32, Watchdog/PhysicalReadWriteOffset
    kDDPropertyWatchdogDivider = 75,    // slave: u32, Watchdog/Divider
    kDDPropertyPdiWatchdog = 76,        // slave: u32, Watchdog/PdiWatchdog
    kDDPropertySmWatchdog = 77,         // slave: u32, Watchdog/SmWatchdog
    kDDPropertyPdoDependsOnSlot = 78,   // PDO: boolean, its Index's DependOnSlot
    kDDPropertyPdoDependsOnSlotGroup = 79,
    kDDPropertyEntryDependsOnSlot = 80, // entry: boolean, its Index's DependOnSlot
    kDDPropertyEntryDependsOnSlotGroup = 81,
    kDDPropertySlotRule = 82,           // module: text, its ident as "#x%08X", the key of
                                        // ProfileSection::GetModuleSlotIncrements
};

// Object kinds that DeviceProfile::GetObjectKind reports.
enum : uint32_t {
    kDDObjectSlave = 1,
    kDDObjectModule = 2,
    kDDObjectSection = 3,
    kDDObjectPdo = 4,
    kDDObjectEntry = 5,
};

// Sections of DeviceProfile::GetSection.
enum : uint32_t {
    kDDSectionPdos = 4,
    kDDSectionInitCommands = 6,
    kDDSectionSlots = 7,
};

// PDO list kinds of the PDO section.
enum : uint32_t {
    kDDPdoListTx = 0,
    kDDPdoListRx = 1,
};

class ProfileSection;

// A slave or module profile, a section, a PDO or a PDO entry.
class DeviceProfile {
public:
    // 1: which object this is (kDDObject...).
    virtual int32_t QX_DDM_CALL GetObjectKind(uint32_t* kind) = 0;
    // 2, 3: the reference count; Release frees the object at 0. Both answer the new count.
    virtual uint32_t QX_DDM_CALL AddRef() = 0;
    virtual uint32_t QX_DDM_CALL Release() = 0;
    // 4: one property. type (may be null) receives its kDDValue... type; capacity (may be null
    // for booleans and numbers) holds the room of value and receives what was written (bytes
    // for texts, values for lists, the value's size for the others). kDDUnknownProperty when
    // the object does not give it, kDDNotFound for an index that names nothing.
    virtual int32_t QX_DDM_CALL GetProperty(uint32_t id, uint32_t indexCount, const uint32_t* indices,
                                            uint32_t* type, uint32_t* capacity, void* value) = 0;
    // 5: slave profiles only; fills the fields of the record (kDDInvalidArgument otherwise).
    virtual int32_t QX_DDM_CALL FillSlaveRecord(SlaveProfileRecord& record) = 0;
    // 6: a section (kDDSection...) of a slave or module profile; kDDNotFound when the profile
    // has no such section (a module has no slots).
    virtual int32_t QX_DDM_CALL GetSection(uint32_t kind, ProfileSection** section) = 0;
    // 7: a PDO's entry of that number; kDDNotFound for other objects and numbers.
    virtual int32_t QX_DDM_CALL GetChild(uint32_t index, DeviceProfile** child) = 0;

protected:
    ~DeviceProfile() = default;
};

// A section of a profile. Each call belongs to one section kind; asked of another section it
// answers kDDInvalidArgument.
class ProfileSection : public DeviceProfile {
public:
    // 8, 9: PDO section: the number of PDOs of a list (kDDPdoList...), and one of them.
    virtual int32_t QX_DDM_CALL GetPdoCount(uint32_t listKind, uint32_t* count) = 0;
    virtual int32_t QX_DDM_CALL GetPdo(uint32_t index, uint32_t listKind, DeviceProfile** pdo) = 0;
    // 10: init-command section: the commands, in file order (list protocol).
    virtual int32_t QX_DDM_CALL GetInitCommands(uint32_t capacity, ProfileInitCommandRecord* buffer,
                                                uint32_t* count) = 0;
    // 11: slots section: the module PDO groups (list protocol).
    virtual int32_t QX_DDM_CALL GetModulePdoGroups(uint32_t capacity, ModulePdoGroupRecord* buffer,
                                                   uint32_t* count) = 0;
    // 12: slots section: the rules of the first slot that takes the module named by the text
    // (a module's kDDPropertySlotRule); kDDNotFound when no slot takes it.
    virtual int32_t QX_DDM_CALL GetModuleSlotIncrements(const wchar_t* slotRule,
                                                        ModuleSlotIncrements* increments) = 0;

protected:
    ~ProfileSection() = default;
};

// The manager. Every instance of a process answers from one catalog; SetProfileFolders on any
// instance sets the folders of all. The catalog indexes every *.xml file of the two folders at
// the first look-up (shared folder first, files by name; the first description of a vendor,
// product code and revision wins) and notices changed folders at most once a second.
class ConfDDManager {
public:
    // 1, 2: the reference count; Release frees this instance at 0 (the catalog stays).
    virtual uint32_t QX_DDM_CALL AddRef() = 0;
    virtual uint32_t QX_DDM_CALL Release() = 0;
    // 3: the profile of the device with the record's vendor id, product code and revision.
    virtual int32_t QX_DDM_CALL FindSlaveProfile(SlaveInfo identity, DeviceProfile** profile) = 0;
    // 4: the profile of the vendor's module with that ident; a module that a slot of one of the
    // vendor's devices lists, described under another vendor, counts as the vendor's. Among
    // modules of one ident, the one whose Type equals typeName (may be null) is preferred.
    virtual int32_t QX_DDM_CALL FindModuleProfile(uint32_t vendorId, uint32_t identityCode, const wchar_t* typeName,
                                                  uint32_t reserved, DeviceProfile** profile) = 0;
    // 5 to 10: the catalog (list protocol).
    virtual int32_t QX_DDM_CALL GetVendors(uint32_t capacity, DDVendorRecord* buffer, uint32_t* count) = 0;
    virtual int32_t QX_DDM_CALL GetGroups(uint32_t vendorId, uint32_t capacity, DDGroupRecord* buffer,
                                          uint32_t* count) = 0;
    virtual int32_t QX_DDM_CALL GetDevices(uint32_t vendorId, const DDGroupRecord* group, uint32_t reserved,
                                           uint32_t capacity, DDDeviceRecord* buffer, uint32_t* count) = 0;
    virtual int32_t QX_DDM_CALL GetSlotGroupModules(uint32_t vendorId, const DDDeviceRecord* device,
                                                    const DDSlotGroupRecord* slotGroup, uint32_t capacity,
                                                    DDModuleRecord* buffer, uint32_t* count) = 0;
    // The idents of the modules that the device's slots outside any slot group take.
    virtual int32_t QX_DDM_CALL GetModuleCodes(uint32_t vendorId, const DDDeviceRecord* device, uint32_t capacity,
                                               uint32_t* buffer, uint32_t* count) = 0;
    virtual int32_t QX_DDM_CALL GetSlotGroups(uint32_t vendorId, const DDDeviceRecord* device, uint32_t capacity,
                                              DDSlotGroupRecord* buffer, uint32_t* count) = 0;
    // 11: the folder under the shared folder and the one under the module's folder (either may
    // be null or empty: no folder). The catalog is indexed again at the next call.
    virtual int32_t QX_DDM_CALL SetProfileFolders(const wchar_t* sharedFolder, const wchar_t* moduleFolder) = 0;
    // 12: looks at the folders now instead of at most once a second (after an import).
    virtual int32_t QX_DDM_CALL RescanProfiles() = 0;
    // 13: reads each named file; per record status 0 with a summary text (and what was passed
    // over) and the flag, or a negative status with why in the out text ("line n: reason").
    // A record naming a folder gets the counts of its files read and refused and every note.
    // Answers 0 unless the arguments are unusable.
    virtual int32_t QX_DDM_CALL ValidateProfiles(ProfileValidationRecord* records, uint32_t count) = 0;

protected:
    ~ConfDDManager() = default;
};

// The export; a new instance with one reference, or null when memory runs out.
extern "C" ConfDDManager* __cdecl qxECATCreateConfDDManager();
typedef ConfDDManager*(__cdecl* qxECATCreateConfDDManagerFunction)();

// What the catalog's index of the profile folders read and refused.
enum : uint32_t {
    kDDNoteRefusedFile = 1, // the file gives nothing: not well-formed, refused, or unreadable
    kDDNotePassedOver = 2,  // an element passed over, or a file that a description names is bad
    kDDNoteOtherFile = 3,   // a dictionary or diagnosis file, which is no device description
    kDDNoteReadAs = 4,      // read in an encoding that the file does not declare
};

struct DDProfileNoteRecord {
    wchar_t file[260]; // the path
    uint32_t line;     // 1-based; 0 for the file as a whole
    uint32_t kind;     // kDDNote...
    wchar_t reason[256];
};
static_assert(sizeof(DDProfileNoteRecord) == 1040);

// The second export: the counts of files of the folders read and refused (either pointer may
// be null), and the notes in file order (list protocol). Checks the folders first, as every
// look-up does. 0, kDDInvalidArgument or kDDOutOfMemory.
extern "C" int32_t __cdecl qxECATGetProfileReport(uint32_t* readFiles, uint32_t* refusedFiles, uint32_t capacity,
                                                  DDProfileNoteRecord* buffer, uint32_t* count);
typedef int32_t(__cdecl* qxECATGetProfileReportFunction)(uint32_t*, uint32_t*, uint32_t, DDProfileNoteRecord*,
                                                         uint32_t*);
