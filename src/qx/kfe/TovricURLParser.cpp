#include "qx/kfe/TovricURLParser.h"

#include "qx/kfe/Exception.h"
#include "qx/kfe/Throw.h"

#include <cwchar>

namespace qx::kfe::detail {

namespace {

bool IsSeparator(wchar_t unit) noexcept {
    return unit == L'\\' || unit == L'.';
}

// Characters that end a plain name.
bool IsSpecial(wchar_t unit) noexcept {
    return IsSeparator(unit) || unit == L'\'' || unit == L'\r' || unit == L'\n';
}

// A host name may hold dots but none of these.
bool EndsHostName(wchar_t unit) noexcept {
    return unit == L'\\' || unit == L'\'' || unit == L'\r' || unit == L'\n' || unit == L'/' || unit == L' ' ||
           unit == L'\t';
}

// One pass over the text; a refusal anywhere discards what was collected, so no caller ever
// sees part of a refused text.
class Parser {
public:
    explicit Parser(const wchar_t* text)
        : text_(text != nullptr ? text : L""), length_(static_cast<std::uint32_t>(std::wcslen(text_))) {}

    ParsedTovricURL Parse() {
        if (length_ == 0) {
            result_.kind = TovricURL::Relative;
        } else if (text_[0] != L'\\') {
            result_.kind = TovricURL::Relative;
            ParseRelative();
        } else if (Peek(1) != L'\\') {
            result_.kind = TovricURL::Rooted;
            at_ = 1;
            ParseRooted();
        } else if (Peek(2) == L'.') {
            result_.kind = TovricURL::ThisMachine;
            at_ = 3;
            ParseThisMachine();
        } else {
            result_.kind = TovricURL::Network;
            at_ = 2;
            ParseNetwork();
        }
        return std::move(result_);
    }

private:
    [[noreturn]] void Refuse() const {
        QX_THROW(exception::SyntaxError(StringBase<wchar_t>(text_, length_)));
    }

    bool AtEnd() const noexcept { return at_ == length_; }
    // The text is a C string, so NUL stands for "past the end".
    wchar_t Peek(std::uint32_t ahead = 0) const noexcept {
        return at_ + ahead < length_ ? text_[at_ + ahead] : L'\0';
    }

    // "..\" or a refusal.
    void ParseParentStep() {
        if (Peek(1) != L'.' || Peek(2) != L'\\') {
            Refuse();
        }
        AddItem(TovricURL::Element(NextSeparator()));
        at_ += 3;
        separator_ = L'\\';
    }

    void ParseRelative() {
        while (Peek() == L'.') {
            ParseParentStep();
            if (Peek() == L'\\') {
                Refuse();
            }
        }
        if (!AtEnd()) {
            ParseNames();
        }
    }

    void ParseRooted() {
        if (Peek() == L'.') {
            ParseParentStep();
        }
        if (AtEnd()) {
            return;
        }
        if (IsSeparator(Peek())) {
            Refuse();
        }
        ParseNames();
    }

    void ParseThisMachine() {
        if (AtEnd()) {
            return;
        }
        if (Peek() != L'\\') {
            Refuse();
        }
        ++at_;
        ParseFirstName();
    }

    void ParseNetwork() {
        if (AtEnd()) {
            return;
        }
        const wchar_t lead = Peek();
        if (lead == L'\\' || IsSpecial(lead) || EndsHostName(lead)) {
            Refuse();
        }
        const std::uint32_t start = at_;
        while (!AtEnd() && !EndsHostName(Peek())) {
            ++at_;
        }
        AddItem(TovricURL::Element(L'\0', StringBase<wchar_t>(text_ + start, at_ - start)));
        if (AtEnd()) {
            return;
        }
        if (Peek() != L'\\') {
            Refuse();
        }
        ++at_;
        separator_ = L'\\';
        ParseFirstName();
    }

    // The first name below a machine: no "\" or "/" even in quotes, and only "\" after it.
    void ParseFirstName() {
        if (AtEnd()) {
            return;
        }
        if (IsSeparator(Peek())) {
            Refuse();
        }
        StringBase<wchar_t> name = ReadName();
        if (name.Find(L'\\') != StringBase<wchar_t>::npos || name.Find(L'/') != StringBase<wchar_t>::npos) {
            Refuse();
        }
        AddItem(TovricURL::Element(NextSeparator(), name));
        if (AtEnd()) {
            return;
        }
        if (Peek() != L'\\') {
            Refuse();
        }
        ++at_;
        separator_ = L'\\';
        if (AtEnd()) {
            return;
        }
        if (IsSeparator(Peek())) {
            Refuse();
        }
        ParseNames();
    }

    // Names separated by "\" or "."; the caller has checked that a name starts here. A final
    // "\" is ignored; a final "." belongs to the last name.
    void ParseNames() {
        for (;;) {
            StringBase<wchar_t> name = ReadName();
            if (at_ + 1 == length_ && Peek() == L'.') {
                name.Append(1, L'.');
                ++at_;
            }
            AddItem(TovricURL::Element(NextSeparator(), name));
            if (AtEnd()) {
                return;
            }
            const wchar_t separator = Peek();
            if (!IsSeparator(separator)) {
                Refuse();
            }
            ++at_;
            if (AtEnd() && separator == L'\\') {
                return;
            }
            if (IsSeparator(Peek())) {
                Refuse();
            }
            separator_ = separator;
        }
    }

    // A quoted name ("''" inside stands for one quote) or a plain one; never empty.
    StringBase<wchar_t> ReadName() {
        if (Peek() != L'\'') {
            const std::uint32_t start = at_;
            while (!AtEnd() && !IsSpecial(Peek())) {
                ++at_;
            }
            if (at_ == start) {
                Refuse();
            }
            return StringBase<wchar_t>(text_ + start, at_ - start);
        }
        ++at_;
        StringBase<wchar_t> name;
        for (;;) {
            if (AtEnd()) {
                Refuse();
            }
            const wchar_t unit = text_[at_];
            if (unit == L'\'') {
                if (Peek(1) != L'\'') {
                    ++at_;
                    break;
                }
                ++at_;
            }
            name.Append(1, unit);
            ++at_;
        }
        if (name.IsEmpty()) {
            Refuse();
        }
        return name;
    }

    // The first item has no separator; every other one gets the character that ended the
    // token before it.
    wchar_t NextSeparator() const noexcept { return result_.items.empty() ? L'\0' : separator_; }

    void AddItem(TovricURL::Element item) { result_.items.push_back(std::move(item)); }

    const wchar_t* text_;
    std::uint32_t length_;
    std::uint32_t at_ = 0;
    wchar_t separator_ = L'\0';
    ParsedTovricURL result_{TovricURL::Relative, {}};
};

} // namespace

ParsedTovricURL ParseTovricURL(const wchar_t* text) {
    return Parser(text).Parse();
}

} // namespace qx::kfe::detail
