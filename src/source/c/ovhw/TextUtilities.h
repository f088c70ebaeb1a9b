#pragma once

#include "source/c/ovhw/Text.h"

#include <cstdint>

// Separated lists, escapes, trimming and the library's boolean words. None of these fails on
// any text; they throw only what the string type throws (std::bad_alloc).
namespace ovhw {

// The ampersand, "<" and ">" as entities; with full also the apostrophe and the double quote.
Text EscapeXmlText(const Text& text, bool full);

// Appends the pieces between separators that are not escaped (preceded by an even number of
// backslashes, none included), each trimmed when asked and unescaped for the separator. An
// empty text appends nothing; a text ending in a separator ends with an empty piece.
void Split(const Text& text, const Text& separator, TextList& out, bool trim);
void Split(const Text& text, wchar_t separator, TextList& out, bool trim);
void SplitToSet(const Text& text, const Text& separator, TextSet& out, bool trim);
void SplitToSet(const Text& text, wchar_t separator, TextSet& out, bool trim);

// A backslash before every backslash and before every occurrence of a token (the first token,
// in list order, that matches without regard to case) or of a unit of the set.
Text EscapeTokens(const Text& text, const TextList& tokens);
Text EscapeChars(const Text& text, const Text& units);
// EscapeTokens of the text with the one token, appended to out.
void AppendEscaped(Text& out, const Text& text, const Text& token);

// Drops the backslash before a backslash or a token; any other backslash stays.
Text Unescape(const Text& text, const TextList& tokens);

Text JoinPair(const Text& first, const Text& second, const Text& separator, bool escapeFirst,
              bool escapeSecond);
Text JoinPair(const Text& first, const Text& second, wchar_t separator, bool escapeFirst, bool escapeSecond);
Text Join(const TextList& list, const Text& separator, bool escape);
Text Join(const TextList& list, wchar_t separator, bool escape);

// Space, tab, carriage return and line feed: what every trim removes.
bool IsBlank(wchar_t unit) noexcept;
// The text from `from` on without blanks at either end; all blanks give the empty text.
Text Trim(const Text& text, std::uint32_t from = 0);
// The units from begin up to end, trimmed of blanks when asked.
Text SubstrTrimmed(const Text& text, std::uint32_t begin, std::uint32_t end, bool trim);
Text SubstrFromTrimmed(const Text& text, std::uint32_t begin, bool trim);

// Without regard to case; false when the suffix is the longer.
bool EndsWith(const Text& text, const Text& suffix);
// The last unit is the given one and an even number of backslashes stands before it.
bool EndsWithUnescaped(const Text& text, wchar_t unit);

// "true", "yes", "1", "on" or "enable", any case.
bool IsTrueText(const Text& text);

} // namespace ovhw
