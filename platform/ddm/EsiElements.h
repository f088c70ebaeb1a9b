// The elements of the EtherCATInfo schema that the reader looks at.
#pragma once

namespace qxecatddm {

enum class Element {
    None,  // above the root
    Other, // any element the reader passes over with everything below it
    EtherCATInfo,
    EtherCATModule,
    EtherCATDict,
    EtherCATDiag,
    InfoReference,
    DictionaryFile,
    ModuleClass,
    Vendor,
    Id,
    Name,
    Descriptions,
    Groups,
    Group,
    Type,
    Devices,
    Device,
    Modules,
    Module,
    GroupType,
    Profile,
    Dictionary,
    Objects,
    Object,
    Index,
    Info,
    SubItem,
    DefaultData,
    DefaultValue,
    Fmmu,
    Sm,
    RxPdo,
    TxPdo,
    Entry,
    SubIndex,
    BitLen,
    DataType,
    Comment,
    Exclude,
    Mailbox,
    CoE,
    EoE,
    FoE,
    AoE,
    SoE,
    VoE,
    InitCmd,
    Transition,
    Data,
    Dc,
    OpMode,
    AssignActivate,
    Eeprom,
    ByteSize,
    BootStrap,
    Slots,
    Slot,
    ModuleIdent,
    ModulePdoGroup,
    Watchdog,
    Divider,
    PdiWatchdog,
    SmWatchdog,
    PhysicalReadWriteOffset,
};

// Other for a name the reader does not look at. Names are compared exactly, as XML does.
Element ElementOfName(const char* name) noexcept;

// The name of an element the reader looks at; empty for None and Other.
const char* ElementName(Element element) noexcept;

} // namespace qxecatddm
