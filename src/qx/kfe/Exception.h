#pragma once

#include "qx/kfe/StringBase.h"

#include <cstdint>
#include <exception>

// The foundation library reports every failure by throwing one of these by value (see
// QX_THROW); callers catch by reference. Each class reports a fixed error code; the classes
// without a message answer a fixed text.
namespace qx::kfe::exception {

class Exception : public std::exception {
public:
    Exception() noexcept = default;
    Exception(const Exception&) noexcept = default;
    Exception& operator=(const Exception&) noexcept = default;
    ~Exception() override = default;

    const char* what() const noexcept override;
    virtual std::int32_t GetErrorCode() const noexcept;

    // Null and 0 until a throw site records itself.
    const char* GetFile() const noexcept { return file_; }
    std::uint32_t GetLine() const noexcept { return line_; }
    void SetThrowSite(const char* file, std::uint32_t line) noexcept;

private:
    const char* file_ = nullptr;
    std::uint32_t line_ = 0;
};

class UnableToConvert : public Exception {
public:
    const char* what() const noexcept override;
    std::int32_t GetErrorCode() const noexcept override;
};

class InvalidArgument : public Exception {
public:
    const char* what() const noexcept override;
    std::int32_t GetErrorCode() const noexcept override;
};

// Reports E_NOTIMPL.
class NotImplemented : public Exception {
public:
    const char* what() const noexcept override;
    std::int32_t GetErrorCode() const noexcept override;
};

class OutOfRange : public Exception {
public:
    const char* what() const noexcept override;
    std::int32_t GetErrorCode() const noexcept override;
};

class OutOfRange2 : public OutOfRange {
public:
    // The text follows "Out of range: ".
    explicit OutOfRange2(const StringBase<char>& text);
    const char* what() const noexcept override;

private:
    StringBase<char> message_;
};

// Thrown only through BoundExceeded2.
class BoundExceeded : public Exception {
public:
    const char* what() const noexcept override;
    std::int32_t GetErrorCode() const noexcept override;
};

class BoundExceeded2 : public BoundExceeded {
public:
    // The text follows "A request was made that would exceed the bounds: ".
    explicit BoundExceeded2(const StringBase<char>& text);
    const char* what() const noexcept override;

private:
    StringBase<char> message_;
};

class BufferOverflow : public Exception {
public:
    const char* what() const noexcept override;
    std::int32_t GetErrorCode() const noexcept override;
};

class InvalidOperation : public Exception {
public:
    const char* what() const noexcept override;
    std::int32_t GetErrorCode() const noexcept override;
};

// Thrown only through NotFound2.
class NotFound : public Exception {
public:
    const char* what() const noexcept override;
    std::int32_t GetErrorCode() const noexcept override;
};

class NotFound2 : public NotFound {
public:
    // The text follows "Not found: ".
    explicit NotFound2(const StringBase<char>& text);
    const char* what() const noexcept override;

private:
    StringBase<char> message_;
};

class BadGuidString : public Exception {
public:
    const char* what() const noexcept override;
    std::int32_t GetErrorCode() const noexcept override;
};

class InvalidSequence : public Exception {
public:
    const char* what() const noexcept override;
    std::int32_t GetErrorCode() const noexcept override;
};

class InvalidLocale : public Exception {
public:
    const char* what() const noexcept override;
    std::int32_t GetErrorCode() const noexcept override;
};

class InitializationFailure : public Exception {
public:
    const char* what() const noexcept override;
    std::int32_t GetErrorCode() const noexcept override;
};

class SyntaxError : public Exception {
public:
    // The message is "SyntaxError: " and the text in the ANSI code page, or "SyntaxError" for an
    // empty text. Throws what the conversion throws.
    explicit SyntaxError(const StringBase<wchar_t>& text);
    const char* what() const noexcept override;
    std::int32_t GetErrorCode() const noexcept override;

private:
    StringBase<char> message_;
};

} // namespace qx::kfe::exception
