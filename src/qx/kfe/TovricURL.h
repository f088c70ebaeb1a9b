#pragma once

#include "qx/kfe/StringBase.h"

#include <cstdint>
#include <vector>

namespace qx::kfe {

// A path of named items: a prefix that says where it starts, then names separated by "\" or ".".
//
//   \\host\a\b   network: the first item is the host name
//   \\.\a\b      this machine
//   \a\b         rooted
//   a\b, ..\a    relative (parent items only at the start)
//
// A name holding "\", ".", "'", CR or LF is written in single quotes with inner quotes doubled.
// Every refusal throws exception::SyntaxError (exception::InvalidArgument for the kind 0) and
// leaves the path as it was.
class TovricURL {
public:
    enum Kind : std::uint32_t {
        Network = 1,
        ThisMachine = 2,
        Rooted = 3,
        Relative = 4,
    };

    class Element {
    public:
        // A named item. A separator other than ".", "\" or 0 (none) throws
        // exception::SyntaxError carrying the separator; so does an empty name (bare message).
        Element(wchar_t separator, const StringBase<wchar_t>& name);
        // A parent item (".."), with the same check of the separator.
        explicit Element(wchar_t separator);

        // Throws exception::SyntaxError for a parent item.
        const StringBase<wchar_t>& GetName() const;
        // ".", "\" or 0 when the item is written without one.
        wchar_t GetSeparator() const noexcept { return separator_; }
        bool IsParent() const noexcept { return parent_ != 0; }
        // The item without separator at the start of a path; of a network path, the host.
        bool IsFirst() const noexcept { return first_ != 0; }

    private:
        friend class TovricURL;

        void MakeFirst() noexcept;
        void MakeFollowing() noexcept;

        StringBase<wchar_t> name_;
        std::uint16_t separator_;
        std::uint8_t parent_;
        std::uint8_t first_;
    };

    // No items, relative.
    TovricURL();
    // Parses the whole text before building anything; a text outside the grammar throws
    // exception::SyntaxError carrying the text. Null is the empty text, a relative path
    // without items.
    explicit TovricURL(const wchar_t* text);
    TovricURL(const TovricURL& other) = default;
    TovricURL& operator=(const TovricURL& other) = default;
    // The first path followed by the items of the relative one, parent items resolved against
    // it; the kind is the first path's. Nothing lies above a machine, so a parent item that
    // would reach past the machine, or remove the host of a network path, is dropped.
    TovricURL(const TovricURL& base, const TovricURL& relative);

    // A parent item, or an item without separator when the path has items, throws
    // exception::SyntaxError. The only item of a path is marked first and loses its separator.
    void Append(const Element& element);
    // Puts the item before all others, marked first and without separator; the item that was
    // first gets "\" when it had no separator. A parent item throws exception::SyntaxError
    // unless the path is relative.
    void PushFront(const Element& element);

    std::uint32_t GetKind() const noexcept { return kind_; }
    // 0 throws exception::InvalidArgument; any other value is stored.
    void SetKind(std::uint32_t kind);

    std::uint32_t GetCount() const noexcept { return static_cast<std::uint32_t>(items_.size()); }
    // The index is not checked.
    const Element& GetItem(std::uint32_t index) const noexcept { return items_[index]; }

    // A kind outside 1 to 4 writes "ERROR" as its prefix; a final parent item is written "..\".
    // Parsing the text of a parsed path gives the same items and kind again.
    StringBase<wchar_t> ToString() const;

private:
    TovricURL(std::uint32_t kind, std::vector<Element> items);

    std::vector<Element> items_;
    std::uint32_t kind_;
};

} // namespace qx::kfe
