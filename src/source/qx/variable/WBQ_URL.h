#pragma once

#include "qx/kfe/StringBase.h"
#include "qx/kfe/TovricURL.h"
#include "source/qx/variable/URL.h"

namespace qx::variable {

// The URL of the scheme "qx.var.wbq" and base of the publish-subscribe family; its type name is
// "WBQ". Its URLs name a variable on a machine: they take no port and no relative path.
class WBQ_URL : public URL {
public:
    WBQ_URL() = default;

    std::unique_ptr<URL> Clone() const override;
    const kfe::StringBase<char>& GetTypeName() const override;
    // Records error::kPortNotSupported or error::kRelativePathNotSupported besides what the
    // base records.
    void Init(const kfe::StringBase<wchar_t>& text, TextRange scheme, TextRange rest, std::uint32_t flags,
              ErrorStatus& status) override;

    // A network path whose first item is the host (decoded, lower-cased); without a host, with
    // localHost, a network path on "localhost", else a path on this machine. Every segment
    // (decoded, case kept) follows as an item after "\".
    virtual void ToTovricURL(kfe::TovricURL& out, bool localHost) const;
    // The text of that path, and its 8-bit form under the URL's flags.
    virtual void ToTovricText(kfe::StringBase<wchar_t>& out, bool localHost) const;
    virtual void ToTovricText8(kfe::StringBase<char>& out, bool localHost) const;
};

} // namespace qx::variable
