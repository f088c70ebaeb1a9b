/*
 * Supplies the messages and numeric error codes of the exception classes. Classes with a fixed
 * message return a literal, so asking for it allocates nothing and cannot fail. Those that carry a
 * caller's text build the whole message in the constructor and keep it as a member; the pointer
 * from their what() is good only while the exception object lives.
 */
#include "qx/kfe/Exception.h"

namespace qx::kfe::exception {

namespace {

// The codes are HRESULT-shaped: the top bit marks a failure.
constexpr std::int32_t Code(std::uint32_t bits) noexcept {
    // The cast keeps the bit pattern and makes the code negative: 0x80004001 becomes -2147467263.
    return static_cast<std::int32_t>(bits);
}

// Copies the text whole, so "Not found: " with "axis" gives "Not found: axis". An empty text
// leaves the prefix with its trailing colon and space.
StringBase<char> Prefixed(const char* prefix, const StringBase<char>& text) {
    StringBase<char> message(prefix);
    message.Append(text, 0, StringBase<char>::npos);
    return message;
}

} // namespace

const char* Exception::what() const noexcept {
    return "unspecified exception";
}
// The fallback for a class without a code of its own; being negative, it still counts as a failure
// when tested as an HRESULT.
std::int32_t Exception::GetErrorCode() const noexcept {
    return -1;
}

void Exception::SetThrowSite(const char* file, std::uint32_t line) noexcept {
    file_ = file;
    line_ = line;
}

const char* UnableToConvert::what() const noexcept {
    return "Unable to convert.";
}
std::int32_t UnableToConvert::GetErrorCode() const noexcept {
    return Code(0x8ABC7034);
}

const char* InvalidArgument::what() const noexcept {
    return "Invalid argument(s)";
}
std::int32_t InvalidArgument::GetErrorCode() const noexcept {
    return Code(0x8ABC700F);
}

const char* NotImplemented::what() const noexcept {
    return "Not implemented";
}
std::int32_t NotImplemented::GetErrorCode() const noexcept {
    // This is the standard E_NOTIMPL, which COM callers already know.
    return Code(0x80004001);
}

const char* OutOfRange::what() const noexcept {
    return "Out of range";
}
std::int32_t OutOfRange::GetErrorCode() const noexcept {
    return Code(0x8ABC7007);
}

// The message is put together here rather than in what(), which is noexcept and must not run out
// of memory.
OutOfRange2::OutOfRange2(const StringBase<char>& text) : message_(Prefixed("Out of range: ", text)) {}
const char* OutOfRange2::what() const noexcept {
    return message_.c_str();
}

const char* BoundExceeded::what() const noexcept {
    return "A request was made that would exceed the bounds";
}
std::int32_t BoundExceeded::GetErrorCode() const noexcept {
    // The same code as OutOfRange: a caller that sees only the number cannot tell the two apart,
    // only the message differs.
    return Code(0x8ABC7007);
}

BoundExceeded2::BoundExceeded2(const StringBase<char>& text)
    : message_(Prefixed("A request was made that would exceed the bounds: ", text)) {}
const char* BoundExceeded2::what() const noexcept {
    return message_.c_str();
}

const char* BufferOverflow::what() const noexcept {
    return "Buffer overflowed";
}
std::int32_t BufferOverflow::GetErrorCode() const noexcept {
    return Code(0x8ABC7017);
}

const char* InvalidOperation::what() const noexcept {
    return "Invalid operation";
}
std::int32_t InvalidOperation::GetErrorCode() const noexcept {
    return Code(0x8ABC700E);
}

const char* NotFound::what() const noexcept {
    return "Not found";
}
std::int32_t NotFound::GetErrorCode() const noexcept {
    return Code(0x8ABC700A);
}

NotFound2::NotFound2(const StringBase<char>& text) : message_(Prefixed("Not found: ", text)) {}
const char* NotFound2::what() const noexcept {
    return message_.c_str();
}

const char* BadGuidString::what() const noexcept {
    return "Badly formatted Guid string.";
}
std::int32_t BadGuidString::GetErrorCode() const noexcept {
    return Code(0x8ABC7032);
}

const char* InvalidSequence::what() const noexcept {
    return "Invalid UTF8 encoding sequence";
}
std::int32_t InvalidSequence::GetErrorCode() const noexcept {
    return Code(0x8ABC7030);
}

const char* InvalidLocale::what() const noexcept {
    return "Invalid locale";
}
std::int32_t InvalidLocale::GetErrorCode() const noexcept {
    return Code(0x8ABC7024);
}

const char* InitializationFailure::what() const noexcept {
    return "Initialization failed";
}
std::int32_t InitializationFailure::GetErrorCode() const noexcept {
    return Code(0x8ABC7010);
}

// The wide text is appended to a narrow message, since what() must return char text. An empty text
// gives plain "SyntaxError" with no dangling colon, while "x" gives "SyntaxError: x".
SyntaxError::SyntaxError(const StringBase<wchar_t>& text) : message_("SyntaxError") {
    if (!text.IsEmpty()) {
        message_ += ": ";
        message_.Append(text, 0, StringBase<wchar_t>::npos);
    }
}
const char* SyntaxError::what() const noexcept {
    return message_.c_str();
}
std::int32_t SyntaxError::GetErrorCode() const noexcept {
    return Code(0x8ABC7004);
}

} // namespace qx::kfe::exception
