#pragma once

#include "qx/kfe/StringBase.h"
#include "qx/kfe/TovricURL.h"
#include "source/qx/variable/ErrorStatus.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace qx::variable {

// Character positions [begin, end) into a URL's text. An absent part is (0, 0); an empty host
// beside a port is an empty range inside the authority.
struct TextRange {
    std::uint32_t begin = 0;
    std::uint32_t end = 0;

    bool IsEmpty() const noexcept { return begin == end; }
    std::uint32_t Length() const noexcept { return end - begin; }
};

// The name of an I/O variable: "scheme:" then an optional "//host:port" and a path of segments,
// in the generic URL syntax without user information, query or fragment. This class serves
// every scheme that has no class of its own; CreateURL picks the class by the scheme.
//
// Failures are recorded in the caller's ErrorStatus (error codes in ErrorCodes.h) and answered
// with none; an operation given a failed status does nothing. Exceptions of the string and
// conversion layers (std::bad_alloc above all) pass through.
class URL {
public:
    enum PathKind : std::uint32_t {
        NoPath = 0,
        AbsolutePath = 1,
        RelativePath = 2,
    };

    URL() = default;
    virtual ~URL() = default;
    URL& operator=(const URL&) = delete;

    // A new object of this URL's class with a copy of every field.
    virtual std::unique_ptr<URL> Clone() const;
    // A new URL, of the class of the new scheme, whose text has the scheme replaced (or put in
    // front); none for a null scheme. This URL is unchanged.
    virtual std::unique_ptr<URL> SetScheme(const wchar_t* scheme, ErrorStatus& status) const;
    // A new URL whose text has the host replaced by the encoded host; without an authority,
    // "//" and the host go in front of the path (a relative path gets "/" first).
    virtual std::unique_ptr<URL> SetHost(const kfe::StringBase<wchar_t>& host, ErrorStatus& status) const;
    // A clone without the last segment; none without a path. Without segments left the path
    // goes, with the "/" of an absolute one.
    virtual std::unique_ptr<URL> GetParent() const;
    // This URL lies below the other.
    virtual bool operator<(const URL& other) const;
    // The other is this URL's direct parent.
    virtual bool IsChildOf(const URL& other) const;
    virtual bool operator==(const URL& other) const;
    // The class's type name; the string lives for the process.
    virtual const kfe::StringBase<char>& GetTypeName() const;
    // Takes text, parts and flags of another URL; this URL keeps its class.
    virtual void Assign(const URL& other);
    // Takes the text with the scheme and rest ranges that CreateURL found and splits the rest;
    // records the first fault.
    virtual void Init(const kfe::StringBase<wchar_t>& text, TextRange scheme, TextRange rest,
                      std::uint32_t flags, ErrorStatus& status);
    virtual char GetPathSeparator() const;
    virtual void AppendScheme(kfe::StringBase<char>& out) const;
    // With localHost, a host that denotes this machine (or no host) is written "localhost";
    // without it and without a port such a host is left out with its "//".
    virtual void AppendAuthority(kfe::StringBase<char>& out, bool localHost) const;
    // With localHost, any path begins with "/", as it must after an authority.
    virtual void AppendPath(kfe::StringBase<char>& out, bool localHost) const;
    // Same scheme, same port and the same host, or two hosts that both denote this machine.
    virtual bool HasSameRoot(const URL& other) const;
    virtual bool NamesEqual(const kfe::StringBase<wchar_t>& left,
                            const kfe::StringBase<wchar_t>& right) const;

    // The URL of a network or this-machine path under the scheme: a network path's first item
    // becomes the host, every further item a segment. Another kind records
    // error::kNotAMachinePath; a parent item throws exception::SyntaxError.
    static std::unique_ptr<URL> FromTovricURL(const kfe::TovricURL& path, ErrorStatus& status,
                                              const kfe::StringBase<wchar_t>& scheme);

    // The normalised text: scheme, host and port lower-cased, escapes as the encoder writes
    // them. localHost as for AppendAuthority and AppendPath.
    void ToString(kfe::StringBase<char>& out, bool localHost) const;
    // 1 when the roots differ, when this URL has fewer segments than the other or a segment of
    // the other differs; else the other's segment count minus this one's (0 or negative).
    int Compare(const URL& other) const;

    // Percent-decoded and lower-cased; the host without the brackets of an IPv6 literal.
    kfe::StringBase<wchar_t> GetScheme() const;
    kfe::StringBase<wchar_t> GetHost() const;
    kfe::StringBase<wchar_t> GetPort() const;

    const kfe::StringBase<wchar_t>& GetText() const noexcept { return text_; }
    std::uint32_t GetFlags() const noexcept { return flags_; }
    std::uint32_t GetPathKind() const noexcept { return pathKind_; }
    bool HasScheme() const noexcept;
    bool HasAuthority() const noexcept { return !authority_.IsEmpty(); }
    bool HasHost() const noexcept { return !host_.IsEmpty(); }
    bool HasPort() const noexcept { return !port_.IsEmpty(); }
    std::uint32_t GetSegmentCount() const noexcept { return static_cast<std::uint32_t>(segments_.size()); }
    // Percent-decoded, case kept. The index is not checked.
    kfe::StringBase<wchar_t> GetSegment(std::uint32_t index) const;

protected:
    URL(const URL& other) = default;

private:
    bool SplitAuthority(ErrorStatus& status);
    bool SplitSegments(ErrorStatus& status);
    void DropLastSegment();
    kfe::StringBase<wchar_t> Decoded(TextRange range) const;
    kfe::StringBase<wchar_t> DecodedLower(TextRange range) const;

    kfe::StringBase<wchar_t> text_;
    TextRange scheme_;
    TextRange rest_;
    TextRange authority_;
    TextRange host_;
    TextRange port_;
    std::uint32_t pathKind_ = NoPath;
    TextRange path_;
    std::vector<TextRange> segments_;
    std::uint32_t flags_ = 0;
};

} // namespace qx::variable
