/*
 * Splits, joins, escapes and trims texts made of separated pieces, with the backslash as the
 * escape unit. Splitting searches for separators, passes over the escaped ones, then trims and
 * unescapes each piece; joining puts the separator between pieces and can escape them so that a
 * later split finds the same borders. Escaping and unescaping both ask MatchingToken which token
 * stands at a position, so they agree on case and on list order. The overloads for a single unit
 * make a one-unit text of it and call the text forms. No state is kept between calls.
 */
#include "source/c/ovhw/TextUtilities.h"

#include <span>

namespace ovhw {

namespace {

constexpr wchar_t kBackslash = L'\\';
constexpr Text::size_type npos = Text::npos;

Text UnitText(wchar_t unit) {
    return Text(1, unit);
}


bool IsPrintableAscii(wchar_t unit) noexcept {
    return unit >= 0x20 && unit < 0x7F;
}

bool IsAsciiLetter(wchar_t unit) noexcept {
    return (unit >= L'a' && unit <= L'z') || (unit >= L'A' && unit <= L'Z');
}

// Whether the text holds the token at `at`, without regard to case. A separator such as "/"
// or "," is printable ASCII without case, so against another printable ASCII unit only the
// same unit matches in every locale; the system's comparison, which escaping every path
// segment would otherwise call once per unit, is left for the units where case can matter.
bool TokenAt(const Text& text, Text::size_type at, const Text& token) {
    const Text::size_type length = token.Length();
    if (length == 1) {
        const wchar_t expected = *token.At(0);
        const wchar_t unit = *text.At(at);
        if (IsPrintableAscii(expected) && !IsAsciiLetter(expected) && IsPrintableAscii(unit)) {
            return unit == expected;
        }
    }
    return text.CompareRange(at, length, token.c_str(), length) == 0;
}

// The length of the token of the list that the text holds at `at`, 0 when none does.
Text::size_type MatchingToken(const Text& text, Text::size_type at, std::span<const Text> tokens) {
    // List order decides between tokens with the same beginning: with "a" listed before "ab", the
    // text "ab" gives 1. Empty tokens are passed over, since their length would read as no match.
    // The subtraction cannot wrap, because the callers keep at inside the text.
    for (const Text& token : tokens) {
        const Text::size_type length = token.Length();
        if (length != 0 && length <= text.Length() - at && TokenAt(text, at, token)) {
            return length;
        }
    }
    return 0;
}

// Walks back from the unit before at, and at > count stops it at the start of the text. Callers
// look at whether the result is even: in "a\\," the comma at 3 has 2 before it, an escaped
// backslash, and so is itself not escaped.
Text::size_type BackslashesBefore(const Text& text, Text::size_type at) {
    Text::size_type count = 0;
    while (at > count && *text.At(at - count - 1) == kBackslash) {
        ++count;
    }
    return count;
}

// Appends the text escaped, run by run: the units between two escapes are appended at once.
void AppendEscaped(Text& out, const Text& text, std::span<const Text> tokens) {
    const Text::size_type length = text.Length();
    Text::size_type runStart = 0;
    for (Text::size_type at = 0; at < length;) {
        Text::size_type token = 0;
        // The backslash is tested before the tokens, so it is doubled once even if it is also a
        // token. With the token ",", the text "a,b\c" becomes "a\,b\\c".
        if (*text.At(at) == kBackslash) {
            out.Append(text, runStart, at - runStart);
            out.Append(2, kBackslash);
            runStart = ++at;
        } else if ((token = MatchingToken(text, at, tokens)) != 0) {
            out.Append(text, runStart, at - runStart);
            out.Append(1, kBackslash);
            // Copied from the text and not from the list, which keeps the text's own case. Moving
            // on by the whole token keeps units inside it from being matched again.
            out.Append(text, at, token);
            at += token;
            runStart = at;
        } else {
            ++at;
        }
    }
    out.Append(text, runStart, length - runStart);
}

Text EscapeTokensIn(const Text& text, std::span<const Text> tokens) {
    Text out;
    AppendEscaped(out, text, tokens);
    return out;
}

Text UnescapeIn(Text text, std::span<const Text> tokens) {
    const Text::size_type length = text.Length();
    Text::size_type at = text.Find(kBackslash);
    if (at == npos) {
        return text;
    }
    // Runs without a backslash are appended whole: the text is grown a few times, not once a
    // unit.
    Text out(text, 0, at);
    // At the top of each turn at stands on a backslash, because the run copied at the bottom ends
    // at the next one or at the end of the text. With the token ",", "a\,b\\c\d" becomes
    // "a,b\c\d".
    while (at < length) {
        if (at + 1 < length) {
            if (*text.At(at + 1) == kBackslash) {
                out.Append(1, kBackslash);
                // Both units are used up, so the second backslash cannot start another escape:
                // "\\," gives "\," and not ",".
                at += 2;
            } else if (const Text::size_type token = MatchingToken(text, at + 1, tokens); token != 0) {
                out.Append(text, at + 1, token);
                at += 1 + token;
            } else {
                out.Append(1, kBackslash);
                ++at;
            }
        } else {
            // A backslash that is the last unit has nothing to escape and is kept.
            out.Append(1, kBackslash);
            ++at;
        }
        const Text::size_type next = text.Find(kBackslash, at);
        const Text::size_type runEnd = next == npos ? length : next;
        out.Append(text, at, runEnd - at);
        at = runEnd;
    }
    return out;
}

template <typename Sink>
void SplitInto(const Text& text, const Text& separator, bool trim, Sink sink) {
    if (text.IsEmpty()) {
        return;
    }
    // Only a piece with a backslash needs the separator as an unescape token.
    const std::span<const Text> tokens(&separator, 1);
    Text::size_type pieceStart = 0;
    // An empty separator skips the search, which would not move forward by its length, and the
    // whole text becomes one piece.
    if (!separator.IsEmpty()) {
        for (Text::size_type at = text.Find(separator, 0); at != npos;
             at = text.Find(separator, at + separator.Length())) {
            // An escaped separator leaves pieceStart alone and so stays in the current piece.
            // Splitting "a\,b,c" at "," passes over the comma at 2 and cuts at the one at 4,
            // giving "a,b" and "c".
            if (BackslashesBefore(text, at) % 2 == 0) {
                sink(UnescapeIn(SubstrTrimmed(text, pieceStart, at, trim), tokens));
                pieceStart = at + separator.Length();
            }
        }
    }
    sink(UnescapeIn(SubstrFromTrimmed(text, pieceStart, trim), tokens));
}

} // namespace

// Reads only the source, never what it has written, so the ampersand of a new entity is not
// escaped again: "a<b&c" gives "a&lt;b&amp;c".
Text EscapeXmlText(const Text& text, bool full) {
    Text out;
    const Text::size_type length = text.Length();
    Text::size_type copied = 0;
    for (Text::size_type at = 0; at < length; ++at) {
        const wchar_t* entity = nullptr;
        switch (*text.At(at)) {
        case L'&':
            entity = L"&amp;";
            break;
        case L'<':
            entity = L"&lt;";
            break;
        case L'>':
            entity = L"&gt;";
            break;
        case L'\'':
            // A null entity leaves the unit in the pending run, which is copied with the next
            // replacement or at the end.
            entity = full ? L"&apos;" : nullptr;
            break;
        case L'"':
            entity = full ? L"&quot;" : nullptr;
            break;
        default:
            break;
        }
        if (entity != nullptr) {
            out.Append(text, copied, at - copied);
            out += entity;
            copied = at + 1;
        }
    }
    out.Append(text, copied);
    return out;
}

void Split(const Text& text, const Text& separator, TextList& out, bool trim) {
    SplitInto(text, separator, trim, [&out](Text piece) { out.push_back(std::move(piece)); });
}

void Split(const Text& text, wchar_t separator, TextList& out, bool trim) {
    Split(text, UnitText(separator), out, trim);
}

void SplitToSet(const Text& text, const Text& separator, TextSet& out, bool trim) {
    // insert keeps the older entry, so a piece that differs only in case from one in the set is
    // dropped.
    SplitInto(text, separator, trim, [&out](Text piece) { out.insert(std::move(piece)); });
}

void SplitToSet(const Text& text, wchar_t separator, TextSet& out, bool trim) {
    SplitToSet(text, UnitText(separator), out, trim);
}

void AppendEscaped(Text& out, const Text& text, const Text& token) {
    AppendEscaped(out, text, std::span<const Text>(&token, 1));
}

Text EscapeTokens(const Text& text, const TextList& tokens) {
    return EscapeTokensIn(text, tokens);
}

Text EscapeChars(const Text& text, const Text& units) {
    TextList tokens;
    // One token per unit: the set ",;" escapes each comma and each semicolon, not just the pair.
    for (Text::size_type at = 0; at < units.Length(); ++at) {
        tokens.push_back(UnitText(*units.At(at)));
    }
    return EscapeTokens(text, tokens);
}

Text Unescape(const Text& text, const TextList& tokens) {
    // The tokens should be those used for escaping, since a backslash before anything else stays
    // in the text.
    return UnescapeIn(text, tokens);
}

// Escaping a part keeps its own separators from reading as the border: "a,b" and "c" joined by ","
// give "a\,b,c" with escapeFirst, but "a,b,c" without it.
Text JoinPair(const Text& first, const Text& second, const Text& separator, bool escapeFirst,
              bool escapeSecond) {
    const std::span<const Text> tokens(&separator, 1);
    Text out = escapeFirst ? EscapeTokensIn(first, tokens) : first;
    out.Append(separator);
    if (escapeSecond) {
        AppendEscaped(out, second, tokens);
    } else {
        out.Append(second);
    }
    return out;
}

Text JoinPair(const Text& first, const Text& second, wchar_t separator, bool escapeFirst, bool escapeSecond) {
    return JoinPair(first, second, UnitText(separator), escapeFirst, escapeSecond);
}

Text Join(const TextList& list, const Text& separator, bool escape) {
    const std::span<const Text> tokens(&separator, 1);
    Text out;
    for (std::size_t i = 0; i < list.size(); ++i) {
        // An empty list and a list of one empty text both give the empty text, which Split reads
        // as no pieces.
        if (i != 0) {
            out.Append(separator);
        }
        if (escape) {
            AppendEscaped(out, list[i], tokens);
        } else {
            out.Append(list[i]);
        }
    }
    return out;
}

Text Join(const TextList& list, wchar_t separator, bool escape) {
    return Join(list, UnitText(separator), escape);
}

bool IsBlank(wchar_t unit) noexcept {
    return unit == L' ' || unit == L'\t' || unit == L'\r' || unit == L'\n';
}

Text Trim(const Text& text, std::uint32_t from) {
    return SubstrTrimmed(text, from, text.Length(), true);
}

Text SubstrTrimmed(const Text& text, std::uint32_t begin, std::uint32_t end, bool trim) {
    // This also covers a begin past the end of the text. The upper bound is not checked here, so
    // end must not exceed the text's length.
    if (begin >= end) {
        return Text();
    }
    if (trim) {
        while (begin < end && IsBlank(*text.At(begin))) {
            ++begin;
        }
        while (end > begin && IsBlank(*text.At(end - 1))) {
            --end;
        }
        if (begin == end) {
            return Text();
        }
    }
    return text.Substr(begin, end - begin);
}

Text SubstrFromTrimmed(const Text& text, std::uint32_t begin, bool trim) {
    return SubstrTrimmed(text, begin, text.Length(), trim);
}

bool EndsWith(const Text& text, const Text& suffix) {
    const Text::size_type length = suffix.Length();
    // Tested first because the lengths are unsigned, and the subtraction below would wrap for a
    // longer suffix.
    if (length > text.Length()) {
        return false;
    }
    return text.CompareRange(text.Length() - length, length, suffix.c_str(), length) == 0;
}

bool EndsWithUnescaped(const Text& text, wchar_t unit) {
    const Text::size_type length = text.Length();
    return length != 0 && *text.At(length - 1) == unit && BackslashesBefore(text, length - 1) % 2 == 0;
}

bool IsTrueText(const Text& text) {
    // The whole text has to equal a word. Nothing is trimmed, so " true" is false, as is the empty
    // text.
    for (const wchar_t* word : {L"true", L"yes", L"1", L"on", L"enable"}) {
        if (text == word) {
            return true;
        }
    }
    return false;
}

} // namespace ovhw
