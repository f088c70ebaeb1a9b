/*
 * Narrows the general URL to one without a port or relative path, and converts it to a TovricURL.
 * Init lets the base class split the text before it checks the parts. The text conversions build
 * on each other: ToTovricText8 calls ToTovricText, which calls ToTovricURL.
 */
#include "source/qx/variable/WBQ_URL.h"

#include "source/qx/variable/ErrorCodes.h"
#include "source/qx/variable/PercentEncoding.h"

namespace qx::variable {

std::unique_ptr<URL> WBQ_URL::Clone() const {
    return std::make_unique<WBQ_URL>(*this);
}

const kfe::StringBase<char>& WBQ_URL::GetTypeName() const {
    static const kfe::StringBase<char> name("WBQ");
    return name;
}

void WBQ_URL::Init(const kfe::StringBase<wchar_t>& text, TextRange scheme, TextRange rest,
                   std::uint32_t flags, ErrorStatus& status) {
    URL::Init(text, scheme, rest, flags, status);
    if (status.IsFailed()) {
        return;
    }
    if (HasPort()) {
        QX_VARIABLE_FAIL(status, error::kPortNotSupported);
    }
    // Only a URL without an authority can fail here, since a path after an authority begins with
    // "/".
    if (GetPathKind() == RelativePath) {
        QX_VARIABLE_FAIL(status, error::kRelativePathNotSupported);
    }
}

void WBQ_URL::ToTovricURL(kfe::TovricURL& out, bool localHost) const {
    kfe::TovricURL path;
    if (HasHost()) {
        // The host becomes the first item, which is where FromTovricURL looks for it in a network
        // path.
        path.SetKind(kfe::TovricURL::Network);
        path.Append(kfe::TovricURL::Element(L'\0', GetHost()));
    } else if (localHost) {
        path.SetKind(kfe::TovricURL::Network);
        path.Append(kfe::TovricURL::Element(L'\0', kfe::StringBase<wchar_t>(L"localhost")));
    } else {
        path.SetKind(kfe::TovricURL::ThisMachine);
    }
    for (std::uint32_t index = 0; index < GetSegmentCount(); ++index) {
        path.Append(kfe::TovricURL::Element(L'\\', GetSegment(index)));
    }
    // The path is built aside, so an exception on the way leaves out untouched.
    out = path;
}

void WBQ_URL::ToTovricText(kfe::StringBase<wchar_t>& out, bool localHost) const {
    kfe::TovricURL path;
    ToTovricURL(path, localHost);
    out = path.ToString();
}

void WBQ_URL::ToTovricText8(kfe::StringBase<char>& out, bool localHost) const {
    kfe::StringBase<wchar_t> text;
    ToTovricText(text, localHost);
    out = ToNarrow(text, GetFlags());
}

} // namespace qx::variable
