/*
 * Keeps text in one task-allocated block tracked by three pointers: start, end of text and end of
 * room. Constructors fill a new block, mostly through InitCopy or InitConverted; later changes get
 * their room from GrowBy, which tries to double for appends, or from FitTo, which fits assignments
 * and edits closely. Both install the block with Rebuffer, which writes no terminator, so appends
 * and assignments finish with SetLength. A string emptied by the move constructor points at a
 * static terminator that OwnedBlock keeps away from the allocator. Searches and comparisons are
 * handed to helpers.
 */
#include "qx/kfe/StringBase.h"

#include "qx/kfe/Exception.h"
#include "qx/kfe/SafeInteger.h"
#include "qx/kfe/StringCompare.h"
#include "qx/kfe/StringSearch.h"
#include "qx/kfe/TaskMem.h"
#include "qx/kfe/Throw.h"
#include "qx/kfe/Utf8.h"
#include "qx/kfe/osdep/CodePage.h"

#include <algorithm>
#include <functional>
#include <string>

namespace qx::kfe {

namespace {

// The string class always converts through the ANSI code page.
constexpr const char* kAnsiCodePage = "";

// Bytes of a buffer for `units` units and the terminator.
template <typename T>
std::size_t BufferBytes(std::uint32_t units) {
    // Both steps are checked, so a count too large for a 32-bit byte size throws OutOfRange
    // instead of giving a short buffer. With two-byte units, 5 units need 12 bytes.
    return ((SafeInteger(units) + 1) * SafeInteger(sizeof(T))).Value();
}

template <typename T>
T* AllocateUnits(std::uint32_t units) {
    return static_cast<T*>(TaskMemAlloc(BufferBytes<T>(units)));
}

// A null text counts as empty, which lets the callers accept null without a test of their own.
template <typename T>
std::uint32_t CStringLength(const T* text) noexcept {
    return text != nullptr ? static_cast<std::uint32_t>(std::char_traits<T>::length(text)) : 0;
}

// Callers test for an offset greater than the length, so one equal to the length is valid and
// names the empty range at the end.
[[noreturn]] void ThrowOffsetOutOfRange() {
    QX_THROW(exception::OutOfRange2("String offset out of range"));
}

// Has the same two steps as Utf8Conversion, Length to measure and Into to write, so InitConverted
// can take either. Into reports the whole output range as written, which makes the measured length
// the final one.
struct AnsiConversion {
    static std::uint32_t Length(const char* first, const char* last) {
        return osdep::AnsiToWide(first, last, kAnsiCodePage);
    }
    static std::uint32_t Length(const wchar_t* first, const wchar_t* last) {
        return osdep::WideToAnsi(first, last, kAnsiCodePage);
    }
    static wchar_t* Into(const char* first, const char* last, wchar_t* out, wchar_t* outEnd) {
        osdep::AnsiToWide(first, last, kAnsiCodePage, out, outEnd);
        return outEnd;
    }
    static char* Into(const wchar_t* first, const wchar_t* last, char* out, char* outEnd) {
        osdep::WideToAnsi(first, last, kAnsiCodePage, out, outEnd);
        return outEnd;
    }
};

// Unlike AnsiConversion, Into passes on the end that the converter reports, so the text may finish
// before the end of the measured room.
struct Utf8Conversion {
    static std::uint32_t Length(const char* first, const char* last) { return Utf8ToWideLength(first, last); }
    static std::uint32_t Length(const wchar_t* first, const wchar_t* last) { return Utf8Length(first, last); }
    static wchar_t* Into(const char* first, const char* last, wchar_t* out, wchar_t* outEnd) {
        return Utf8ToWideInto(first, last, out, outEnd);
    }
    static char* Into(const wchar_t* first, const wchar_t* last, char* out, char* outEnd) {
        return WideToUtf8Into(first, last, out, outEnd);
    }
};

} // namespace

// Construction

template <typename T, typename R1, typename R2>
StringBase<T, R1, R2>::StringBase() {
    // Even an empty string asks for a block, one unit long for the terminator, so default
    // construction can fail for lack of memory.
    InitCopy(nullptr, 0);
}

template <typename T, typename R1, typename R2>
StringBase<T, R1, R2>::StringBase(const T* text) {
    InitCopy(text, CStringLength(text));
}

template <typename T, typename R1, typename R2>
StringBase<T, R1, R2>::StringBase(const T* text, size_type length) {
    // A null text overrides the given length, so no units are read through it.
    InitCopy(text, text != nullptr ? length : 0);
}

template <typename T, typename R1, typename R2>
StringBase<T, R1, R2>::StringBase(const T* first, const T* last) {
    InitCopy(first, first != nullptr ? static_cast<size_type>(last - first) : 0);
}

template <typename T, typename R1, typename R2>
StringBase<T, R1, R2>::StringBase(size_type count, T unit) {
    Rebuffer(AllocateUnits<T>(count), 0, count);
    std::fill_n(begin_, count, unit);
    SetLength(count);
}

template <typename T, typename R1, typename R2>
StringBase<T, R1, R2>::StringBase(const StringBase& other) {
    InitCopy(other.begin_, other.Length());
}

template <typename T, typename R1, typename R2>
StringBase<T, R1, R2>::StringBase(const StringBase& other, size_type pos, size_type count) {
    if (pos > other.Length()) {
        ThrowOffsetOutOfRange();
    }
    // A count past the end is cut to what is left: from "abcdef", offset 4 with count 10 takes 2
    // units.
    InitCopy(other.begin_ + pos, std::min(count, other.Length() - pos));
}

template <typename T, typename R1, typename R2>
StringBase<T, R1, R2>::StringBase(const StringBase& left, const StringBase& right) {
    // The sum is checked before anything is allocated; the block is then exactly as large as both
    // texts and the terminator.
    const size_type length = (SafeInteger(left.Length()) + right.Length()).Value();
    Rebuffer(AllocateUnits<T>(length), 0, length);
    std::copy(left.begin_, left.end_, begin_);
    std::copy(right.begin_, right.end_, begin_ + left.Length());
    SetLength(length);
}

template <typename T, typename R1, typename R2>
StringBase<T, R1, R2>::StringBase(const Other& text) {
    InitConverted<AnsiConversion>(text.c_str(), text.c_str() + text.Length());
}

template <typename T, typename R1, typename R2>
StringBase<T, R1, R2>::StringBase(const OtherUnit* text) {
    InitConverted<AnsiConversion>(text, text + LengthOf(text));
}

template <typename T, typename R1, typename R2>
StringBase<T, R1, R2>::StringBase(const OtherUnit* text, size_type length) {
    // Adding a length to a null pointer would be undefined, so null becomes an empty range
    // whatever the length.
    InitConverted<AnsiConversion>(text, text != nullptr ? text + length : text);
}

template <typename T, typename R1, typename R2>
StringBase<T, R1, R2>::StringBase(Utf8Tag, const Other& text) {
    InitConverted<Utf8Conversion>(text.c_str(), text.c_str() + text.Length());
}

template <typename T, typename R1, typename R2>
StringBase<T, R1, R2>::StringBase(StringBase&& other) noexcept
    : begin_(other.begin_), end_(other.end_), capacityEnd_(other.capacityEnd_) {
    // The source gets the static terminator rather than a new empty block, because an allocation
    // could fail and this constructor must not throw. It stays usable, with no room until it next
    // grows.
    other.Rebuffer(SharedEmpty(), 0, 0);
}

template <typename T, typename R1, typename R2>
StringBase<T, R1, R2>::~StringBase() {
    // OwnedBlock answers null for the static terminator, so that storage is not handed to the
    // allocator as a block.
    TaskMemFree(OwnedBlock());
    // A use after destruction then faults at once instead of reading freed memory.
    begin_ = nullptr;
}

// For constructors only: the pointers are overwritten without freeing an earlier block. The units
// may be null when the length is 0.
template <typename T, typename R1, typename R2>
void StringBase<T, R1, R2>::InitCopy(const T* units, size_type length) {
    Rebuffer(AllocateUnits<T>(length), 0, length);
    std::copy_n(units, length, begin_);
    SetLength(length);
}

template <typename T, typename R1, typename R2>
template <typename Conversion>
void StringBase<T, R1, R2>::InitConverted(const OtherUnit* first, const OtherUnit* last) {
    const size_type length = Conversion::Length(first, last);
    // The destructor does not run when a constructor throws, so this holder frees the block if the
    // conversion fails. Ownership passes to the string only after the conversion.
    UniqueTaskMem block(AllocateUnits<T>(length));
    T* const units = static_cast<T*>(block.Get());
    T* const written = Conversion::Into(first, last, units, units + length);
    Rebuffer(block.Detach(), 0, length);
    SetLength(static_cast<size_type>(written - units));
}

// Assignment and appending

template <typename T, typename R1, typename R2>
StringBase<T, R1, R2>& StringBase<T, R1, R2>::operator=(const StringBase& other) {
    return Assign(other.begin_, other.Length());
}

template <typename T, typename R1, typename R2>
StringBase<T, R1, R2>& StringBase<T, R1, R2>::operator=(StringBase&& other) noexcept {
    // The source receives this string's old text and block, not an empty string, and frees them
    // when it is destroyed. Moving a string onto itself changes nothing.
    std::swap(begin_, other.begin_);
    std::swap(end_, other.end_);
    std::swap(capacityEnd_, other.capacityEnd_);
    return *this;
}

template <typename T, typename R1, typename R2>
StringBase<T, R1, R2>& StringBase<T, R1, R2>::operator=(const T* text) {
    return Assign(text, CStringLength(text));
}

template <typename T, typename R1, typename R2>
StringBase<T, R1, R2>& StringBase<T, R1, R2>::operator=(const OtherUnit* text) {
    // The new text is complete before the swap, so a failed conversion leaves this string as it
    // was; the old block goes with the temporary.
    StringBase converted(text);
    std::swap(begin_, converted.begin_);
    std::swap(end_, converted.end_);
    std::swap(capacityEnd_, converted.capacityEnd_);
    return *this;
}

template <typename T, typename R1, typename R2>
StringBase<T, R1, R2>& StringBase<T, R1, R2>::Assign(const T* text, size_type length) {
    if (text == nullptr) {
        length = 0;
    } else if (Holds(text)) {
        // The source lies in this string's own buffer, which FitTo could move, so the units are
        // shifted in place and the buffer keeps its size. With "abcdef", a source at offset 2 and
        // length 10, the length is cut to 4 and the text becomes "cdef".
        length = std::min(length, static_cast<size_type>(end_ - text));
        std::char_traits<T>::move(begin_, text, length);
        SetLength(length);
        return *this;
    }
    // Room is settled before a unit is overwritten, so a failure to grow keeps the old text.
    FitTo(length);
    std::copy_n(text, length, begin_);
    SetLength(length);
    return *this;
}

template <typename T, typename R1, typename R2>
StringBase<T, R1, R2>& StringBase<T, R1, R2>::operator+=(const T* text) {
    AppendUnits(text, CStringLength(text));
    return *this;
}

template <typename T, typename R1, typename R2>
StringBase<T, R1, R2>& StringBase<T, R1, R2>::Append(const StringBase& other, size_type pos,
                                                     size_type count) {
    if (pos > other.Length()) {
        ThrowOffsetOutOfRange();
    }
    // Appending a string to itself works because AppendUnits recognises units of its own buffer.
    AppendUnits(other.begin_ + pos, std::min(count, other.Length() - pos));
    return *this;
}

template <typename T, typename R1, typename R2>
StringBase<T, R1, R2>& StringBase<T, R1, R2>::Append(const Other& other, size_type pos, size_type count) {
    if (pos > other.Length()) {
        ThrowOffsetOutOfRange();
    }
    const OtherUnit* const first = other.c_str() + pos;
    AppendAnsi(first, first + std::min(count, other.Length() - pos));
    return *this;
}

template <typename T, typename R1, typename R2>
StringBase<T, R1, R2>& StringBase<T, R1, R2>::Append(size_type count, T unit) {
    T* const target = GrowBy(count);
    std::fill_n(target, count, unit);
    // GrowBy leaves the end where it was, so Length() is still the old length here and the count
    // is added once.
    SetLength(Length() + count);
    return *this;
}

template <typename T, typename R1, typename R2>
void StringBase<T, R1, R2>::AppendUnits(const T* units, size_type count) {
    if (count == 0) {
        return;
    }
    // Growing may move the block and leave the source pointer dangling, so a source inside this
    // string is remembered by its offset and found again in the new block.
    const bool own = Holds(units);
    const size_type offset = own ? static_cast<size_type>(units - begin_) : 0;
    T* const target = GrowBy(count);
    std::copy_n(own ? begin_ + offset : units, count, target);
    SetLength(Length() + count);
}

template <typename T, typename R1, typename R2>
void StringBase<T, R1, R2>::AppendAnsi(const OtherUnit* first, const OtherUnit* last) {
    const size_type count = AnsiConversion::Length(first, last);
    T* const target = GrowBy(count);
    try {
        // The units are converted straight into the room behind the text, and the length changes
        // only after the conversion has succeeded.
        T* const written = AnsiConversion::Into(first, last, target, target + count);
        SetLength(static_cast<size_type>(written - begin_));
    } catch (...) {
        // The conversion may have written over the terminator; the text itself is untouched.
        *target = T();
        throw;
    }
}

// Room for `count` more units after the text; answers where they go. Only a failure to grow
// throws, and then nothing has changed.
template <typename T, typename R1, typename R2>
T* StringBase<T, R1, R2>::GrowBy(size_type count) {
    const size_type length = Length();
    // Compares by subtraction because length plus count could wrap. The room left is never
    // negative, since the text lies within the capacity.
    if (Capacity() - length >= count) {
        return end_;
    }
    const SafeInteger needed = SafeInteger(length) + count;
    void* block = nullptr;
    size_type capacity = needed.Value();
    try {
        // Twice the needed length is tried first so that repeated appends seldom reallocate: a
        // full string of 10 units growing by 5 gets room for 30. Doubling or sizing the buffer may
        // overflow, and the allocator may refuse; both lead to the exact request below.
        const SafeInteger doubled = needed.Double();
        block = TryTaskMemRealloc(OwnedBlock(), BufferBytes<T>(doubled.Value()));
        capacity = doubled.Value();
    } catch (const exception::OutOfRange&) {
        // A length too large to double still gets its exact room below.
    }
    if (block == nullptr) {
        block = TaskMemRealloc(OwnedBlock(), BufferBytes<T>(needed.Value()));
        capacity = needed.Value();
    }
    // The length stays the old one and no terminator is written; the caller fills the new units
    // and then calls SetLength.
    Rebuffer(block, length, capacity);
    return end_;
}

// The exact-fit rule: a buffer too small for `length`, or more than twice as large, becomes
// exactly large enough. Only growing can fail, and then nothing has changed; a smaller buffer
// that the allocator refuses is no failure, since the text fits the old one.
template <typename T, typename R1, typename R2>
void StringBase<T, R1, R2>::FitTo(size_type length) {
    // A shorter target cuts the kept length too, so the end pointer cannot lie beyond the reduced
    // buffer.
    const size_type kept = std::min(Length(), length);
    const size_type capacity = Capacity();
    if (length > capacity) {
        Rebuffer(TaskMemRealloc(OwnedBlock(), BufferBytes<T>(length)), kept, length);
    } else if (std::uint64_t{length} * 2 < capacity) {
        if (void* block = TryTaskMemRealloc(OwnedBlock(), BufferBytes<T>(length))) {
            Rebuffer(block, kept, length);
        }
    }
}

// Only sets the pointers: it neither frees the old block nor terminates the text. Capacity leaves
// out the terminator, so the block must hold one unit more.
template <typename T, typename R1, typename R2>
void StringBase<T, R1, R2>::Rebuffer(void* block, size_type length, size_type capacity) noexcept {
    begin_ = static_cast<T*>(block);
    end_ = begin_ + length;
    capacityEnd_ = begin_ + capacity;
}

template <typename T, typename R1, typename R2>
T* StringBase<T, R1, R2>::SharedEmpty() noexcept {
    // Each instantiation has one such unit, shared by its emptied strings, so it must stay zero
    // and must not be freed or reallocated.
    static T terminator[1] = {};
    return terminator;
}

template <typename T, typename R1, typename R2>
void* StringBase<T, R1, R2>::OwnedBlock() const noexcept {
    return begin_ != SharedEmpty() ? begin_ : nullptr;
}

template <typename T, typename R1, typename R2>
void StringBase<T, R1, R2>::SetLength(size_type length) noexcept {
    end_ = begin_ + length;
    // The static terminator is already zero and may be in use by strings on other threads, so it
    // is not written.
    if (OwnedBlock() != nullptr) {
        *end_ = T();
    }
}

template <typename T, typename R1, typename R2>
bool StringBase<T, R1, R2>::Holds(const T* units) const noexcept {
    // std::less_equal gives a total order even for pointers into unrelated arrays, which the
    // built-in operator does not promise. The end counts as inside, so a pointer to the terminator
    // is recognised as well.
    const std::less_equal<const T*> notAfter;
    return notAfter(begin_, units) && notAfter(units, end_);
}

template <typename T, typename R1, typename R2>
typename StringBase<T, R1, R2>::size_type StringBase<T, R1, R2>::LengthOf(const OtherUnit* text) noexcept {
    return CStringLength(text);
}

// Edits

template <typename T, typename R1, typename R2>
StringBase<T, R1, R2> StringBase<T, R1, R2>::Substr(size_type pos, size_type count) const {
    const size_type length = Length();
    if (pos > length) {
        ThrowOffsetOutOfRange();
    }
    size_type taken = length - pos;
    // npos is tested first and so stays out of the checked addition; another count whose sum with
    // the offset passes 32 bits throws OutOfRange. With "abcdef" and offset 2, count 3 takes 3
    // units and count 9 takes the remaining 4.
    if (count != npos && (SafeInteger(pos) + count).Value() <= length) {
        taken = count;
    }
    return StringBase(begin_ + pos, taken);
}

template <typename T, typename R1, typename R2>
StringBase<T, R1, R2>& StringBase<T, R1, R2>::Erase(size_type pos, size_type count, bool shrink) {
    const size_type length = Length();
    if (pos > length) {
        ThrowOffsetOutOfRange();
    }
    const size_type erased = std::min(length - pos, count);
    if (erased != 0) {
        // The extra unit is the terminator: erasing 2 units at offset 1 of "abcdef" moves 4 units,
        // "def" and the zero behind it. The ranges may overlap, so this has to be a move.
        std::char_traits<T>::move(begin_ + pos, begin_ + pos + erased, length - pos - erased + 1);
    }
    end_ -= erased;
    // Without shrink the freed room stays for later appends; with it, the buffer follows the
    // exact-fit rule.
    if (shrink) {
        FitTo(length - erased);
    }
    return *this;
}

template <typename T, typename R1, typename R2>
StringBase<T, R1, R2>& StringBase<T, R1, R2>::Replace(size_type pos, size_type count, const StringBase& other,
                                                      size_type pos2, size_type count2) {
    const size_type length = Length();
    if (pos > length || pos2 > other.Length()) {
        ThrowOffsetOutOfRange();
    }
    const size_type removed = std::min(length - pos, count);
    const size_type inserted = std::min(other.Length() - pos2, count2);
    // ~inserted is the largest size minus inserted, so this refuses a result that would reach the
    // largest size, without forming a sum that could wrap.
    if (length - removed >= ~inserted) {
        QX_THROW(exception::BoundExceeded2("Resulting string too large"));
    }
    if (&other == this) {
        // The inserted units would move under the edit; work from a copy of them.
        const StringBase source(other, pos2, inserted);
        // The copy is a different object and starts at the wanted units, so the nested call passes
        // the self test and reads from offset 0.
        return Replace(pos, count, source, 0, inserted);
    }
    const size_type newLength = length - removed + inserted;
    const size_type tail = length - pos - removed + 1;
    // Growing comes before the tail moves, because the tail needs the new room, and a failure here
    // leaves the text unchanged. Shrinking waits until the end, when the tail no longer lies
    // beyond the new size.
    if (inserted > removed) {
        FitTo(newLength);
    }
    if (inserted != removed) {
        // Replacing 2 units at offset 1 of "abcdef" with 4 moves the 4 units from offset 3 to
        // offset 5, which opens a gap for the new ones. Equal sizes need no move.
        std::char_traits<T>::move(begin_ + pos + inserted, begin_ + pos + removed, tail);
    }
    std::copy_n(other.begin_ + pos2, inserted, begin_ + pos);
    end_ = begin_ + newLength;
    if (inserted < removed) {
        FitTo(newLength);
    }
    return *this;
}

// Flattened form

template <typename T, typename R1, typename R2>
typename StringBase<T, R1, R2>::size_type StringBase<T, R1, R2>::FlattenedSize() const requires kWide {
    // The 4 added bytes are the length prefix that Flatten writes; 0xFFFFFFFB plus 4 is
    // 0xFFFFFFFF, which still fits 32 bits.
    return Utf8Length(begin_, end_, 0xFFFFFFFB) + 4;
}

template <typename T, typename R1, typename R2>
void StringBase<T, R1, R2>::Flatten(std::uint8_t*& cursor, const std::uint8_t* limit) const requires kWide {
    const size_type bytes = Utf8Length(begin_, end_, 0xFFFFFFFB);
    // The order of the tests matters: with the cursor past the limit the difference would be
    // negative and turn into a huge unsigned size. Nothing is written before this check.
    if (cursor > limit || static_cast<size_type>(limit - cursor) < bytes + 4) {
        QX_THROW(exception::BufferOverflow());
    }
    // The prefix is written lowest byte first: 300 bytes of text give 2C 01 00 00.
    for (int shift = 0; shift < 32; shift += 8) {
        *cursor++ = static_cast<std::uint8_t>(bytes >> shift);
    }
    char* const text = reinterpret_cast<char*>(cursor);
    if (bytes > 0) {
        WideToUtf8Into(begin_, end_, text, text + bytes);
    }
    // The cursor ends right behind the text, with no terminator written, ready for the next item.
    cursor += bytes;
}

// Searching

template <typename T, typename R1, typename R2>
typename StringBase<T, R1, R2>::size_type StringBase<T, R1, R2>::Find(const StringBase& sub,
                                                                      size_type pos) const noexcept {
    // The offset is passed on unchecked; unlike the edits, the searches are noexcept and cannot
    // report a bad one by throwing.
    return detail::FindUnits(begin_, Length(), sub.begin_, sub.Length(), pos);
}

template <typename T, typename R1, typename R2>
typename StringBase<T, R1, R2>::size_type StringBase<T, R1, R2>::Find(T unit, size_type pos) const noexcept {
    // A single unit is searched as a set of one. The last argument selects units in the set when
    // true, and units outside it when false, as FindFirstNotOf asks.
    return detail::FindFirstOfSet(begin_, Length(), &unit, 1, pos, true);
}

template <typename T, typename R1, typename R2>
typename StringBase<T, R1, R2>::size_type StringBase<T, R1, R2>::RFind(const StringBase& sub,
                                                                       size_type pos) const noexcept {
    return detail::RFindUnits(begin_, Length(), sub.begin_, sub.Length(), pos);
}

template <typename T, typename R1, typename R2>
typename StringBase<T, R1, R2>::size_type StringBase<T, R1, R2>::RFind(T unit, size_type pos) const noexcept {
    return detail::FindLastOfSet(begin_, Length(), &unit, 1, pos, true);
}

template <typename T, typename R1, typename R2>
typename StringBase<T, R1, R2>::size_type StringBase<T, R1, R2>::FindFirstOf(const StringBase& set,
                                                                             size_type pos) const noexcept {
    return detail::FindFirstOfSet(begin_, Length(), set.begin_, set.Length(), pos, true);
}

template <typename T, typename R1, typename R2>
typename StringBase<T, R1, R2>::size_type
StringBase<T, R1, R2>::FindFirstNotOf(const StringBase& set, size_type pos) const noexcept {
    return detail::FindFirstOfSet(begin_, Length(), set.begin_, set.Length(), pos, false);
}

template <typename T, typename R1, typename R2>
typename StringBase<T, R1, R2>::size_type StringBase<T, R1, R2>::FindLastOf(const StringBase& set,
                                                                            size_type pos) const noexcept {
    return detail::FindLastOfSet(begin_, Length(), set.begin_, set.Length(), pos, true);
}

template <typename T, typename R1, typename R2>
typename StringBase<T, R1, R2>::size_type StringBase<T, R1, R2>::FindLastOf(T unit,
                                                                            size_type pos) const noexcept {
    return detail::FindLastOfSet(begin_, Length(), &unit, 1, pos, true);
}

template <typename T, typename R1, typename R2>
typename StringBase<T, R1, R2>::size_type StringBase<T, R1, R2>::FindLastNotOf(const StringBase& set,
                                                                               size_type pos) const noexcept {
    return detail::FindLastOfSet(begin_, Length(), set.begin_, set.Length(), pos, false);
}

// Comparison

template <typename T, typename R1, typename R2>
bool StringBase<T, R1, R2>::operator==(const StringBase& other) const {
    return detail::EqualSegmentsIgnoreCase(begin_, Length(), other.begin_, other.Length());
}

template <typename T, typename R1, typename R2>
bool StringBase<T, R1, R2>::operator==(const T* text) const {
    // No lengths are passed here, so both texts end at their terminators; the overload for strings
    // compares by stored length.
    return detail::EqualCStringsIgnoreCase(begin_, text);
}

template <typename T, typename R1, typename R2>
bool StringBase<T, R1, R2>::operator<(const StringBase& other) const {
    // Follows Compare, so strings that differ only in case are equivalent in an ordered container.
    return Compare(other) < 0;
}

template <typename T, typename R1, typename R2>
int StringBase<T, R1, R2>::Compare(const StringBase& other) const {
    return detail::CompareSegmentsIgnoreCase(begin_, Length(), other.begin_, other.Length());
}

template <typename T, typename R1, typename R2>
int StringBase<T, R1, R2>::Compare(const T* text) const {
    // The wide function cannot take char text, so its branch must be discarded at compile time for
    // the narrow class.
    if constexpr (kWide) {
        return CompareStringIgnoreCaseW(begin_, text);
    } else {
        return detail::CompareCStringsIgnoreCase(begin_, text);
    }
}

template <typename T, typename R1, typename R2>
int StringBase<T, R1, R2>::CompareRange(size_type pos, size_type count, const T* text,
                                        size_type textLength) const {
    if (pos > Length()) {
        ThrowOffsetOutOfRange();
    }
    // The system refuses a null text even with no units to read.
    static constexpr T kEmpty[1] = {};
    if (text == nullptr) {
        text = kEmpty;
        textLength = 0;
    } else if (textLength == npos) {
        textLength = CStringLength(text);
    }
    // Only this string's count is cut to the text: offset 2 and count 10 on "abcdef" compare
    // "cdef". An explicit textLength is used as given and must not run past the caller's text.
    return detail::CompareSegmentsIgnoreCase(begin_ + pos, std::min(count, Length() - pos), text, textLength);
}

// The member definitions are in this source file, so other sources can link only to these two
// classes. Members that require kWide are left out of the char one.
template class StringBase<wchar_t>;
template class StringBase<char, unsigned short int, unsigned short int>;

} // namespace qx::kfe
