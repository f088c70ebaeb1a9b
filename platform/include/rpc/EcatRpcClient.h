// The EtherCAT server's RPC client library (qxecatrpcclt.dll): the functions and records
// through which the module reaches the EtherCAT server of a real-time target. The module
// imports the library by name; the stand-in library defines and exports the same names. Both
// sides share these declarations, so a signature or a record layout cannot drift.
//
// Conventions of the library:
// - Every function uses the C calling convention (the caller cleans the stack) and answers
//   an i32: 0 on success, a negative code of the 0x8005xxxx family on failure.
// - A server handle (u32, 0 = none) names one session, from qeRPC_OpenECATServer until
//   qeRPC_CloseECATServer; it is the first argument of every remote_ call.
// - Lists follow one protocol. With capacity 0 (the buffers may then be null) the call
//   only reports the number of elements in *count. With a capacity of at least that number
//   it fills the elements and reports their number. With a smaller capacity it fills
//   capacity elements, reports the full number and answers kQeRpcBufferTooSmall. Nothing
//   is ever written past capacity elements; a capacity above 0 with a null buffer, or a
//   null count, is kQeRpcInvalidArgument.
// - A failing call leaves its outputs as they were, unless its description says otherwise.
// - Names are 8-bit texts, NUL-terminated inside their field.
//
// This is a C++ header: the records carry their size checks.
#pragma once

#include <cstddef>
#include <cstdint>

#define QE_RPC_CALL __cdecl

// The handle of one session with an EtherCAT server; 0 is no session.
typedef uint32_t ECATServerHandle;

// Result codes of the library. Callers pass failures on unchanged.
inline constexpr int32_t kQeRpcOk = 0;
// No EtherCAT server answers at the address (the address is unknown or unusable).
inline constexpr int32_t kQeRpcServerUnreachable = static_cast<int32_t>(0x80054510);
// The handle names no open session (never opened, or closed already).
inline constexpr int32_t kQeRpcInvalidHandle = static_cast<int32_t>(0x80054511);
// The session's connection to the server broke; the handle stays valid until it is closed
// and every further call on it answers this code.
inline constexpr int32_t kQeRpcConnectionLost = static_cast<int32_t>(0x80054512);
// No adapter, master, slave or position of that id or name on the server.
inline constexpr int32_t kQeRpcNotFound = static_cast<int32_t>(0x80054513);
// The object has no property of that id.
inline constexpr int32_t kQeRpcUnknownProperty = static_cast<int32_t>(0x80054514);
// A null pointer where a buffer or an out value is needed, a name field without its NUL,
// or a value record whose tag is not kQeValueTagU32.
inline constexpr int32_t kQeRpcInvalidArgument = static_cast<int32_t>(0x80054515);
// The library could not allocate what the call needs; nothing was changed.
inline constexpr int32_t kQeRpcOutOfMemory = static_cast<int32_t>(0x80054401);
// The server is not in a state to answer (the stand-in: its controller description could not
// be read).
inline constexpr int32_t kQeRpcServerFault = static_cast<int32_t>(0x80054516);
// The caller's buffer holds fewer elements than the list: *count reports the number needed.
inline constexpr int32_t kQeRpcBufferTooSmall = static_cast<int32_t>(0x80054530);
// A cable of the master's segment is broken while the master runs with cable redundancy.
inline constexpr int32_t kQeRpcCableBroken = static_cast<int32_t>(0x80054540);

// Property ids of remote_qeMaster_GetProperty and remote_qeSlave_GetProperty.
enum : uint32_t {
    kQeMasterPropertyAdapterIndex = 301,
    // The adapter that the master uses for cable redundancy; kQeNoRedundancyAdapter when
    // the master runs without one.
    kQeMasterPropertyRedundancyAdapterIndex = 315,
    kQeSlavePropertyVendorId = 416,
    kQeSlavePropertyProductCode = 417,
    kQeSlavePropertyRevisionNumber = 418,
    kQeSlavePropertySerialNumber = 419,
    // The slave's position on its master's segment, 0 for the first slave.
    kQeSlavePropertyPositionAddress = 428
};

inline constexpr uint32_t kQeNoRedundancyAdapter = 0xFFFFFFFFu;

// The only kind of value record the library answers: a u32 value.
inline constexpr uint8_t kQeValueTagU32 = 1;

// One adapter of the target that runs an EtherCAT master (remote_qeAdapter_GetAdapterInfo).
struct AdapterInfoRecord {
    uint8_t reserved0[262];
    // The adapter's name in the ANSI code page, NUL-terminated.
    char name[258];
    // The Ethernet adapter's index on the target, 0 to 255.
    uint32_t adapterIndex;
    uint8_t reserved524[8];
};
static_assert(sizeof(AdapterInfoRecord) == 532);
static_assert(offsetof(AdapterInfoRecord, name) == 262);
static_assert(offsetof(AdapterInfoRecord, adapterIndex) == 520);

// The names to search for (remote_qeDriver_SearchMaster, remote_qeDriver_SearchSlave):
// UTF-8, each with its NUL inside its field; every other byte zero. SearchMaster reads only
// the master's name.
struct SearchNameRecord {
    char masterName[256];
    char slaveName[256];
    uint8_t reserved[774];
};
static_assert(sizeof(SearchNameRecord) == 1286);
static_assert(offsetof(SearchNameRecord, slaveName) == 256);

// A property value. The caller sets tag to kQeValueTagU32 and clears value and reserved12;
// the library writes value.
struct PropertyValueRecord {
    uint8_t tag;
    uint8_t reserved1[3];
    uint32_t value;
    uint32_t reserved8;
    uint32_t reserved12;
};
static_assert(sizeof(PropertyValueRecord) == 16);
static_assert(offsetof(PropertyValueRecord, value) == 4);
static_assert(offsetof(PropertyValueRecord, reserved12) == 12);

// One position of a master's segment (remote_qeMaster_EnumSlaves); record k is the slave
// at position k.
struct SlaveIdRecord {
    uint32_t vendorId;
    uint32_t productCode;
    uint32_t revisionNumber;
    uint32_t serialNumber;
};
static_assert(sizeof(SlaveIdRecord) == 16);

// One module that sits in a slot of a modular slave (the module detection calls), laid out
// as the module identity.
struct DetectedModuleRecord {
    uint32_t moduleType;
    uint32_t vendorId;
    uint32_t productCode;
    uint32_t revisionNumber;
    uint32_t serialNumber;
};
static_assert(sizeof(DetectedModuleRecord) == 20);
static_assert(offsetof(DetectedModuleRecord, vendorId) == 4);
static_assert(offsetof(DetectedModuleRecord, productCode) == 8);

// One process-data record of an expansion chassis' FPGA
// (remote_qeMaster_UploadSlavePDOFromQXFPGASlave).
struct ChassisPDORecord {
    // UTF-16, NUL-terminated.
    wchar_t name[130];
    uint32_t moduleCode;
    uint8_t reserved264[6];
    // Tells the two directions apart: 0 for one, any other value for the other.
    uint8_t direction;
    // Not 0 for a special module; specialKind and the two values then describe it.
    uint8_t specialModule;
    uint8_t specialKind;
    uint8_t reserved273;
    uint16_t value16;
    uint32_t value32;
};
static_assert(sizeof(wchar_t) == 2);
static_assert(sizeof(ChassisPDORecord) == 280);
static_assert(offsetof(ChassisPDORecord, moduleCode) == 260);
static_assert(offsetof(ChassisPDORecord, direction) == 270);
static_assert(offsetof(ChassisPDORecord, specialModule) == 271);
static_assert(offsetof(ChassisPDORecord, specialKind) == 272);
static_assert(offsetof(ChassisPDORecord, value16) == 274);
static_assert(offsetof(ChassisPDORecord, value32) == 276);

// The slave profile record that the module and PDO calls take is the 852-byte record that
// the device-description manager fills for the slave; the library only passes it on to the
// server, so it is taken as a block.
inline constexpr size_t kQeSlaveProfileRecordSize = 852;

extern "C" {

// (length of the address in bytes, the address NUL-terminated, out handle): opens a
// session with the EtherCAT server at the address (a host name or an IP address). The
// address is read up to its NUL or length bytes, whichever comes first. On failure *handle
// is 0: kQeRpcServerUnreachable when no server answers, kQeRpcInvalidArgument for a null
// address or handle.
int32_t QE_RPC_CALL qeRPC_OpenECATServer(uint32_t addressLength, const char* address,
                                         ECATServerHandle* handle);

// Ends the session; the handle is invalid afterwards. kQeRpcInvalidHandle for a handle that
// names no session.
int32_t QE_RPC_CALL qeRPC_CloseECATServer(ECATServerHandle server);

// The ids of the adapters that run an EtherCAT master, in the server's order (a list).
int32_t QE_RPC_CALL remote_qeAdapter_EnumAdapterMasterIDs(ECATServerHandle server, uint32_t capacity,
                                                          uint32_t* ids, uint32_t* count);

// Fills *record (cleared first) for the adapter master id; kQeRpcNotFound for an unknown id.
int32_t QE_RPC_CALL remote_qeAdapter_GetAdapterInfo(ECATServerHandle server, uint32_t adapterId,
                                                    AdapterInfoRecord* record);

// The ids of the server's masters, in the server's order (a list).
int32_t QE_RPC_CALL remote_qeDriver_EnumMaster(ECATServerHandle server, uint32_t capacity, uint32_t* ids,
                                               uint32_t* count);

// The id of the master with the record's master name (names compared byte for byte);
// kQeRpcNotFound when there is none.
int32_t QE_RPC_CALL remote_qeDriver_SearchMaster(ECATServerHandle server, const SearchNameRecord* names,
                                                 uint32_t* masterId);

// The id of the slave with the record's slave name on the master with its master name;
// kQeRpcNotFound when either is missing.
int32_t QE_RPC_CALL remote_qeDriver_SearchSlave(ECATServerHandle server, const SearchNameRecord* names,
                                                uint32_t* slaveId);

// value->value = the property of the master or slave. kQeRpcNotFound for an unknown id,
// kQeRpcUnknownProperty for a property the object does not have.
int32_t QE_RPC_CALL remote_qeMaster_GetProperty(ECATServerHandle server, uint32_t masterId,
                                                uint32_t propertyId, PropertyValueRecord* value);
int32_t QE_RPC_CALL remote_qeSlave_GetProperty(ECATServerHandle server, uint32_t slaveId, uint32_t propertyId,
                                               PropertyValueRecord* value);

// The slaves on the master's segment in position order (a list); kQeRpcNotFound for an
// unknown master.
int32_t QE_RPC_CALL remote_qeMaster_EnumSlaves(ECATServerHandle server, uint32_t masterId, uint32_t capacity,
                                               SlaveIdRecord* records, uint32_t* count);

// The ids of the slaves added to the master's configuration on the server (a list).
int32_t QE_RPC_CALL remote_qeMaster_EnumAddedSlaves(ECATServerHandle server, uint32_t masterId,
                                                    uint32_t capacity, uint32_t* slaveIds, uint32_t* count);

// The modules in the slots of the slave at the position (a u16 widened to u32) on the
// master's segment (a list of two parallel buffers: slots[n] is the slot of records[n]).
// profileRecord is the slave's profile record (kQeSlaveProfileRecordSize bytes). The FPGA
// mode asks a chassis' FPGA instead of its slot controller. kQeRpcNotFound for an unknown
// master or an empty position.
int32_t QE_RPC_CALL remote_qeMaster_DetectSlaveModules(ECATServerHandle server, uint32_t masterId,
                                                       uint32_t position, uint32_t capacity,
                                                       const void* profileRecord, uint32_t* count,
                                                       DetectedModuleRecord* records, uint16_t* slots);
int32_t QE_RPC_CALL remote_qeMaster_DetectSlaveModulesInFPGAMode(ECATServerHandle server, uint32_t masterId,
                                                                 uint32_t position, uint32_t capacity,
                                                                 const void* profileRecord, uint32_t* count,
                                                                 DetectedModuleRecord* records,
                                                                 uint16_t* slots);

// The process-data records of the expansion chassis at the position (a list; capacity in
// records). kQeRpcNotFound for an unknown master or an empty position.
int32_t QE_RPC_CALL remote_qeMaster_UploadSlavePDOFromQXFPGASlave(ECATServerHandle server, uint32_t masterId,
                                                                  uint32_t position, uint32_t capacity,
                                                                  const void* profileRecord,
                                                                  ChassisPDORecord* records, uint32_t* count);

} // extern "C"
