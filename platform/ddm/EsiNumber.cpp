/*
 * Parses the number, hex byte and boolean texts of description files without exceptions or locale.
 * Each parser first trims blanks, then accepts the whole remaining text or nothing, so trailing
 * characters make a value invalid rather than being cut off.
 */
#include "EsiNumber.h"

namespace qxecatddm {

namespace {

std::string_view Trimmed(std::string_view text) noexcept {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!text.empty() && blank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && blank(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

// Gives -1 for a character that is no hex digit; callers test for that before they use the value.
int HexDigit(char c) noexcept {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

// The second text must already be lower case, as only the first is folded, and only its ASCII
// letters.
bool EqualsIgnoringCase(std::string_view text, std::string_view lower) noexcept {
    if (text.size() != lower.size()) {
        return false;
    }
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = (text[i] >= 'A' && text[i] <= 'Z') ? static_cast<char>(text[i] - 'A' + 'a') : text[i];
        if (c != lower[i]) {
            return false;
        }
    }
    return true;
}

} // namespace

std::optional<uint32_t> ParseEsiNumber(std::string_view text) noexcept {
    text = Trimmed(text);
    constexpr uint64_t kLargestPositive = 0xFFFFFFFFull;
    // One more than the largest positive int32_t, so "-2147483648" is accepted and gives
    // 0x80000000.
    constexpr uint64_t kLargestNegative = 0x80000000ull;
    // "#x" is the files' own form; "0x" is what many of them write all the same.
    if (text.size() > 2 && (text[0] == '#' || text[0] == '0') && (text[1] == 'x' || text[1] == 'X')) {
        uint64_t value = 0;
        for (const char c : text.substr(2)) {
            const int digit = HexDigit(c);
            if (digit < 0) {
                return std::nullopt;
            }
            value = value * 16 + static_cast<uint64_t>(digit);
            // Checking after each digit keeps the value far below the 64-bit limit, so a long row
            // of digits cannot wrap round to a small number.
            if (value > kLargestPositive) {
                return std::nullopt;
            }
        }
        return static_cast<uint32_t>(value);
    }
    // A bare "#x" or "0x" also comes here and fails at its first non-digit, as does a signed hex
    // form such as "-0x10".
    bool negative = false;
    if (!text.empty() && (text[0] == '-' || text[0] == '+')) {
        negative = text[0] == '-';
        text.remove_prefix(1);
    }
    if (text.empty()) {
        return std::nullopt;
    }
    uint64_t value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') {
            return std::nullopt;
        }
        value = value * 10 + static_cast<uint64_t>(c - '0');
        if (value > (negative ? kLargestNegative : kLargestPositive)) {
            return std::nullopt;
        }
    }
    // Subtracting from zero in unsigned arithmetic is defined for the whole range: "-1" becomes
    // 0xFFFFFFFF.
    return negative ? static_cast<uint32_t>(0u - static_cast<uint32_t>(value)) : static_cast<uint32_t>(value);
}

std::optional<uint32_t> ParseEsiHexBytes(std::string_view text) noexcept {
    text = Trimmed(text);
    if (text.empty() || text.size() % 2 != 0 || text.size() > 8) {
        return std::nullopt;
    }
    uint32_t value = 0;
    for (size_t byte = 0; byte < text.size() / 2; ++byte) {
        const int high = HexDigit(text[2 * byte]);
        const int low = HexDigit(text[2 * byte + 1]);
        if (high < 0 || low < 0) {
            return std::nullopt;
        }
        // The first pair is the lowest byte: "E8030000" gives 0xE8 + (0x03 << 8) = 1000.
        value |= static_cast<uint32_t>(high * 16 + low) << (8 * byte);
    }
    return value;
}

std::optional<bool> ParseEsiBoolean(std::string_view text) noexcept {
    text = Trimmed(text);
    if (text == "1" || EqualsIgnoringCase(text, "true")) {
        return true;
    }
    if (text == "0" || EqualsIgnoringCase(text, "false")) {
        return false;
    }
    return std::nullopt;
}

} // namespace qxecatddm
