/*
 * Turns the text of a script's call and initcmd lines into checked statements. The line is split
 * into words that view the caller's text; ReadPageCall matches them against the export table, and
 * ReadInitCmdEdit reads its FIELD=VALUE words through the field table. Both fill a local statement
 * and move it into the action only once the whole line is good, so a failed read leaves the action
 * as it was. Errors travel as text, an empty one meaning success. ApplyInitCmdField is the later
 * half: it writes the fields read here into a command when the edit is run.
 */
#include "HostPageCall.h"

#include "HostUtf8.h"

#include <algorithm>
#include <charconv>

namespace {

using Kind = HostCallArgumentKind;

using Answer = HostPageExportSignature::Answer;

// The kinds stand in the order of the words on the call line. ReadPageCall relies on two rules:
// each row has at least one argument, because it looks at the last one, and Texts stands only in
// the last place. Rows with false for the result code pass with whatever value the export returns,
// unless the call has an expect.
const HostPageExportSignature kExports[] = {
    {"SetInitCmd", HostPageExport::SetInitCmd, {Kind::Item, Kind::InitCmds}, true, Answer::Returned},
    {"GetInitCmd", HostPageExport::GetInitCmd, {Kind::Item, Kind::InitCmds}, true, Answer::Returned},
    {"CheckNameConflict", HostPageExport::CheckNameConflict, {Kind::Item, Kind::Text}, false, Answer::Returned},
    {"IsPositionAvailable", HostPageExport::IsPositionAvailable, {Kind::Item, Kind::UInt16}, false,
     Answer::Returned},
    {"IsSlotAvailable", HostPageExport::IsSlotAvailable, {Kind::Item, Kind::UInt16}, false, Answer::Returned},
    {"IsFactoryFresh", HostPageExport::IsFactoryFresh, {Kind::Item}, true, Answer::Byte},
    {"CanUseAdapter", HostPageExport::CanUseAdapter, {Kind::Item, Kind::UInt32}, true, Answer::Byte},
    {"GetUsedSlotNum", HostPageExport::GetUsedSlotNum, {Kind::Item}, true, Answer::SlotList},
    {"ConvertMBCSToUTF8", HostPageExport::ConvertMBCSToUTF8, {Kind::Text}, true, Answer::Utf8Text},
    {"ConvertUTF8ToMBCS", HostPageExport::ConvertUTF8ToMBCS, {Kind::Utf8Text}, true, Answer::AnsiText},
    {"ValidateDeviceProfiles", HostPageExport::ValidateDeviceProfiles, {Kind::Texts}, true, Answer::Profiles},
    {"GetModuleList", HostPageExport::GetModuleList, {Kind::Item}, true, Answer::Modules},
};

bool IsBlank(char c) noexcept {
    return c == ' ' || c == '\t';
}

// The next word (up to a blank outside double quotes), advancing past it and the blanks after
// it; false for a quote that is not closed.
bool NextToken(std::string_view& rest, std::string_view& token) noexcept {
    // A quote may open in the middle of a word, so comment="a b" stays one token of 13 characters.
    size_t end = 0;
    bool quoted = false;
    while (end < rest.size() && (quoted || !IsBlank(rest[end]))) {
        // Inside quotes a backslash takes the next character with it, so an escaped quote does not
        // end the text. Whether the escape is a valid one is left to ReadQuotedText.
        if (quoted && rest[end] == '\\' && end + 1 < rest.size()) {
            ++end;
        } else if (rest[end] == '"') {
            quoted = !quoted;
        }
        ++end;
    }
    if (quoted) {
        return false;
    }
    token = rest.substr(0, end);
    // Eating the blanks here makes every later token start on a non-blank and so not be empty.
    // Only a rest that itself starts with a blank gives an empty first token.
    while (end < rest.size() && IsBlank(rest[end])) {
        ++end;
    }
    rest.remove_prefix(end);
    return true;
}

// The views point into the caller's line and are good only while it lives. At an open quote closed
// turns false, and the tokens before it are still returned.
std::vector<std::string_view> Tokens(std::string_view rest, bool& closed) {
    std::vector<std::string_view> tokens;
    closed = true;
    std::string_view token;
    while (!rest.empty()) {
        if (!NextToken(rest, token)) {
            closed = false;
            break;
        }
        tokens.push_back(token);
    }
    return tokens;
}

// Decimal, or hexadecimal after "0x".
bool ReadNumber(std::string_view text, ULONG& value) noexcept {
    int base = 10;
    // The size test leaves a bare "0x" to the decimal reading, which stops at the x and fails;
    // "0x1F" loses its prefix and reads as 31.
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        text.remove_prefix(2);
        base = 16;
    }
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value, base);
    // For an unsigned type from_chars accepts no sign, and it reports a value past 32 bits as an
    // error. Comparing stop with end turns down trailing characters, as in "12x".
    return !text.empty() && error == std::errc() && stop == end;
}

// A number as ReadNumber reads it, or a negative decimal taken as its 32 bits.
bool ReadResult(std::string_view text, ULONG& value) noexcept {
    // -1 becomes 0xFFFFFFFF, so a script can write a result code as a negative decimal or as hex
    // and get the same 32 bits.
    if (!text.empty() && text.front() == '-') {
        LONG negative = 0;
        const char* end = text.data() + text.size();
        const auto [stop, error] = std::from_chars(text.data(), end, negative);
        value = static_cast<ULONG>(negative);
        return error == std::errc() && stop == end;
    }
    return ReadNumber(text, value);
}

// The UTF-8 text in the ANSI code page, as the pages hand texts to the module.
std::string AnsiFromUtf8(std::string_view text) {
    const std::wstring wide = WideFromUtf8(text);
    // WideCharToMultiByte fails on a length of zero, so an empty text returns before it.
    if (wide.empty()) {
        return {};
    }
    // The first call only measures. As the length is given, no terminating null is counted or
    // written. A character that the code page lacks is replaced by a similar or default one
    // without an error.
    const int size = ::WideCharToMultiByte(CP_ACP, 0, wide.data(), static_cast<int>(wide.size()), nullptr, 0,
                                           nullptr, nullptr);
    std::string ansi(static_cast<size_t>(size), '\0');
    ::WideCharToMultiByte(CP_ACP, 0, wide.data(), static_cast<int>(wide.size()), ansi.data(), size, nullptr,
                          nullptr);
    return ansi;
}

// The words complete "argument N is not ..." and fill the list in SignatureText, so they have to
// read well in both.
const char* KindName(Kind kind) noexcept {
    switch (kind) {
        case Kind::Item:
            return "item";
        case Kind::UInt16:
            return "a number from 0 to 65535";
        case Kind::UInt32:
            return "an unsigned 32-bit number";
        case Kind::Text:
        case Kind::Utf8Text:
        case Kind::Texts:
            return "a double-quoted text";
        case Kind::InitCmds:
            return "initcmds";
    }
    return "?";
}

// CanUseAdapter, for example, gives "CanUseAdapter takes (item, an unsigned 32-bit number)". The
// dots after Texts show that the argument may repeat.
std::string SignatureText(const HostPageExportSignature& function) {
    std::string text = std::string(function.name) + " takes (";
    for (size_t i = 0; i < function.arguments.size(); ++i) {
        text += (i == 0 ? "" : ", ") + std::string(KindName(function.arguments[i]));
        if (function.arguments[i] == Kind::Texts) {
            text += " ...";
        }
    }
    return text + ")";
}

// The argument of that kind, or false.
bool ReadArgument(std::string_view token, Kind kind, HostCallArgument& argument) {
    // The two word kinds carry nothing but this: the item and the list of init commands are looked
    // up by PageRun when the call runs.
    argument.kind = kind;
    switch (kind) {
        case Kind::Item:
            return token == "item";
        case Kind::InitCmds:
            return token == "initcmds";
        case Kind::UInt16:
            return ReadNumber(token, argument.number) && argument.number <= 0xFFFF;
        case Kind::UInt32:
            return ReadNumber(token, argument.number);
        case Kind::Text:
        case Kind::Texts:
        case Kind::Utf8Text: {
            std::string utf8;
            if (!ReadQuotedText(token, utf8)) {
                return false;
            }
            argument.text = kind == Kind::Text ? AnsiFromUtf8(utf8) : std::move(utf8);
            return true;
        }
    }
    return false;
}

// One row per field name. The limit bounds a number and has no meaning for a text; the last member
// completes the error "... is not ...".
struct InitCmdField {
    const char* name;
    Kind kind;
    ULONG limit;
    const char* what;
};

// The limits match the members that ApplyInitCmdField fills. sub=300 is a good UInt16 for
// ReadArgument, but the limit of 0xFF refuses it, since the value ends in a BYTE.
const InitCmdField kInitCmdFields[] = {
    {"index", Kind::UInt16, 0xFFFF, "a number from 0 to 65535"},
    {"sub", Kind::UInt16, 0xFF, "a number from 0 to 255"},
    {"from", Kind::UInt32, 0xFFFFFFFF, "an unsigned 32-bit number"},
    {"to", Kind::UInt32, 0xFFFFFFFF, "an unsigned 32-bit number"},
    {"slot", Kind::UInt16, 1, "yes or no"},
    {"comment", Kind::Text, 0, "a double-quoted text"},
    {"data", Kind::Text, 0, "a double-quoted text"},
};

const char* const kFieldHelp = "FIELD=VALUE with FIELD index, sub, from, to, slot (yes or no), comment or data";

bool ReadFieldValue(const InitCmdField& field, std::string_view value, HostCallArgument& argument) {
    // slot takes words, not a number, so it goes past ReadArgument and becomes 1 or 0, which
    // ApplyInitCmdField turns back into a bool.
    if (std::string_view(field.name) == "slot") {
        argument.kind = Kind::UInt16;
        argument.number = value == "yes" ? 1 : 0;
        return value == "yes" || value == "no";
    }
    // A text leaves the number at 0, so the limit is looked at only for numbers.
    return ReadArgument(value, field.kind, argument) && (field.kind == Kind::Text || argument.number <= field.limit);
}

std::string ReadField(std::string_view token, HostInitCmdEdit& edit) {
    // Only the first equals sign splits the token, so data="a=b" keeps the second one in its
    // value.
    const size_t equals = token.find('=');
    if (equals == std::string_view::npos) {
        return "expected " + std::string(kFieldHelp) + ", not \"" + std::string(token) + "\"";
    }
    const std::string_view name = token.substr(0, equals);
    const std::string_view value = token.substr(equals + 1);
    for (const InitCmdField& field : kInitCmdFields) {
        if (name != field.name) {
            continue;
        }
        HostCallArgument argument;
        if (!ReadFieldValue(field, value, argument)) {
            return "init-command field " + std::string(name) + ": \"" + std::string(value) + "\" is not " + field.what;
        }
        // Repeated fields are not refused. They are applied in the order written, so with sub=1
        // sub=2 the last one wins.
        edit.fields.emplace_back(std::string(name), std::move(argument));
        return {};
    }
    return "unknown init-command field \"" + std::string(name) + "\"; expected " + kFieldHelp;
}

} // namespace

// The pointer is to a row of the static table, so a HostPageCall can keep it without owning it.
const HostPageExportSignature* FindPageExport(std::string_view name) noexcept {
    for (const HostPageExportSignature& function : kExports) {
        if (name == function.name) {
            return &function;
        }
    }
    return nullptr;
}

bool ReadQuotedText(std::string_view text, std::string& value) {
    if (text.size() < 2 || text.front() != '"' || text.back() != '"') {
        return false;
    }
    // From here on a false return may leave a part of the text in value.
    value.clear();
    for (size_t i = 1; i + 1 < text.size(); ++i) {
        char c = text[i];
        // A bare quote between the outer two means that the text closed early, as in "a"b".
        if (c == '"') {
            return false;
        }
        if (c == '\\') {
            // The first test catches a backslash right before the last quote, which would then be
            // escaped and close nothing. In "a\" the size is 4 and the backslash is at 2, so 2 + 2
            // >= 4 refuses the text.
            if (i + 2 >= text.size() || (text[i + 1] != '"' && text[i + 1] != '\\')) {
                return false;
            }
            c = text[++i];
        }
        value.push_back(c);
    }
    return true;
}

std::string ReadPageCall(std::string_view rest, HostPageAction& action) {
    bool closed = false;
    const std::vector<std::string_view> tokens = Tokens(rest, closed);
    if (!closed) {
        return "a text of the call has no closing double quote";
    }
    if (tokens.empty()) {
        return "expected \"call NAME [ARG ...] [expect VALUE] [store KEY]\"";
    }
    HostPageCall call;
    call.function = FindPageExport(tokens[0]);
    if (call.function == nullptr) {
        std::string known;
        for (const HostPageExportSignature& function : kExports) {
            known += (known.empty() ? "" : ", ") + std::string(function.name);
        }
        return "unknown page function \"" + std::string(tokens[0]) + "\" (" + known + ")";
    }
    size_t next = 1;
    // The arguments end at the first bare expect or store. A quoted "expect" keeps its quotes in
    // the token and so remains an argument.
    while (next < tokens.size() && tokens[next] != "expect" && tokens[next] != "store") {
        ++next;
    }
    const size_t given = next - 1;
    const auto& kinds = call.function->arguments;
    // Texts, always last, take every argument from its place on.
    const bool open = kinds.back() == Kind::Texts;
    // CanUseAdapter needs exactly its two arguments, while ValidateDeviceProfiles, with the one
    // kind Texts, takes one or more.
    if (open ? given < kinds.size() : given != kinds.size()) {
        return SignatureText(*call.function) + ": " + (open ? "at least " : "") + std::to_string(kinds.size()) +
               (kinds.size() == 1 ? " argument" : " arguments") + ", not " + std::to_string(given);
    }
    for (size_t i = 0; i < given; ++i) {
        // Past the end of kinds the last one repeats: with one kind and three texts, i of 0, 1 and
        // 2 all pick index 0.
        const Kind kind = kinds[std::min(i, kinds.size() - 1)];
        HostCallArgument argument;
        if (!ReadArgument(tokens[1 + i], kind, argument)) {
            return SignatureText(*call.function) + ": argument " + std::to_string(i + 1) + " \"" +
                   std::string(tokens[1 + i]) + "\" is not " + KindName(kind);
        }
        call.arguments.push_back(std::move(argument));
    }
    while (next < tokens.size()) {
        const std::string_view word = tokens[next];
        if (next + 1 >= tokens.size()) {
            return "\"" + std::string(word) + "\" needs a value";
        }
        const std::string_view value = tokens[next + 1];
        // A second expect finds call.expected set and falls through to the error at the end; a
        // second store does the same through its key.
        if (word == "expect" && !call.expected) {
            ULONG expected = 0;
            if (!ReadResult(value, expected)) {
                return "expect \"" + std::string(value) + "\": not a 32-bit number";
            }
            call.expected = expected;
        } else if (word == "store" && call.storeKey.empty()) {
            // front() is valid because tokens after the first are not empty.
            if (value.front() == '"') {
                return "store KEY: the key is a word, not a text";
            }
            call.storeKey = WideFromUtf8(value);
        } else {
            return "\"" + std::string(word) + "\" is given twice or out of place (expect VALUE, then store KEY)";
        }
        next += 2;
    }
    // The action's line number is not touched here; it belongs to the caller.
    action.statement = std::move(call);
    return {};
}

std::string ReadInitCmdEdit(std::string_view rest, HostPageAction& action) {
    bool closed = false;
    const std::vector<std::string_view> tokens = Tokens(rest, closed);
    if (!closed) {
        return "a text of the init command has no closing double quote";
    }
    const char* const usage = "expected \"initcmd add FIELD=VALUE ...\", \"initcmd edit N FIELD=VALUE ...\", "
                              "\"initcmd remove N\" or \"initcmd clear\"";
    if (tokens.empty()) {
        return usage;
    }
    HostInitCmdEdit edit;
    size_t fieldsFrom = 1;
    ULONG position = 0;
    // Each form checks its word count too, so "clear 1" or an add without fields ends in the usage
    // text. The position is read inside the condition, which sends a bad number there as well.
    // Whether the list reaches that far is known only when PageRun runs the edit.
    if (tokens[0] == "clear" && tokens.size() == 1) {
        edit.kind = HostInitCmdEdit::Kind::Clear;
    } else if (tokens[0] == "remove" && tokens.size() == 2 && ReadNumber(tokens[1], position)) {
        edit.kind = HostInitCmdEdit::Kind::Remove;
    } else if (tokens[0] == "edit" && tokens.size() > 2 && ReadNumber(tokens[1], position)) {
        edit.kind = HostInitCmdEdit::Kind::Edit;
        fieldsFrom = 2;
    } else if (tokens[0] == "add" && tokens.size() > 1) {
        edit.kind = HostInitCmdEdit::Kind::Add;
    } else {
        return usage;
    }
    // Stays 0 for add and clear, which do not use it.
    edit.position = position;
    if (edit.kind == HostInitCmdEdit::Kind::Add || edit.kind == HostInitCmdEdit::Kind::Edit) {
        for (size_t i = fieldsFrom; i < tokens.size(); ++i) {
            std::string wrong = ReadField(tokens[i], edit);
            if (!wrong.empty()) {
                return wrong;
            }
        }
    }
    action.statement = std::move(edit);
    return {};
}

// The casts lose no bits for values that ReadField let through, since index is at most 0xFFFF and
// sub at most 0xFF. An unknown field name changes nothing. Texts are copied, so the edit itself
// stays whole.
void ApplyInitCmdField(HostInitCmd& command, const std::string& field, const HostCallArgument& value) {
    if (field == "index") {
        command.objectIndex = static_cast<USHORT>(value.number);
    } else if (field == "sub") {
        command.objectSubIndex = static_cast<BYTE>(value.number);
    } else if (field == "from") {
        command.sourceState = value.number;
    } else if (field == "to") {
        command.destinationState = value.number;
    } else if (field == "slot") {
        command.dependOnSlot = value.number != 0;
    } else if (field == "comment") {
        command.comment = value.text;
    } else if (field == "data") {
        command.data = value.text;
    }
}
