/*
 * Splits a URL's text into character ranges and answers from those ranges. Init has SplitAuthority
 * find host, port and path, and then SplitSegments cut up the path; the getters decode their range
 * at each call. SetScheme, SetHost and FromTovricURL compose a new text and have CreateURL parse
 * it, while GetParent trims a clone in place. ToString and the comparisons use the decoded parts,
 * so two spellings that differ only in their escapes compare equal. The ranges index text_, so
 * text and ranges must change together.
 */
#include "source/qx/variable/URL.h"

#include "qx/kfe/osdep/HostInfo.h"
#include "qx/kfe/osdep/IPAddress.h"
#include "source/qx/variable/CreateURL.h"
#include "source/qx/variable/ErrorCodes.h"
#include "source/qx/variable/PercentEncoding.h"

#include <windows.h>

namespace qx::variable {

namespace {

using AString = kfe::StringBase<char>;
using WString = kfe::StringBase<wchar_t>;

constexpr std::uint32_t npos = WString::npos;

void LowerCase(WString& text) {
    if (!text.IsEmpty()) {
        // The explicit length carries the conversion past a null unit that an escape may have
        // decoded to.
        CharLowerBuffW(text.At(0), text.Length());
    }
}

// No host, or one that denotes this machine. Asked only when the answer matters, since a name
// may have to be resolved.
bool IsLocal(const WString& host) {
    return host.IsEmpty() || kfe::osdep::IsLocalHost(host);
}

} // namespace

// Construction and copies

std::unique_ptr<URL> URL::Clone() const {
    // The copy constructor is protected, so std::make_unique could not call it; a member can.
    return std::unique_ptr<URL>(new URL(*this));
}

const AString& URL::GetTypeName() const {
    static const AString name("");
    return name;
}

void URL::Assign(const URL& other) {
    if (&other == this) {
        return;
    }
    // Both copies are made before a field changes, so an exception while making them leaves this
    // URL as it was.
    WString text(other.text_);
    std::vector<TextRange> segments(other.segments_);
    text_ = text;
    segments_.swap(segments);
    scheme_ = other.scheme_;
    rest_ = other.rest_;
    authority_ = other.authority_;
    host_ = other.host_;
    port_ = other.port_;
    pathKind_ = other.pathKind_;
    path_ = other.path_;
    flags_ = other.flags_;
}

// Parsing

void URL::Init(const WString& text, TextRange scheme, TextRange rest, std::uint32_t flags,
               ErrorStatus& status) {
    if (status.IsFailed()) {
        return;
    }
    text_ = text;
    scheme_ = scheme;
    rest_ = rest;
    flags_ = flags;
    // SplitSegments reads the path_ that SplitAuthority sets, so the order is fixed.
    if (SplitAuthority(status)) {
        SplitSegments(status);
    }
}

// Sets authority, host, port and path from the rest.
bool URL::SplitAuthority(ErrorStatus& status) {
    // Clearing first means that a part missing from the new text does not keep a range into an
    // earlier one. For the rest "//host:80/a/b" at position 0 the results are authority {2, 9},
    // host {2, 6}, port {7, 9} and path {9, 13}.
    authority_ = host_ = port_ = path_ = TextRange{};
    const wchar_t* const text = text_.c_str();
    // Without a leading "//" there is no authority, and the whole rest is the path.
    if (rest_.Length() < 2 || text[rest_.begin] != L'/' || text[rest_.begin + 1] != L'/') {
        path_ = rest_;
        return true;
    }

    const std::uint32_t begin = rest_.begin + 2;
    const std::uint32_t slash = text_.Find(L'/', begin);
    const std::uint32_t end = slash == npos ? rest_.end : slash;
    if (end == begin) {
        QX_VARIABLE_FAIL(status, error::kEmptyAuthority);
        return false;
    }
    authority_ = {begin, end};
    if (end != rest_.end) {
        path_ = {end, rest_.end};
    }

    const WString authority = text_.Substr(begin, end - begin);
    if (authority.Find(L'@') != npos) {
        QX_VARIABLE_FAIL(status, error::kUserInformation);
        return false;
    }
    // A port that begins at the end of the authority counts as absent, which also covers a bare
    // colon as in "host:".
    std::uint32_t portBegin = end;
    if (text[begin] != L'[') {
        // The first colon ends the host. In "a:1:2" the port text is therefore "1:2", and the
        // check for reserved characters below rejects it.
        const std::uint32_t colon = authority.Find(L':');
        const std::uint32_t hostEnd = colon == npos ? end : begin + colon;
        host_ = {begin, hostEnd};
        if (text_.Substr(begin, hostEnd - begin).FindFirstOf(WString(L":/?#[]@")) != npos) {
            QX_VARIABLE_FAIL(status, error::kBadHost);
            return false;
        }
        if (colon != npos) {
            portBegin = hostEnd + 1;
        }
    } else {
        // Colons inside the brackets belong to the address, so the search is for "]" and a port
        // may only follow directly after it. The host range keeps both brackets.
        const std::uint32_t close = authority.Find(L']');
        if (close == npos) {
            QX_VARIABLE_FAIL(status, error::kBadHost);
            return false;
        }
        const std::uint32_t hostEnd = begin + close + 1;
        host_ = {begin, hostEnd};
        if (hostEnd != end && text[hostEnd] != L':') {
            QX_VARIABLE_FAIL(status, error::kBadHost);
            return false;
        }
        kfe::osdep::IPAddress address;
        // The brackets are left out and the escapes decoded before parsing, so a "%25" in the
        // literal reaches the parser as "%".
        const AString literal = ToNarrow(PercentDecode(text + begin + 1, text + hostEnd - 1), flags_);
        if (!address.Parse(literal) || address.GetFamily() != kfe::osdep::IPAddress::IPv6) {
            QX_VARIABLE_FAIL(status, error::kBadHost);
            return false;
        }
        if (hostEnd != end) {
            portBegin = hostEnd + 1;
        }
    }
    if (portBegin < end) {
        port_ = {portBegin, end};
        if (text_.Substr(portBegin, end - portBegin).FindFirstOf(WString(L":/?#[]@")) != npos) {
            QX_VARIABLE_FAIL(status, error::kReservedInPort);
            return false;
        }
    }
    return true;
}

// Sets path kind and segments from the path; on a fault neither is kept.
bool URL::SplitSegments(ErrorStatus& status) {
    pathKind_ = NoPath;
    segments_.clear();
    const wchar_t* const text = text_.c_str();
    // An empty path and a lone "/" both count as no path and give no segments.
    if (path_.IsEmpty() || (path_.Length() == 1 && text[path_.begin] == L'/')) {
        return true;
    }
    const bool absolute = text[path_.begin] == L'/';
    std::vector<TextRange> segments;
    std::uint32_t begin = absolute ? path_.begin + 1 : path_.begin;
    for (;;) {
        std::uint32_t end = text_.Find(L'/', begin);
        if (end == npos || end > path_.end) {
            end = path_.end;
        }
        // "/a/b/" gives "a" and "b". "/a//" gives "a" and an empty segment, which the loop below
        // rejects.
        segments.push_back({begin, end});
        // A single trailing "/" ends the path without a further segment.
        if (end == path_.end || end + 1 == path_.end) {
            break;
        }
        begin = end + 1;
    }
    for (const TextRange& segment : segments) {
        const WString name = text_.Substr(segment.begin, segment.Length());
        if (name.IsEmpty() || name == WString(L".") || name == WString(L"..")) {
            QX_VARIABLE_FAIL(status, error::kBadSegment);
            return false;
        }
        // The check sees the text before decoding, so "a%2Fb" passes as one segment whose name is
        // "a/b". An unescaped ":" or "@" is accepted here, although the encoder escapes both.
        if (name.FindFirstOf(WString(L"/?#[]!$&*+;=")) != npos) {
            QX_VARIABLE_FAIL(status, error::kReservedInSegment);
            return false;
        }
    }
    segments_.swap(segments);
    pathKind_ = absolute ? AbsolutePath : RelativePath;
    return true;
}

// Parts

bool URL::HasScheme() const noexcept {
    // A text without a scheme holds no ":" before its first "//", so none at position 0.
    return scheme_.end < text_.Length() && *text_.At(scheme_.end) == L':';
}

WString URL::Decoded(TextRange range) const {
    return PercentDecode(text_.c_str() + range.begin, text_.c_str() + range.end);
}

WString URL::DecodedLower(TextRange range) const {
    // Decoding comes first so that an escaped capital is lowered too: "%41" becomes "A" and then
    // "a".
    WString part = Decoded(range);
    LowerCase(part);
    return part;
}

WString URL::GetScheme() const {
    return DecodedLower(scheme_);
}

WString URL::GetHost() const {
    TextRange host = host_;
    // SplitAuthority stores a range beginning with "[" only once it has found the closing "]", so
    // the last character can be dropped unseen.
    if (!host.IsEmpty() && *text_.At(host.begin) == L'[') {
        host = {host.begin + 1, host.end - 1};
    }
    return DecodedLower(host);
}

WString URL::GetPort() const {
    return DecodedLower(port_);
}

WString URL::GetSegment(std::uint32_t index) const {
    return Decoded(segments_[index]);
}

// AppendPath takes its separator from here, so an override changes the written path but not the
// parsing, which looks for "/" itself.
char URL::GetPathSeparator() const {
    return '/';
}

// New URLs from this one

std::unique_ptr<URL> URL::SetScheme(const wchar_t* scheme, ErrorStatus& status) const {
    if (status.IsFailed() || scheme == nullptr) {
        return nullptr;
    }
    WString text;
    if (HasScheme()) {
        text = text_;
        // The scheme goes in as given, without escaping. CreateURL then parses the whole text
        // again, since the ranges of this URL no longer fit it.
        text.Replace(scheme_.begin, scheme_.Length(), WString(scheme));
    } else {
        text = scheme + (L":" + text_);
    }
    return CreateURL(text, flags_, status);
}

std::unique_ptr<URL> URL::SetHost(const WString& host, ErrorStatus& status) const {
    if (status.IsFailed()) {
        return nullptr;
    }
    // The encoder answers 8-bit text, which is widened again under the same flags to be spliced
    // into the wide text.
    const WString encoded = ToWide(PercentEncodeHost(host, flags_), flags_);
    WString text(text_);
    if (HasAuthority()) {
        // The host range includes the brackets of an IPv6 literal, and the encoded host brings its
        // own, so none are doubled.
        text.Replace(host_.begin, host_.Length(), encoded);
    } else {
        WString inserted = L"//" + encoded;
        if (!path_.IsEmpty() && *text_.At(path_.begin) != L'/') {
            inserted.Append(1, L'/');
        }
        text.Replace(path_.IsEmpty() ? text.Length() : path_.begin, 0, inserted);
    }
    return CreateURL(text, flags_, status);
}

std::unique_ptr<URL> URL::GetParent() const {
    if (pathKind_ == NoPath) {
        return nullptr;
    }
    std::unique_ptr<URL> parent = Clone();
    parent->DropLastSegment();
    return parent;
}

// Needs at least one segment; GetParent makes sure by testing the path kind, which is set only
// together with segments. For "/a/b" at position 0 the cut is 2 and "/a" remains; a second call
// cuts at 0 and removes the path.
void URL::DropLastSegment() {
    segments_.pop_back();
    std::uint32_t cut;
    if (!segments_.empty()) {
        cut = segments_.back().end;
        path_.end = cut;
    } else {
        // The path's first character: for an absolute path its "/".
        cut = path_.begin;
        path_ = TextRange{};
        pathKind_ = NoPath;
    }
    // Cutting at the end of the last segment kept also removes a trailing "/" of the old path.
    text_.Erase(cut);
    if (rest_.end > cut) {
        rest_.end = cut;
    }
    // Without an authority the rest may now be empty, and it takes the (0, 0) form of an absent
    // part.
    if (rest_.IsEmpty()) {
        rest_ = TextRange{};
    }
}

std::unique_ptr<URL> URL::FromTovricURL(const kfe::TovricURL& path, ErrorStatus& status,
                                        const WString& scheme) {
    if (status.IsFailed()) {
        return nullptr;
    }
    const std::uint32_t kind = path.GetKind();
    if (kind != kfe::TovricURL::Network && kind != kfe::TovricURL::ThisMachine) {
        QX_VARIABLE_FAIL(status, error::kNotAMachinePath);
        return nullptr;
    }
    WString text = scheme + L":";
    std::uint32_t index = 0;
    // A network path with the items "h" and "a" becomes the scheme with "://h/a"; a this-machine
    // path with the item "a" becomes the scheme with ":/a". A network path without items leaves
    // just the scheme and its colon.
    if (kind == kfe::TovricURL::Network && path.GetCount() != 0) {
        text += L"//";
        // Escaping has reduced the name to ASCII, so passing through 8-bit text under flags 0
        // loses nothing.
        text.Append(WString(PercentEncodeHost(path.GetItem(0).GetName(), 0)));
        index = 1;
    }
    for (; index < path.GetCount(); ++index) {
        text.Append(1, L'/');
        text.Append(WString(PercentEncode(path.GetItem(index).GetName(), kSegmentSet, 0)));
    }
    return CreateURL(text, 0, status);
}

// Text

void URL::AppendScheme(AString& out) const {
    if (HasScheme()) {
        out.Append(PercentEncode(GetScheme(), kSegmentSet, flags_));
        out += ":";
    }
}

void URL::AppendAuthority(AString& out, bool localHost) const {
    WString host = GetHost();
    // With a port and without localHost the host is written whatever it denotes, so the possible
    // name look-up is skipped. An empty host beside port 80 is then written as "//:80".
    const bool local = (localHost || !HasPort()) && IsLocal(host);
    if (local && !localHost && !HasPort()) {
        return;
    }
    if (local && localHost) {
        host = L"localhost";
    }
    out += "//";
    out.Append(PercentEncodeHost(host, flags_));
    if (HasPort()) {
        out += ":";
        out.Append(ToNarrow(GetPort(), flags_));
    }
}

void URL::AppendPath(AString& out, bool localHost) const {
    if (pathKind_ == AbsolutePath || (localHost && pathKind_ != NoPath)) {
        out.Append(1, GetPathSeparator());
    }
    for (std::uint32_t index = 0; index < segments_.size(); ++index) {
        if (index != 0) {
            out.Append(1, GetPathSeparator());
        }
        out.Append(PercentEncode(GetSegment(index), kSegmentSet, flags_));
    }
}

void URL::ToString(AString& out, bool localHost) const {
    // The append methods only add to the text, so what the caller's string held has to go first.
    out = "";
    AppendScheme(out);
    AppendAuthority(out, localHost);
    AppendPath(out, localHost);
}

// Comparison

bool URL::NamesEqual(const WString& left, const WString& right) const {
    // Compare asks this for each pair of segments, so an override changes how names match in all
    // three comparison operators.
    return left == right;
}

bool URL::HasSameRoot(const URL& other) const {
    // The ports before the hosts: deciding that a host is local may take a name look-up.
    if (GetScheme() != other.GetScheme() || GetPort() != other.GetPort()) {
        return false;
    }
    const WString host = GetHost();
    const WString otherHost = other.GetHost();
    // Equal names settle the answer without a look-up; IsLocal is asked only when the two differ.
    return host == otherHost || (IsLocal(host) && IsLocal(otherHost));
}

// "/a/b/c" against "/a/b" gives 2 - 3 = -1, a direct child; against "/a" it gives -2, which is
// below but no child. The answer 1 covers unrelated URLs as well as a shorter one, so operator<
// says "lies below" and is no sort order: of two unrelated URLs neither is less.
int URL::Compare(const URL& other) const {
    if (!HasSameRoot(other) || segments_.size() < other.segments_.size()) {
        return 1;
    }
    for (std::uint32_t index = 0; index < other.segments_.size(); ++index) {
        if (!NamesEqual(GetSegment(index), other.GetSegment(index))) {
            return 1;
        }
    }
    // The sizes are unsigned, so they are converted before the subtraction, which would otherwise
    // wrap instead of going negative.
    return static_cast<int>(other.segments_.size()) - static_cast<int>(segments_.size());
}

bool URL::operator<(const URL& other) const {
    return Compare(other) < 0;
}

bool URL::IsChildOf(const URL& other) const {
    return Compare(other) == -1;
}

bool URL::operator==(const URL& other) const {
    return Compare(other) == 0;
}

} // namespace qx::variable
