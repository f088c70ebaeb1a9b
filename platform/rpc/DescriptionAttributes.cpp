/*
 * Copies an element's attributes out of the parser's list and converts them on request to text,
 * numbers or flags. Text does the lookup for all the other readers and reports absence as an empty
 * optional; the Required readers turn that into an error, the Or readers into a fallback. A value
 * that is present but malformed is refused even where a fallback exists, and every error leaves
 * through Refuse.
 */
#include "DescriptionAttributes.h"

#include "DescriptionError.h"

#include <algorithm>
#include <charconv>

namespace qxecatrpc {

DescriptionAttributes::DescriptionAttributes(std::string_view element, const char** attributes)
    : element_(element) {
    for (const char** pair = attributes; pair[0] != nullptr; pair += 2) {
        // Copied into strings because expat's pointers are good only during the callback that
        // receives them.
        values_.emplace_back(pair[0], pair[1]);
    }
}

void DescriptionAttributes::AllowOnly(std::initializer_list<std::string_view> names) const {
    for (const auto& [name, value] : values_) {
        if (std::find(names.begin(), names.end(), name) == names.end()) {
            Refuse(name, "is not an attribute of this element");
        }
    }
}

std::optional<std::string> DescriptionAttributes::Text(std::string_view name) const {
    for (const auto& [key, value] : values_) {
        if (key == name) {
            return value;
        }
    }
    return std::nullopt;
}

std::string DescriptionAttributes::RequiredText(std::string_view name) const {
    std::optional<std::string> value = Text(name);
    if (!value) {
        Refuse(name, "is missing");
    }
    return *value;
}

std::optional<uint32_t> DescriptionAttributes::Number(std::string_view name) const {
    const std::optional<std::string> text = Text(name);
    if (!text) {
        return std::nullopt;
    }
    std::string_view digits = *text;
    int base = 10;
    // The prefix is stripped only when something follows it: "0x1F" is read as 31, while a bare
    // "0x" stays decimal and is refused below because parsing stops at the x.
    if (digits.size() > 2 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X')) {
        digits.remove_prefix(2);
        base = 16;
    }
    uint32_t value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value, base);
    // from_chars stops at the first character it cannot use, so the end is compared as well: "12a"
    // would otherwise pass as 12. A sign, a leading space and a value above 4294967295 are refused
    // too.
    if (digits.empty() || error != std::errc() || end != digits.data() + digits.size()) {
        Refuse(name, "is not a 32-bit unsigned number");
    }
    return value;
}

uint32_t DescriptionAttributes::RequiredNumber(std::string_view name) const {
    const std::optional<uint32_t> value = Number(name);
    if (!value) {
        Refuse(name, "is missing");
    }
    return *value;
}

uint32_t DescriptionAttributes::NumberOr(std::string_view name, uint32_t fallback) const {
    return Number(name).value_or(fallback);
}

bool DescriptionAttributes::FlagOr(std::string_view name, bool fallback) const {
    const std::optional<std::string> text = Text(name);
    if (!text) {
        return fallback;
    }
    if (*text == "true") {
        return true;
    }
    if (*text == "false") {
        return false;
    }
    // Refuse never returns, so no return value is needed on this path.
    Refuse(name, "is neither true nor false");
}

void DescriptionAttributes::Refuse(std::string_view name, std::string_view why) const {
    throw DescriptionError(element_ + " attribute " + std::string(name) + " " + std::string(why));
}

} // namespace qxecatrpc
