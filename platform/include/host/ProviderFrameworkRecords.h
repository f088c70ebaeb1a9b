#pragma once

// The fixed-layout records that cross the host's provider framework interfaces
// (ProviderFramework.h). Offsets are the host's; each layout is checked below.

#include <windows.h>
#include <oleauto.h>

#include <cstddef>

// The identity of a command: its group and its index in the group. Passed by value. Two
// identities are the same command when all 20 bytes are equal; 20 zero bytes is no command.
struct CzrCommandId {
    GUID group;
    ULONG index;
};
static_assert(sizeof(CzrCommandId) == 20);

// The host's status request for one command. The module reads and writes only the command and
// the flags; the rest belongs to the host.
struct CommandStatusRecord {
    static constexpr ULONG kEnabled = 0x2;

    ULONG hostField0;
    CzrCommandId command;
    ULONG hostField24;
    ULONG flags;
};
static_assert(offsetof(CommandStatusRecord, command) == 4);
static_assert(offsetof(CommandStatusRecord, flags) == 28);

// One row that an item adds to a menu, context menu, toolbar or status bar
// (IzrMenuTarget::AddItem). A field counts only when its bit is set in mask. The texts belong to
// the caller of AddItem, which frees them after the call.
struct CzrMenuItemDescriptor {
    static constexpr ULONG kAlwaysSet = 0x4C;
    static constexpr ULONG kHasCommand = 0x1;
    static constexpr ULONG kHasText = 0x2;
    static constexpr ULONG kHasIcon = 0x10;
    static constexpr ULONG kHasPosition = 0x20;
    static constexpr ULONG kHasSecondText = 0x80;
    static constexpr ULONG kHasGroup = 0x100;

    ULONG mask;
    CzrCommandId command;
    BSTR text;
    // 2 when command is not the null identity, else 0.
    ULONG commandKind;
    // 0 command, 1 separator, 2 submenu.
    ULONG kind;
    HICON icon;
    CzrCommandId parent;
    ULONG position;
    BSTR secondText;
    ULONG group;
    ULONG order;
};
static_assert(sizeof(CzrMenuItemDescriptor) == 76);
static_assert(offsetof(CzrMenuItemDescriptor, command) == 4);
static_assert(offsetof(CzrMenuItemDescriptor, text) == 24);
static_assert(offsetof(CzrMenuItemDescriptor, commandKind) == 28);
static_assert(offsetof(CzrMenuItemDescriptor, kind) == 32);
static_assert(offsetof(CzrMenuItemDescriptor, icon) == 36);
static_assert(offsetof(CzrMenuItemDescriptor, parent) == 40);
static_assert(offsetof(CzrMenuItemDescriptor, position) == 60);
static_assert(offsetof(CzrMenuItemDescriptor, secondText) == 64);
static_assert(offsetof(CzrMenuItemDescriptor, group) == 68);
static_assert(offsetof(CzrMenuItemDescriptor, order) == 72);

// One entry that a create-new wizard offers (IzrCreateNewWizard::GetEntries). The array is a
// task-allocator block that the host frees, as it frees each name.
struct CzrCreateNewEntry {
    BSTR name;
    HICON icon;
    ULONG hostField8;
    GUID entryId;
    // The entry id of the parent entry; zero at the top.
    GUID parentId;
    ULONG firstValue;
    ULONG secondValue;
};
static_assert(sizeof(CzrCreateNewEntry) == 52);
static_assert(offsetof(CzrCreateNewEntry, icon) == 4);
static_assert(offsetof(CzrCreateNewEntry, entryId) == 12);
static_assert(offsetof(CzrCreateNewEntry, parentId) == 28);
static_assert(offsetof(CzrCreateNewEntry, firstValue) == 44);
static_assert(offsetof(CzrCreateNewEntry, secondValue) == 48);

// What a provider tells the host about itself (IzrProvider::GetProviderInfo). The provider
// writes every field but hostField28.
struct ProviderInfoRecord {
    ULONG field0;
    ULONG field4;
    GUID providerId;
    ULONG field24;
    GUID hostField28;
    ULONG field44;
    ULONG field48;
};
static_assert(sizeof(ProviderInfoRecord) == 52);
static_assert(offsetof(ProviderInfoRecord, providerId) == 8);
static_assert(offsetof(ProviderInfoRecord, field24) == 24);
static_assert(offsetof(ProviderInfoRecord, field44) == 44);
static_assert(offsetof(ProviderInfoRecord, field48) == 48);

// What an import/export expert tells the host about itself (IzrpcExpert::GetExpertInfo). The
// name and the icon belong to the host afterwards.
struct ExpertInfoRecord {
    ULONG size;
    BSTR name;
    HICON icon;
    GUID expertId;
    GUID providerId;
    ULONG field44;
    ULONG field48;
    ULONG field52;
};
static_assert(sizeof(ExpertInfoRecord) == 56);
static_assert(offsetof(ExpertInfoRecord, expertId) == 12);
static_assert(offsetof(ExpertInfoRecord, providerId) == 28);
static_assert(offsetof(ExpertInfoRecord, field52) == 52);
