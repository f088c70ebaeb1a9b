/*
 * Holds one section's keys as separately allocated entries in a list and defines how names are
 * compared and text is copied. Keys arrive through IniSectionSetKey, which replaces the value of a
 * name already present. IniMergeContinuations runs after loading and turns runs of numbered keys
 * into single keys by means of ReadContinuation and JoinRun. A section owns its name, its list and
 * its entries, and each entry owns its two texts; IniSectionDestroy frees them together.
 */
#include "qx/kfe/IniSection.h"

#include "qx/kfe/TaskMem.h"

#include <cstdint>
#include <cstring>

namespace qx::kfe {

namespace {

// The leading space is part of the mark: "Text Line1" is a continuation key, "TextLine1" is not.
// The search for it is case-sensitive, unlike the comparison of names.
constexpr char kContinuationMark[] = " Line";
constexpr std::size_t kContinuationMarkLength = sizeof(kContinuationMark) - 1;

// ASCII only, as toupper in the C locale.
char UpperCase(char c) noexcept {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

const char* SkipSpace(const char* text) noexcept {
    while (IniIsSpace(*text)) {
        ++text;
    }
    return text;
}

void DestroyKey(IniKeyEntry* key) noexcept {
    if (key != nullptr) {
        IniFree(key->name);
        IniFree(key->value);
        IniFree(key);
    }
}

// A continuation key's name holds " Line" (its first occurrence counts) and then only decimal
// digits, at least one, whose number fits a signed 32-bit value.
struct Continuation {
    std::size_t baseLength;
    std::int32_t number;
};

// Fills out only when it answers true. "Text Line12" gives the base length 4 and the number 12;
// "Text Line" and "Text Line1a" are ordinary names.
bool ReadContinuation(const char* name, Continuation& out) noexcept {
    const char* mark = std::strstr(name, kContinuationMark);
    if (mark == nullptr) {
        return false;
    }
    const char* digit = mark + kContinuationMarkLength;
    if (*digit == '\0') {
        return false;
    }
    std::int64_t number = 0;
    for (; *digit != '\0'; ++digit) {
        if (*digit < '0' || *digit > '9') {
            return false;
        }
        number = number * 10 + (*digit - '0');
        // Checked after each digit, so the 64-bit number stays far from overflow however many
        // digits follow.
        if (number > INT32_MAX) {
            return false;
        }
    }
    out.baseLength = static_cast<std::size_t>(mark - name);
    out.number = static_cast<std::int32_t>(number);
    return true;
}

// Keys first..last (inclusive) become one key at first's position, named after first's base
// name, whatever its length.
int JoinRun(IniSection* section, std::uint32_t first, std::uint32_t last, std::size_t baseLength) noexcept {
    std::size_t valueLength = 0;
    for (std::uint32_t i = first; i <= last; ++i) {
        valueLength += std::strlen(IniListPointerAt<IniKeyEntry>(section->keys, i)->value);
    }
    // Both new texts exist before the section is changed, so when memory runs out the run is still
    // intact.
    UniqueTaskMem name(IniCopyText(IniListPointerAt<IniKeyEntry>(section->keys, first)->name, baseLength));
    UniqueTaskMem value(IniAlloc(valueLength + 1));
    if (!name || !value) {
        return -12;
    }
    char* cursor = static_cast<char*>(value.Get());
    for (std::uint32_t i = first; i <= last; ++i) {
        const char* part = IniListPointerAt<IniKeyEntry>(section->keys, i)->value;
        const std::size_t length = std::strlen(part);
        std::memcpy(cursor, part, length);
        cursor += length;
    }
    *cursor = '\0';

    IniKeyEntry* joined = IniListPointerAt<IniKeyEntry>(section->keys, first);
    IniFree(joined->name);
    IniFree(joined->value);
    joined->name = static_cast<char*>(name.Detach());
    joined->value = static_cast<char*>(value.Detach());
    // Removes from the end towards first, so the positions still to be visited do not shift. The
    // entry at first stays and carries the joined texts.
    for (std::uint32_t i = last; i > first; --i) {
        DestroyKey(IniListPointerAt<IniKeyEntry>(section->keys, i));
        IniListRemove(section->keys, i);
    }
    return 0;
}

} // namespace

bool IniIsSpace(char c) noexcept {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

int IniCompareNames(const char* a, const char* b) noexcept {
    // White space around a name is ignored, but inside it counts: " Key " equals "KEY", while "My
    // Key" and "MyKey" differ.
    a = SkipSpace(a);
    b = SkipSpace(b);
    while (*a != '\0' && *b != '\0') {
        // Unsigned comparison puts bytes above 127 after ASCII whether or not char is signed.
        const unsigned char upperA = static_cast<unsigned char>(UpperCase(*a));
        const unsigned char upperB = static_cast<unsigned char>(UpperCase(*b));
        if (upperA != upperB) {
            return upperA < upperB ? -1 : 1;
        }
        ++a;
        ++b;
    }
    // At least one name has ended here. The one with more than white space left is the greater:
    // "Key2" against "Key" gives 1.
    if (*SkipSpace(a) != '\0') {
        return 1;
    }
    if (*SkipSpace(b) != '\0') {
        return -1;
    }
    return 0;
}

char* IniCopyText(const char* text, std::size_t length) noexcept {
    // Adding the NUL would wrap this length to 0 and allocate too little.
    if (length == SIZE_MAX) {
        return nullptr;
    }
    auto* copy = static_cast<char*>(IniAlloc(length + 1));
    if (copy != nullptr) {
        std::memcpy(copy, text, length);
        copy[length] = '\0';
    }
    return copy;
}

IniSection* IniSectionCreate(const char* name, std::size_t length) noexcept {
    // Each part has a holder until all three exist, so a failure of one frees the others. The new
    // list can be held this way because it is a single block.
    UniqueTaskMem section(IniAlloc(sizeof(IniSection)));
    UniqueTaskMem copy(IniCopyText(name, length));
    UniqueTaskMem keys(IniListCreate(sizeof(IniKeyEntry*)));
    if (!section || !copy || !keys) {
        return nullptr;
    }
    auto* created = static_cast<IniSection*>(section.Detach());
    created->name = static_cast<char*>(copy.Detach());
    created->keys = static_cast<IniList*>(keys.Detach());
    return created;
}

void IniSectionDestroy(IniSection* section) noexcept {
    if (section == nullptr) {
        return;
    }
    // Frees the entries without removing them; the list still holds their old pointers, so it must
    // be destroyed straight after.
    for (std::uint32_t i = 1; i <= IniListCount(section->keys); ++i) {
        DestroyKey(IniListPointerAt<IniKeyEntry>(section->keys, i));
    }
    IniListDestroy(section->keys);
    IniFree(section->name);
    IniFree(section);
}

IniKeyEntry* IniSectionFindKey(const IniSection* section, const char* name) noexcept {
    for (std::uint32_t i = 1; i <= IniListCount(section->keys); ++i) {
        IniKeyEntry* key = IniListPointerAt<IniKeyEntry>(section->keys, i);
        if (IniCompareNames(key->name, name) == 0) {
            return key;
        }
    }
    return nullptr;
}

int IniSectionSetKey(IniSection* section, const char* name, std::size_t nameLength, const char* value,
                     std::size_t valueLength) noexcept {
    // Copying comes first for two reasons: the look-up needs a terminated name, and a failed copy
    // must leave an existing key's value untouched.
    UniqueTaskMem nameCopy(IniCopyText(name, nameLength));
    UniqueTaskMem valueCopy(IniCopyText(value, valueLength));
    if (!nameCopy || !valueCopy) {
        return -12;
    }
    // The later value wins; the key keeps the position and spelling of its first line.
    if (IniKeyEntry* existing = IniSectionFindKey(section, static_cast<const char*>(nameCopy.Get()))) {
        IniFree(existing->value);
        existing->value = static_cast<char*>(valueCopy.Detach());
        return 0;
    }
    UniqueTaskMem entry(IniAlloc(sizeof(IniKeyEntry)));
    if (!entry) {
        return -12;
    }
    auto* key = static_cast<IniKeyEntry*>(entry.Get());
    // Get, not Detach: the holders keep ownership until the append has succeeded, so the failure
    // path frees the entry and both texts.
    key->name = static_cast<char*>(nameCopy.Get());
    key->value = static_cast<char*>(valueCopy.Get());
    if (IniListAppend(&section->keys, &key) != 0) {
        return -12;
    }
    entry.Detach();
    nameCopy.Detach();
    valueCopy.Detach();
    return 0;
}

int IniMergeContinuations(IniSection* section) noexcept {
    // The count is read again on each pass because JoinRun shortens the list. After a join, first
    // + 1 is the key that followed the run: "A Line1", "A Line2", "B", "C Line1" become "A", "B",
    // "C".
    for (std::uint32_t first = 1; first <= IniListCount(section->keys); ++first) {
        Continuation start;
        // A continuation key with another number and no run before it stays an ordinary key under
        // its full name.
        if (!ReadContinuation(IniListPointerAt<IniKeyEntry>(section->keys, first)->name, start) ||
            start.number != 1) {
            continue;
        }
        // A run takes every following continuation key up to the next one numbered 1, whatever
        // base names the later keys have.
        std::uint32_t last = first;
        Continuation next;
        // Values are joined in list order, not by number: "A Line1", "A Line3", "A Line2" join as
        // 1, 3, 2. An ordinary key in between ends the run.
        while (last < IniListCount(section->keys) &&
               ReadContinuation(IniListPointerAt<IniKeyEntry>(section->keys, last + 1)->name, next) &&
               next.number != 1) {
            ++last;
        }
        // A run of one is still passed on, so that a lone "A Line1" is renamed to "A".
        if (JoinRun(section, first, last, start.baseLength) != 0) {
            return -12;
        }
    }
    return 0;
}

} // namespace qx::kfe
