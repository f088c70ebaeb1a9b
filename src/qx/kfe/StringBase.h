#pragma once

#include <cstdint>
#include <type_traits>

namespace qx::kfe {

static_assert(sizeof(wchar_t) == 2, "the 16-bit form holds UTF-16 code units");

// Selects the constructors that convert through UTF-8 instead of the ANSI code page.
struct Utf8Tag {};

// The text type of the module, in a 16-bit UTF-16 form (StringBase<wchar_t>) and an 8-bit form
// (StringBase<char>, which is StringBase<char, unsigned short int, unsigned short int>) for
// ANSI and UTF-8 bytes. The last two parameters carry no behaviour.
//
// The buffer comes from the component task allocator and always holds a NUL after the text; the
// text itself may hold NUL units, since its length, not its first NUL, ends it. Lengths,
// positions and counts are in units (bytes in the 8-bit form). A null C-string pointer is the
// empty string.
//
// Equality and ordering ignore case under the user's default locale; searching compares units
// exactly. The form of the other width converts through the ANSI code page unless Utf8Tag says
// otherwise.
//
// Failures: an allocation the task allocator refuses throws std::bad_alloc; a size that does not
// fit in 32 bits throws exception::OutOfRange; a position past the end throws
// exception::OutOfRange2 ("String offset out of range"); conversions throw as the conversion
// functions do. A failed assignment or append leaves the text as it was.
template <typename T, typename Reserved1 = unsigned short int, typename Reserved2 = unsigned short int>
class StringBase {
    static_assert(std::is_same_v<T, char> || std::is_same_v<T, wchar_t>);
    static constexpr bool kWide = std::is_same_v<T, wchar_t>;
    using OtherUnit = std::conditional_t<kWide, char, wchar_t>;

public:
    using size_type = std::uint32_t;
    using Other = StringBase<OtherUnit>;

    // As a count: to the end. As a search result: not found.
    static constexpr size_type npos = 0xFFFFFFFF;

    // Every constructor allocates exactly length + 1 units, so that the capacity is the length;
    // only moving allocates nothing: the moved-from string is left empty, on a shared
    // terminator that no allocator owns (capacity 0), and stays usable.
    StringBase();
    StringBase(const T* text);
    StringBase(const T* text, size_type length);
    StringBase(const T* first, const T* last);
    StringBase(size_type count, T unit);
    StringBase(const StringBase& other);
    StringBase(StringBase&& other) noexcept;
    // min(count, other length - pos) units of other from pos.
    StringBase(const StringBase& other, size_type pos, size_type count);
    StringBase(const StringBase& left, const StringBase& right);
    // The other width through the ANSI code page.
    StringBase(const Other& text);
    StringBase(const OtherUnit* text);
    StringBase(const OtherUnit* text, size_type length);
    // The 8-bit form encodes a 16-bit text as UTF-8; the 16-bit form decodes UTF-8 bytes.
    StringBase(Utf8Tag, const Other& text);
    ~StringBase();

    StringBase& operator=(const StringBase& other);
    // Exchanges the buffers.
    StringBase& operator=(StringBase&& other) noexcept;
    StringBase& operator=(const T* text);
    // Converts into a new buffer of its own first, so a failed conversion changes nothing.
    StringBase& operator=(const OtherUnit* text);

    // The buffer is reallocated to exactly length + 1 units when the text does not fit or would
    // fill less than half of the capacity; otherwise it is kept, as it is when the allocator
    // refuses the smaller block. Units that lie in this string's own text are moved into place
    // without reallocating, so a shorter count truncates.
    StringBase& Assign(const T* text, size_type length);

    // A full buffer grows to twice the needed length, or exactly the needed length when the
    // allocator refuses the larger block. Units from this string's own text are read after the
    // buffer has grown.
    StringBase& operator+=(const T* text);
    StringBase& Append(const StringBase& other, size_type pos = 0, size_type count = npos);
    StringBase& Append(const Other& other, size_type pos = 0, size_type count = npos);
    StringBase& Append(size_type count, T unit);

    StringBase operator+(const StringBase& right) const { return StringBase(*this, right); }
    StringBase operator+(const T* right) const {
        StringBase result(*this);
        result += right;
        return result;
    }
    friend StringBase operator+(const T* left, const StringBase& right) {
        StringBase result(left);
        result.Append(right);
        return result;
    }
    friend StringBase operator+(const StringBase& left, T unit) {
        StringBase result(left);
        result.Append(1, unit);
        return result;
    }
    friend StringBase operator+(const StringBase& left, const OtherUnit* right) {
        StringBase result(left);
        result.AppendAnsi(right, right + LengthOf(right));
        return result;
    }

    size_type Length() const noexcept { return static_cast<size_type>(end_ - begin_); }
    size_type Capacity() const noexcept { return static_cast<size_type>(capacityEnd_ - begin_); }
    bool IsEmpty() const noexcept { return end_ == begin_; }
    const T* c_str() const noexcept { return begin_; }
    // The index is not checked.
    T* At(size_type index) noexcept { return begin_ + index; }
    const T* At(size_type index) const noexcept { return begin_ + index; }

    // A count whose end would pass 0xFFFFFFFF throws exception::OutOfRange.
    StringBase Substr(size_type pos = 0, size_type count = npos) const;
    // With shrink, the buffer follows the rule of Assign for the new length.
    StringBase& Erase(size_type pos = 0, size_type count = npos, bool shrink = true);
    // Replaces min(count, length - pos) units at pos by min(count2, other length - pos2) units
    // of other from pos2; other may be this string. A result of 0xFFFFFFFF units or more throws
    // exception::BoundExceeded2 ("Resulting string too large").
    StringBase& Replace(size_type pos, size_type count, const StringBase& other, size_type pos2 = 0,
                        size_type count2 = npos);

    // The flattened form: the byte count of the UTF-8 text as a little-endian u32, then the
    // UTF-8 bytes (each unit encoded on its own), no terminator.
    size_type FlattenedSize() const requires kWide;
    // Writes at cursor and advances it; fewer than FlattenedSize() bytes before limit throws
    // exception::BufferOverflow and writes nothing.
    void Flatten(std::uint8_t*& cursor, const std::uint8_t* limit) const requires kWide;

    // Exact unit comparisons; the result is a position or npos.
    size_type Find(const StringBase& sub, size_type pos = 0) const noexcept;
    size_type Find(T unit, size_type pos = 0) const noexcept;
    size_type RFind(const StringBase& sub, size_type pos = npos) const noexcept;
    size_type RFind(T unit, size_type pos = npos) const noexcept;
    size_type FindFirstOf(const StringBase& set, size_type pos = 0) const noexcept;
    size_type FindFirstNotOf(const StringBase& set, size_type pos = 0) const noexcept;
    size_type FindLastOf(const StringBase& set, size_type pos = npos) const noexcept;
    size_type FindLastOf(T unit, size_type pos = npos) const noexcept;
    size_type FindLastNotOf(const StringBase& set, size_type pos = npos) const noexcept;

    // Case-insensitive under the user's default locale. The string forms compare the whole
    // texts, embedded NULs included (the side with a NUL where the other has a unit is less in
    // the 16-bit form); only the sign of Compare means anything. The C-string forms stop at the
    // first NUL of either side and answer -1, 0 or 1.
    bool operator==(const StringBase& other) const;
    bool operator!=(const StringBase& other) const { return !(*this == other); }
    bool operator==(const T* text) const;
    bool operator!=(const T* text) const { return !(*this == text); }
    bool operator<(const StringBase& other) const;
    int Compare(const StringBase& other) const;
    int Compare(const T* text) const;
    // Compares min(count, length - pos) units from pos with text: all of it up to its NUL when
    // textLength is npos, else textLength units.
    int CompareRange(size_type pos, size_type count, const T* text, size_type textLength = npos) const;

private:
    static size_type LengthOf(const OtherUnit* text) noexcept;
    void InitCopy(const T* units, size_type length);
    template <typename Conversion>
    void InitConverted(const OtherUnit* first, const OtherUnit* last);
    void AppendUnits(const T* units, size_type count);
    void AppendAnsi(const OtherUnit* first, const OtherUnit* last);
    T* GrowBy(size_type count);
    void FitTo(size_type length);
    void Rebuffer(void* block, size_type length, size_type capacity) noexcept;
    void SetLength(size_type length) noexcept;
    bool Holds(const T* units) const noexcept;
    // The terminator of moved-from strings; never written, never freed.
    static T* SharedEmpty() noexcept;
    // The buffer to hand to the allocator: null for the shared terminator.
    void* OwnedBlock() const noexcept;

    T* begin_;
    T* end_;
    T* capacityEnd_;
};

extern template class StringBase<wchar_t>;
extern template class StringBase<char, unsigned short int, unsigned short int>;

} // namespace qx::kfe
