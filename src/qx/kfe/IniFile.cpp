/*
 * Loads an INI stream into a list of sections and answers number look-ups from it. IniLoadFile
 * opens the path, IniLoadStream checks the byte-order mark, and IniParse drops the old sections
 * and feeds lines from an IniLineReader through IniParseLine into the current section. Once the
 * last line is read, continuation keys are joined section by section. IniGetUInt then finds
 * section and key by name, remembering the section in the object's cache, so even a look-up writes
 * to the IniFile.
 */
#include "qx/kfe/IniFile.h"

#include "qx/kfe/IniLineReader.h"
#include "qx/kfe/UniqueResource.h"

#include <cerrno>
#include <cstring>

namespace qx::kfe {

namespace {

void CloseFile(std::FILE* file) noexcept {
    std::fclose(file);
}

using UniqueFile = UniqueResource<std::FILE*, &CloseFile>;

enum class IniLineKind { Skipped, Section, Key };

// Spans into the line being parsed.
struct IniLine {
    IniLineKind kind;
    const char* name;
    std::size_t nameLength;
    const char* value;
    std::size_t valueLength;
};

// Only the length shrinks; the text itself is not written to.
void TrimEnd(const char* begin, std::size_t& length) noexcept {
    while (length != 0 && IniIsSpace(begin[length - 1])) {
        --length;
    }
}

// Comments, empty and bad lines are all Skipped: a bad line is passed over without a report.
IniLine IniParseLine(const char* line, std::size_t length) noexcept {
    IniLine parsed{IniLineKind::Skipped, nullptr, 0, nullptr, 0};
    const char* end = line + length;
    while (line != end && IniIsSpace(*line)) {
        ++line;
    }
    // A semicolon starts a comment only as the first character after white space. Further on it
    // belongs to the name or value: "a=1;2" has the value "1;2".
    if (line == end || *line == ';') {
        return parsed;
    }
    if (*line == '[') {
        const char* name = line + 1;
        // The first closing bracket ends the name and the rest of the line is ignored, so "[ Main
        // ] x" names the section "Main".
        const auto* close =
            static_cast<const char*>(std::memchr(name, ']', static_cast<std::size_t>(end - name)));
        if (close == nullptr) {
            return parsed;
        }
        while (name != close && IniIsSpace(*name)) {
            ++name;
        }
        std::size_t nameLength = static_cast<std::size_t>(close - name);
        TrimEnd(name, nameLength);
        if (nameLength != 0) {
            parsed = {IniLineKind::Section, name, nameLength, nullptr, 0};
        }
        return parsed;
    }
    // The first equals sign divides the line: "a = b=c" gives the name "a" and the value "b=c".
    const auto* equals =
        static_cast<const char*>(std::memchr(line, '=', static_cast<std::size_t>(end - line)));
    if (equals == nullptr) {
        return parsed;
    }
    std::size_t nameLength = static_cast<std::size_t>(equals - line);
    TrimEnd(line, nameLength);
    const char* value = equals + 1;
    while (value != end && IniIsSpace(*value)) {
        ++value;
    }
    std::size_t valueLength = static_cast<std::size_t>(end - value);
    TrimEnd(value, valueLength);
    // Tested before the quotes are removed: "a=" is skipped and leaves an earlier value of the key
    // in place, while a quoted empty value gets through and replaces it.
    if (nameLength == 0 || valueLength == 0) {
        return parsed;
    }
    // Only a pair of double quotes around the whole value goes; "" is the empty value.
    if (valueLength >= 2 && value[0] == '"' && value[valueLength - 1] == '"') {
        // Nothing is trimmed after this, so quotes preserve white space at either end of a value.
        ++value;
        valueLength -= 2;
    }
    return {IniLineKind::Key, line, nameLength, value, valueLength};
}

IniSection* FindSection(const IniFile* ini, const char* name) noexcept {
    for (std::uint32_t i = 1; i <= IniListCount(ini->sections); ++i) {
        IniSection* section = IniListPointerAt<IniSection>(ini->sections, i);
        if (IniCompareNames(section->name, name) == 0) {
            return section;
        }
    }
    return nullptr;
}

void RemoveSections(IniFile* ini) noexcept {
    // Runs from the end so that a removal shifts no section still to be visited. The section is
    // destroyed first, because the list holds the only pointer the loop can reach it by.
    for (std::uint32_t i = IniListCount(ini->sections); i != 0; --i) {
        IniSectionDestroy(IniListPointerAt<IniSection>(ini->sections, i));
        IniListRemove(ini->sections, i);
    }
    // The cache may point to a section just freed; a look-up would read its name.
    ini->cache = nullptr;
}

// A repeated header continues its section, which becomes the current one again.
int EnterSection(IniFile* ini, const char* name, std::size_t length, IniSection*& current) noexcept {
    // The name is a span within the line, without a NUL of its own, and FindSection needs
    // terminated text.
    UniqueTaskMem nameCopy(IniCopyText(name, length));
    if (!nameCopy) {
        return -12;
    }
    current = FindSection(ini, static_cast<const char*>(nameCopy.Get()));
    if (current != nullptr) {
        return 0;
    }
    IniSection* created = IniSectionCreate(name, length);
    // The list copies the bytes of the pointer, hence the address of created. If the append fails,
    // the list does not hold the section, and it is destroyed here.
    if (created == nullptr || IniListAppend(&ini->sections, &created) != 0) {
        IniSectionDestroy(created);
        return -12;
    }
    current = created;
    return 0;
}

} // namespace

IniFile* IniCreate(std::uint32_t flags) noexcept {
    if (flags != 0) {
        return nullptr;
    }
    UniqueTaskMem ini(IniAlloc(sizeof(IniFile)));
    IniList* sections = IniListCreate(sizeof(IniSection*));
    // Either allocation may have failed alone: the object is released by its holder, the list by
    // hand.
    if (!ini || sections == nullptr) {
        IniListDestroy(sections);
        return nullptr;
    }
    auto* created = static_cast<IniFile*>(ini.Detach());
    created->sections = sections;
    created->cache = nullptr;
    return created;
}

void IniDestroy(IniFile* ini) noexcept {
    if (ini == nullptr) {
        return;
    }
    RemoveSections(ini);
    IniListDestroy(ini->sections);
    IniFree(ini);
}

int IniLoadFile(IniFile* ini, const char* path) noexcept {
    if (ini == nullptr || path == nullptr || *path == '\0') {
        return -22;
    }
    // Cleared so that an ENOENT left by an earlier call is not taken for the reason this fopen
    // failed.
    errno = 0;
    UniqueFile file(std::fopen(path, "rb"));
    if (!file) {
        return errno == ENOENT ? -22 : -5001;
    }
    return IniLoadStream(ini, file.Get());
}

int IniLoadStream(IniFile* ini, std::FILE* file) noexcept {
    if (ini == nullptr || file == nullptr) {
        return -22;
    }
    // A file shorter than four bytes is no error; read tells how many of these bytes count, and
    // each test below checks it first.
    unsigned char head[4] = {};
    const std::size_t read = std::fread(head, 1, sizeof(head), file);
    if (std::ferror(file)) {
        return -5002;
    }
    // FF FE also opens the UTF-32 little-endian mark FF FE 00 00.
    const bool utf16 =
        read >= 2 && ((head[0] == 0xFF && head[1] == 0xFE) || (head[0] == 0xFE && head[1] == 0xFF));
    const bool utf32BigEndian =
        read == 4 && head[0] == 0 && head[1] == 0 && head[2] == 0xFE && head[3] == 0xFF;
    if (utf16 || utf32BigEndian) {
        return -3;
    }
    const bool utf8 = read >= 3 && head[0] == 0xEF && head[1] == 0xBB && head[2] == 0xBF;
    // Goes back over the bytes just examined. A UTF-8 mark is stepped over, since otherwise its
    // three bytes would stand before the first line's text and hide a section header there.
    if (const int seek = std::fseek(file, utf8 ? 3 : 0, SEEK_SET); seek != 0) {
        return seek;
    }
    return IniParse(ini, file);
}

int IniParse(IniFile* ini, std::FILE* file) noexcept {
    RemoveSections(ini);
    IniLineReader reader(file);
    IniSection* current = nullptr;
    for (;;) {
        const int read = reader.ReadLine();
        if (read < 0) {
            return read;
        }
        if (read == 0) {
            break;
        }
        // The spans in line point into the reader's buffer, which the next ReadLine overwrites;
        // EnterSection and IniSectionSetKey therefore copy what they keep.
        const IniLine line = IniParseLine(reader.Line(), reader.Length());
        int result = 0;
        // Keys ahead of the first section header have no current section and are dropped.
        if (line.kind == IniLineKind::Section) {
            result = EnterSection(ini, line.name, line.nameLength, current);
        } else if (line.kind == IniLineKind::Key && current != nullptr) {
            result = IniSectionSetKey(current, line.name, line.nameLength, line.value, line.valueLength);
        }
        if (result != 0) {
            return result;
        }
    }
    // Joining waits for the end of the file because a repeated header can still add keys to an
    // earlier section.
    for (std::uint32_t i = 1; i <= IniListCount(ini->sections); ++i) {
        if (IniMergeContinuations(IniListPointerAt<IniSection>(ini->sections, i)) != 0) {
            return -12;
        }
    }
    return 0;
}

int IniGetUInt(IniFile* ini, const char* section, const char* key, std::uint32_t* out) noexcept {
    if (ini == nullptr || section == nullptr || key == nullptr || out == nullptr) {
        return 0;
    }
    IniSection* found = ini->cache;
    // The cached section serves only if its name matches. A failed search leaves the cache as it
    // was, and a found section stays cached even when the key is then missing.
    if (found == nullptr || IniCompareNames(found->name, section) != 0) {
        found = FindSection(ini, section);
        if (found == nullptr) {
            return 0;
        }
        ini->cache = found;
    }
    const IniKeyEntry* entry = IniSectionFindKey(found, key);
    if (entry == nullptr) {
        return 0;
    }
    return IniParseUnsigned(entry->value, out);
}

int IniParseUnsigned(const char* text, std::uint32_t* out) noexcept {
    while (IniIsSpace(*text)) {
        ++text;
    }
    if (*text == '\0') {
        return 0;
    }
    const bool negative = *text == '-';
    if (*text == '+' || *text == '-') {
        ++text;
    }
    // After the sign or a digit, white space ends the number.
    std::uint32_t value = 0;
    // Tells a lone "+", which is refused, from "0".
    bool digits = false;
    for (; *text >= '0' && *text <= '9'; ++text) {
        const std::uint32_t digit = static_cast<std::uint32_t>(*text - '0');
        // Tests before multiplying, so value never wraps. At 429496729 a next digit of 5 passes,
        // as (4294967295 - 5) / 10 is 429496729, and gives 4294967295; a 6 lowers the limit to
        // 429496728 and is refused.
        if (value > (UINT32_MAX - digit) / 10) {
            return -5022;
        }
        value = value * 10 + digit;
        digits = true;
    }
    while (IniIsSpace(*text)) {
        ++text;
    }
    // Any minus sign ends here or in the overflow test above, so even "-0" is refused.
    if (*text != '\0' || !digits || negative) {
        return -5022;
    }
    *out = value;
    return 1;
}

} // namespace qx::kfe
