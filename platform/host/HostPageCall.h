#pragma once

#include <windows.h>

#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

// The statements of a page script that work through the module's exported page functions
// (README.md, "Calls of the module's page functions"):
//
//   call NAME [ARG ...] [expect VALUE] [store KEY]
//   initcmd add FIELD=VALUE ...  |  initcmd edit N FIELD=VALUE ...  |  initcmd remove N  |  initcmd clear
//
// A page keeps one list of init commands, which GetInitCmd fills, the initcmd lines edit and
// SetInitCmd hands back to the module.

// One init command as the page holds it; texts are in the ANSI code page, as they cross.
struct HostInitCmd {
    std::string comment;
    std::string data;
    ULONG sourceState = 0;
    ULONG destinationState = 0;
    USHORT objectIndex = 0;
    BYTE objectSubIndex = 0;
    bool dependOnSlot = false;
};

// The exports a script can call, each with its own arguments (HostPageExportSignature).
enum class HostPageExport {
    SetInitCmd,
    GetInitCmd,
    CheckNameConflict,
    IsPositionAvailable,
    IsSlotAvailable,
    IsFactoryFresh,
    CanUseAdapter,
    GetUsedSlotNum,
    ConvertMBCSToUTF8,
    ConvertUTF8ToMBCS,
    ValidateDeviceProfiles,
    GetModuleList,
};

// What an argument of a call is.
enum class HostCallArgumentKind {
    Item,     // `item`: the page bag's "_logicItemPtr"
    UInt16,   // a number, 0 to 65535
    UInt32,   // a number, 0 to 4294967295
    Text,     // a double-quoted text, handed over in the ANSI code page
    Utf8Text, // a double-quoted text, handed over in UTF-8
    Texts,    // one or more double-quoted texts in the ANSI code page, each its own argument (last)
    InitCmds, // `initcmds`: the page's list of init commands
};

struct HostPageExportSignature {
    // What `store` keeps of a call.
    enum class Answer {
        Returned,  // the returned value (int32)
        Byte,      // the byte the export writes through its last pointer (int32)
        Utf8Text,  // the UTF-8 text handle the export makes (text)
        AnsiText,  // the ANSI text handle the export makes (text)
        SlotList,  // the i32 array the export makes, as decimal numbers between spaces (text)
        Profiles,  // a line "STATUS FLAG TEXT" per cluster, in order (text)
        Modules,   // "VENDOR:PRODUCT" per entry of the two arrays, between spaces (text)
    };
    const char* name;
    HostPageExport function;
    std::vector<HostCallArgumentKind> arguments;
    // The export answers a result code, which must be 0 unless the call says what to expect.
    bool answersResultCode;
    Answer answer;
};

// The signature of the export of that name; null when a script cannot call it.
const HostPageExportSignature* FindPageExport(std::string_view name) noexcept;

// A number, a text (already in the ANSI code page) or one of the two words.
struct HostCallArgument {
    HostCallArgumentKind kind = HostCallArgumentKind::Item;
    ULONG number = 0;
    std::string text;
};

struct HostPageCall {
    const HostPageExportSignature* function = nullptr;
    std::vector<HostCallArgument> arguments;
    // The value the export must return, as its 32 bits.
    std::optional<ULONG> expected;
    // Where the call's answer goes in the page's bag (written as a `set` line is).
    std::wstring storeKey;
};

struct HostInitCmdEdit {
    enum class Kind { Add, Edit, Remove, Clear } kind = Kind::Clear;
    // The place in the list (0 is the first command, as in the keys' suffixes).
    size_t position = 0;
    // The fields that add or edit give, in the order given; add starts from an empty command.
    std::vector<std::pair<std::string, HostCallArgument>> fields;
};

struct HostPageAction {
    size_t line = 0;
    std::variant<HostPageCall, HostInitCmdEdit> statement;
};

// Reads the rest of a "call" or "initcmd" line (after the keyword) into action; an empty text
// when it is good, else what is wrong. Throws std::bad_alloc.
std::string ReadPageCall(std::string_view rest, HostPageAction& action);
std::string ReadInitCmdEdit(std::string_view rest, HostPageAction& action);
// A double-quoted text with \" and \\ as its only escapes, and nothing after it.
bool ReadQuotedText(std::string_view text, std::string& value);
// Applies one init-command field ("index", "sub", "from", "to", "slot", "comment", "data").
void ApplyInitCmdField(HostInitCmd& command, const std::string& field, const HostCallArgument& value);
