/*
 * Expands macro references in one pass from left to right, copying plain stretches and values into
 * a new text. The table form wraps its map in a source and shares the loop with other sources.
 */
#include "source/c/ovhw/MacroTable.h"

#include "source/c/ovhw/TextUtilities.h"

namespace ovhw {

namespace {

constexpr Text::size_type kOpenerLength = 2;

Text::size_type FindOpener(const Text& text, Text::size_type from) noexcept {
    const wchar_t* units = text.c_str();
    // Written as at + 1 < Length() so that an empty text does not wrap around and the second unit
    // stays in range.
    for (Text::size_type at = from; at + 1 < text.Length(); ++at) {
        if (units[at] == L'#' && units[at + 1] == L'{') {
            return at;
        }
    }
    return Text::npos;
}

} // namespace

// The pointer leads into the map and holds as long as that entry does.
const Text* MacroTableSource::find(const wchar_t* name, std::size_t length) const {
    const auto found = macros_.find(Text(name, static_cast<Text::size_type>(length)));
    return found != macros_.end() ? &found->second : nullptr;
}

bool HasMacroReference(const Text& text) noexcept {
    return FindOpener(text, 0) != Text::npos;
}

Text ExpandMacroText(const Text& text, const MacroTable& macros) {
    return ExpandMacroText(text, MacroTableSource(macros));
}

// With Name bound to "X", "a#{ Name }b#{ Q }" becomes "aXb#{Q}".
Text ExpandMacroText(const Text& text, const MacroSource& macros) {
    if (macros.empty()) {
        return text;
    }
    Text out;
    Text::size_type from = 0;
    for (;;) {
        const Text::size_type open = FindOpener(text, from);
        if (open == Text::npos) {
            break;
        }
        // The first closing brace ends the name, so references do not nest: "#{a#{b}" asks for the
        // name "a#{b".
        const Text::size_type close = text.Find(L'}', open + kOpenerLength);
        if (close == Text::npos) {
            break;
        }
        out.Append(text, from, open - from);
        // The name trimmed, where it stands in the text.
        Text::size_type begin = open + kOpenerLength;
        Text::size_type end = close;
        while (begin < end && IsBlank(*text.At(begin))) {
            ++begin;
        }
        while (end > begin && IsBlank(*text.At(end - 1))) {
            --end;
        }
        if (const Text* value = macros.find(text.c_str() + begin, end - begin)) {
            out.Append(*value);
        } else {
            out += L"#{";
            out.Append(text, begin, end - begin);
            out.Append(1, L'}');
        }
        // Continues behind the brace in the source text, which keeps inserted values from being
        // expanded.
        from = close + 1;
    }
    // Both exits of the loop arrive here, and the rest is copied, including an opener that is
    // never closed.
    out.Append(text, from);
    return out;
}

} // namespace ovhw
