#pragma once

#include <cstdint>

// Result codes of the document model. Positive codes are soft answers (something is absent or
// ambiguous), negative codes are failures.
namespace qx::px::xml {

inline constexpr std::int32_t XmlOk = 0;
// No parent, no children, no root element, no element found, no text child, no such attribute.
inline constexpr std::int32_t XmlNothingThere = 90100;
inline constexpr std::int32_t XmlSeveralTexts = 90101;
inline constexpr std::int32_t XmlAlreadyOwned = -90100;
inline constexpr std::int32_t XmlChildRefused = -90101;
inline constexpr std::int32_t XmlDuplicateAttribute = -90102;
// Expat refused the input, or a text could not be converted.
inline constexpr std::int32_t XmlParseFailed = -90107;
// A null node or an empty path.
inline constexpr std::int32_t XmlNullArgument = -90108;
inline constexpr std::int32_t XmlOutOfMemory = -90109;
inline constexpr std::int32_t XmlNoParser = -90112;

} // namespace qx::px::xml
