#include "source/c/ovhw/MacroTable.h"

#include "source/c/ovhw/TextUtilities.h"

namespace ovhw {

Text ExpandMacroText(const Text& text, const MacroTable& macros) {
    if (macros.empty()) {
        return text;
    }
    const Text opener(L"#{");
    Text out;
    Text::size_type from = 0;
    for (;;) {
        const Text::size_type open = text.Find(opener, from);
        if (open == Text::npos) {
            break;
        }
        const Text::size_type close = text.Find(L'}', open + opener.Length());
        if (close == Text::npos) {
            break;
        }
        out.Append(text, from, open - from);
        const Text name = SubstrTrimmed(text, open + opener.Length(), close, true);
        const auto found = macros.find(name);
        if (found != macros.end()) {
            out.Append(found->second);
        } else {
            out.Append(opener);
            out.Append(name);
            out.Append(1, L'}');
        }
        from = close + 1;
    }
    out.Append(text, from);
    return out;
}

} // namespace ovhw
