// The attributes of one element of a controller description, read by name. Every reader
// throws DescriptionError naming the element and attribute, so a broken fixture says where.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace qxecatrpc {

class DescriptionAttributes {
public:
    // attributes: expat's list of name and value pairs, ended by a null name.
    DescriptionAttributes(std::string_view element, const char** attributes);

    // Refuses an attribute whose name is not in the list (a misspelt one would otherwise be
    // silently ignored).
    void AllowOnly(std::initializer_list<std::string_view> names) const;

    std::optional<std::string> Text(std::string_view name) const;
    std::string RequiredText(std::string_view name) const;
    // Decimal, or hexadecimal after "0x"; the whole value must fit 32 bits unsigned.
    std::optional<uint32_t> Number(std::string_view name) const;
    uint32_t RequiredNumber(std::string_view name) const;
    uint32_t NumberOr(std::string_view name, uint32_t fallback) const;
    // "true" or "false".
    bool FlagOr(std::string_view name, bool fallback) const;

    [[noreturn]] void Refuse(std::string_view name, std::string_view why) const;

private:
    std::string element_;
    std::vector<std::pair<std::string, std::string>> values_;
};

} // namespace qxecatrpc
