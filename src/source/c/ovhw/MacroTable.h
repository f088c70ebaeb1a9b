#pragma once

#include "source/c/ovhw/Text.h"
#include "source/c/ovhw/TextFold.h"

#include <map>

namespace ovhw {

// Macro name (any case) to replacement text. Only looked up, never listed.
using MacroTable = std::map<Text, Text, FoldLess>;

// The text with every "#{name}" replaced by the table's value for the trimmed name; a name
// the table lacks stays as "#{", the trimmed name and "}". A "#{" without a later "}" leaves the
// rest unchanged; substituted values are not scanned again.
Text ExpandMacroText(const Text& text, const MacroTable& macros);

} // namespace ovhw
