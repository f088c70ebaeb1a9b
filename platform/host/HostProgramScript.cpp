/*
 * Turns the text of a program script into a HostProgramScript, one line at a time.
 * ParseProgramScript cuts and trims the lines and counts them, and ReadLine picks the form by its
 * first word and adds to a local script. The first bad line ends the parse, and the caller's
 * script is replaced only when every line was good. Reading stores calls and edits but runs none
 * of them.
 */
#include "HostProgramScript.h"

#include "HostFile.h"
#include "HostResultText.h"
#include "HostUtf8.h"
#include "ProjectFileValues.h"

#include <charconv>

namespace {

bool IsBlank(char c) noexcept {
    return c == ' ' || c == '\t';
}

// The next word of the line (up to a blank), advancing past it and the blanks after it.
std::string_view NextWord(std::string_view& rest) noexcept {
    // With no word left this returns an empty view, which callers use to detect a missing part.
    // For "3 = 7" it returns "3" and leaves "= 7".
    size_t end = 0;
    while (end < rest.size() && !IsBlank(rest[end])) {
        ++end;
    }
    const std::string_view word = rest.substr(0, end);
    while (end < rest.size() && IsBlank(rest[end])) {
        ++end;
    }
    rest.remove_prefix(end);
    return word;
}

// The whole text must be the number: "12x" stops early, "-1" has no digits to start with for an
// unsigned type, and 4294967296 is out of range, so all three are refused.
bool ReadUnsigned(std::string_view text, ULONG& value) noexcept {
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    return !text.empty() && error == std::errc() && stop == end;
}

// With no output buffer the call only measures, and 0 means failure. An empty text is handled
// first because the system call rejects a length of 0.
bool IsWellFormedUtf8(std::string_view text) noexcept {
    return text.empty() || ::MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text.data(),
                                                 static_cast<int>(text.size()), nullptr, 0) != 0;
}

// One line of the script into script; an empty text when it is good, else what is wrong.
std::string ReadLine(std::string_view line, size_t lineNumber, HostProgramScript& script, bool& confirmSeen) {
    std::string_view rest = line;
    const std::string_view keyword = NextWord(rest);
    if (keyword == "output") {
        ULONG index = 0;
        ULONG value = 0;
        // The order of the tests matters, as each NextWord consumes a word. "output 3 = 7" gives
        // index 3 and value 7, while "output 3=7" fails because "3=7" is read as the index.
        if (!ReadUnsigned(NextWord(rest), index) || NextWord(rest) != "=" || !ReadUnsigned(NextWord(rest), value) ||
            !rest.empty()) {
            return "expected \"output INDEX = NUMBER\" with unsigned 32-bit numbers";
        }
        // emplace keeps the first value when the index exists, and its false result reports the
        // duplicate.
        if (!script.outputs.emplace(index, value).second) {
            return "output " + std::to_string(index) + " is given twice";
        }
        return {};
    }
    if (keyword == "set") {
        const std::string_view key = NextWord(rest);
        const std::string_view typeName = NextWord(rest);
        const auto type = ProjectFileTypeOf(typeName);
        if (key.empty() || !type || rest.empty()) {
            return "expected \"set KEY TYPE VALUE\" with TYPE boolean, int32, uint32, int64 or text";
        }
        HostProperty property;
        property.type = *type;
        property.persist = true;
        // The rest of the line is passed on uncut, so a quoted text may contain blanks.
        if (*type == HostProperty::Type::Text) {
            std::string text;
            if (!ReadQuotedText(rest, text)) {
                return "the text of \"set\" is one double-quoted text, with \\\" and \\\\ inside";
            }
            property.text = WideFromUtf8(text);
        } else if (!ReadProjectFileNumber(*type, rest, property)) {
            return "value \"" + std::string(rest) + "\" is not " + ProjectFileValueKind(*type);
        }
        // Unlike outputs, a repeated key is no error: both edits are kept, in line order.
        script.edits.emplace_back(WideFromUtf8(key), std::move(property));
        return {};
    }
    if (keyword == "confirm") {
        const std::string_view answer = NextWord(rest);
        if ((answer != "yes" && answer != "no") || !rest.empty()) {
            return "expected \"confirm yes\" or \"confirm no\"";
        }
        // The script's confirmed flag defaults to true, so it cannot tell "confirm yes" from no
        // line at all; confirmSeen can.
        if (confirmSeen) {
            return "the confirmation is given twice";
        }
        confirmSeen = true;
        script.confirmed = answer == "yes";
        return {};
    }
    if (keyword == "call" || keyword == "initcmd") {
        HostPageAction action;
        // Kept so that a failure while the action runs can still name its script line.
        action.line = lineNumber;
        std::string wrong = keyword == "call" ? ReadPageCall(rest, action) : ReadInitCmdEdit(rest, action);
        if (wrong.empty()) {
            script.actions.push_back(std::move(action));
        }
        return wrong;
    }
    return "unknown line \"" + std::string(keyword) + "\" (output, set, confirm, call or initcmd)";
}

} // namespace

HRESULT ParseProgramScript(std::string_view bytes, const std::wstring& name, HostProgramScript& script,
                           std::wstring& error) {
    if (bytes.substr(0, 3) == "\xEF\xBB\xBF") {
        bytes.remove_prefix(3);
    }
    HostProgramScript read;
    bool confirmSeen = false;
    size_t lineNumber = 0;
    while (!bytes.empty()) {
        ++lineNumber;
        const size_t end = bytes.find('\n');
        std::string_view line = bytes.substr(0, end);
        // A last line without a newline takes all that remains, which ends the loop.
        bytes.remove_prefix(end == std::string_view::npos ? bytes.size() : end + 1);
        // The carriage return goes before the blanks, or a blank in front of it would survive the
        // trimming and count as extra text.
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        while (!line.empty() && IsBlank(line.front())) {
            line.remove_prefix(1);
        }
        while (!line.empty() && IsBlank(line.back())) {
            line.remove_suffix(1);
        }
        // Skipped lines have already been counted, so error numbers match the file. A comment line
        // is also never checked for UTF-8.
        if (line.empty() || line.front() == '#') {
            continue;
        }
        std::string wrong =
            IsWellFormedUtf8(line) ? ReadLine(line, lineNumber, read, confirmSeen) : "the line is not UTF-8";
        if (!wrong.empty()) {
            error = name + L":" + std::to_wstring(lineNumber) + L": " + WideFromUtf8(wrong);
            return kHostInvalidProgramFile;
        }
    }
    read.name = name;
    // Only reached when all lines were good, which is what leaves the caller's script untouched on
    // failure.
    script = std::move(read);
    return S_OK;
}

HRESULT LoadProgramScript(const std::wstring& path, HostProgramScript& script, std::wstring& error) {
    std::string bytes;
    const HRESULT read = ReadWholeFile(path, bytes);
    if (FAILED(read)) {
        error = path + L": cannot open the program file: " + HostResultText(read);
        return read;
    }
    return ParseProgramScript(bytes, path, script, error);
}
