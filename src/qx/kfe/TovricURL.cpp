/*
 * Builds paths from parsed text, from two joined paths or item by item, and writes them back as
 * text. The operations that add items keep the first one marked and without separator, while a
 * later item carries the separator written before it; ToString relies on both. MakeFirst and
 * MakeFollowing restore this whenever an item changes place. Checks run before the item list is
 * touched, so a refused item leaves the path unchanged.
 */
#include "qx/kfe/TovricURL.h"

#include "qx/kfe/Exception.h"
#include "qx/kfe/Throw.h"
#include "qx/kfe/TovricURLParser.h"

#include <utility>

namespace qx::kfe {

namespace {

void CheckSeparator(wchar_t separator) {
    if (separator != L'\0' && separator != L'.' && separator != L'\\') {
        QX_THROW(exception::SyntaxError(StringBase<wchar_t>(1, separator)));
    }
}

[[noreturn]] void ThrowMisplacedItem() {
    QX_THROW(exception::SyntaxError(StringBase<wchar_t>()));
}

// These are the units at which the parser ends a plain name; a space or "/" needs no quotes.
bool NeedsQuotes(const StringBase<wchar_t>& name) noexcept {
    for (std::uint32_t at = 0; at < name.Length(); ++at) {
        const wchar_t unit = *name.At(at);
        if (unit == L'\\' || unit == L'.' || unit == L'\'' || unit == L'\r' || unit == L'\n') {
            return true;
        }
    }
    return false;
}

// Doubling inner quotes lets the parser tell them from the closing one: a'b is written 'a''b'.
void AppendQuoted(StringBase<wchar_t>& out, const StringBase<wchar_t>& name) {
    if (!NeedsQuotes(name)) {
        out.Append(name);
        return;
    }
    out.Append(1, L'\'');
    for (std::uint32_t at = 0; at < name.Length(); ++at) {
        const wchar_t unit = *name.At(at);
        out.Append(unit == L'\'' ? 2 : 1, unit);
    }
    out.Append(1, L'\'');
}

} // namespace

// Element

TovricURL::Element::Element(wchar_t separator, const StringBase<wchar_t>& name)
    : name_(name), separator_(separator), parent_(0), first_(0) {
    CheckSeparator(separator);
    if (name.IsEmpty()) {
        QX_THROW(exception::SyntaxError(name));
    }
}

TovricURL::Element::Element(wchar_t separator) : separator_(separator), parent_(1), first_(0) {
    CheckSeparator(separator);
}

const StringBase<wchar_t>& TovricURL::Element::GetName() const {
    if (IsParent()) {
        ThrowMisplacedItem();
    }
    return name_;
}

// Used on items already stored in a path, so the caller's own element keeps its separator.
void TovricURL::Element::MakeFirst() noexcept {
    separator_ = L'\0';
    first_ = 1;
}

// A separator that is already there stays, so an item joined with "." is not turned into one
// joined with "\".
void TovricURL::Element::MakeFollowing() noexcept {
    first_ = 0;
    if (separator_ == L'\0') {
        separator_ = L'\\';
    }
}

// TovricURL

TovricURL::TovricURL() : kind_(Relative) {}

TovricURL::TovricURL(const wchar_t* text) : TovricURL(Relative, {}) {
    detail::ParsedTovricURL parsed = detail::ParseTovricURL(text);
    items_ = std::move(parsed.items);
    kind_ = parsed.kind;
    if (!items_.empty()) {
        // Without the mark ToString would take the host for an ordinary name and quote its dots,
        // writing \\a.b as \\'a.b'.
        items_.front().MakeFirst();
    }
}

// Stores the items as given; marking the first one is left to the delegating constructor.
TovricURL::TovricURL(std::uint32_t kind, std::vector<Element> items)
    : items_(std::move(items)), kind_(kind) {}

// Works on a copy of base and never reads the kind of relative, so a rooted second path is joined
// like a relative one.
TovricURL::TovricURL(const TovricURL& base, const TovricURL& relative) : TovricURL(base) {
    for (std::size_t index = 0; index < relative.items_.size(); ++index) {
        const Element& item = relative.items_[index];
        if (item.IsParent()) {
            if (items_.empty()) {
                // With nothing left to remove, a machine path drops the parent item; a rooted or
                // relative path falls through and stores it.
                if (kind_ == Network || kind_ == ThisMachine) {
                    continue;
                }
            } else if (kind_ == Rooted) {
                // A rooted path holds at most one leading parent item this way, which is also all
                // the parser accepts: \a joined with ..\..\..\b gives \..\b.
                if (!items_.back().IsParent()) {
                    items_.pop_back();
                }
                continue;
            } else if (!items_.back().IsParent()) {
                // The first item of a network path is the machine itself.
                if (kind_ != Network || items_.size() > 1) {
                    items_.pop_back();
                }
                continue;
            }
        }
        items_.push_back(item);
        Element& added = items_.back();
        // Tested by size rather than index, since parent items may have emptied the path before
        // this name arrives. Otherwise only the first item of relative lacks a separator and needs
        // one.
        if (items_.size() == 1) {
            added.MakeFirst();
        } else if (index == 0) {
            added.MakeFollowing();
        }
    }
}

void TovricURL::Append(const Element& element) {
    if (element.IsParent() || (element.GetSeparator() == L'\0' && !items_.empty())) {
        ThrowMisplacedItem();
    }
    items_.push_back(element);
    if (items_.size() == 1) {
        items_.back().MakeFirst();
    }
}

void TovricURL::PushFront(const Element& element) {
    if (element.IsParent() && kind_ != Relative) {
        ThrowMisplacedItem();
    }
    // The new list is built aside and swapped in last, so a failed allocation leaves the path as
    // it was.
    std::vector<Element> items;
    items.reserve(items_.size() + 1);
    items.push_back(element);
    items.back().MakeFirst();
    items.insert(items.end(), items_.begin(), items_.end());
    if (items.size() > 1) {
        items[1].MakeFollowing();
    }
    items_.swap(items);
}

void TovricURL::SetKind(std::uint32_t kind) {
    if (kind == 0) {
        QX_THROW(exception::InvalidArgument());
    }
    // Items are not checked again: parent items stored while the path was relative remain under
    // the new kind.
    kind_ = kind;
}

StringBase<wchar_t> TovricURL::ToString() const {
    StringBase<wchar_t> text;
    switch (kind_) {
    case Network:
        text += L"\\\\";
        break;
    case ThisMachine:
        text += L"\\\\.\\";
        break;
    case Rooted:
        text += L"\\";
        break;
    case Relative:
        break;
    default:
        text += L"ERROR";
        break;
    }
    for (const Element& item : items_) {
        // The first item has no separator because the prefix already ends in "\" where one is
        // needed.
        if (item.separator_ != L'\0') {
            text.Append(1, item.separator_);
        }
        if (item.IsParent()) {
            text += L"..";
        } else if (kind_ == Network && item.IsFirst()) {
            // A host name keeps its dots.
            text.Append(item.name_);
        } else {
            AppendQuoted(text, item.name_);
        }
    }
    // ".." at the very end of a text does not parse, "..\" does: so that the text of every
    // parsed path parses back to it, a final parent item keeps its "\".
    if (!items_.empty() && items_.back().IsParent()) {
        text.Append(1, L'\\');
    }
    return text;
}

} // namespace qx::kfe
