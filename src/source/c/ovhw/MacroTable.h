#pragma once

#include "source/c/ovhw/Text.h"
#include "source/c/ovhw/TextFold.h"

#include <cstddef>
#include <map>

namespace ovhw {

// Macro name (any case) to replacement text. Only looked up, never listed.
using MacroTable = std::map<Text, Text, FoldLess>;

// Where the values of macros come from: a table, or what a reader has open while it reads.
class MacroSource {
public:
    virtual ~MacroSource() = default;

    // No macro at all: texts are left exactly as they stand, unknown names untrimmed.
    virtual bool empty() const = 0;
    // The value of the macro of that name (any case), or null.
    virtual const Text* find(const wchar_t* name, std::size_t length) const = 0;
};

class MacroTableSource final : public MacroSource {
public:
    explicit MacroTableSource(const MacroTable& macros) noexcept : macros_(macros) {}

    bool empty() const override { return macros_.empty(); }
    const Text* find(const wchar_t* name, std::size_t length) const override;

private:
    const MacroTable& macros_;
};

// Whether the text holds a "#{", the opening of a macro reference.
bool HasMacroReference(const Text& text) noexcept;

// The text with every "#{name}" replaced by the table's value for the trimmed name; a name
// the table lacks stays as "#{", the trimmed name and "}". A "#{" without a later "}" leaves the
// rest unchanged; substituted values are not scanned again.
Text ExpandMacroText(const Text& text, const MacroTable& macros);
Text ExpandMacroText(const Text& text, const MacroSource& macros);

} // namespace ovhw
