/*
 * Turns a text into a URL object of the class that its scheme selects. CreateURL checks the text,
 * marks the scheme and the rest as ranges, has MakeForScheme choose the class and passes the
 * ranges to the object's Init. A status that has already failed ends the call at once, and null
 * always comes with a failed status.
 */
#include "source/qx/variable/CreateURL.h"

#include "source/qx/variable/ErrorCodes.h"
#include "source/qx/variable/FileURL.h"
#include "source/qx/variable/GlobalURL.h"
#include "source/qx/variable/IO_URL.h"
#include "source/qx/variable/NetworkURL.h"
#include "source/qx/variable/WBQ_URL.h"

#include <cwchar>

namespace qx::variable {

namespace {

using WString = kfe::StringBase<wchar_t>;

std::unique_ptr<URL> MakeForScheme(const WString& scheme) {
    if (scheme == WString(L"qx.var.sp")) {
        return std::make_unique<GlobalURL>();
    }
    if (scheme == WString(L"qx.var.file")) {
        return std::make_unique<FileURL>();
    }
    if (scheme == WString(L"qx.var.wbq")) {
        return std::make_unique<WBQ_URL>();
    }
    if (scheme == WString(L"qx.var.net")) {
        return std::make_unique<NetworkURL>();
    }
    if (scheme == WString(L"qx.var.io")) {
        return std::make_unique<IO_URL>();
    }
    // A scheme not listed above is no error here; it gets the base class.
    return std::make_unique<URL>();
}

} // namespace

std::unique_ptr<URL> CreateURL(const WString& text, std::uint32_t flags, ErrorStatus& status,
                               const wchar_t* defaultScheme) {
    if (status.IsFailed()) {
        return nullptr;
    }
    if (text.IsEmpty()) {
        QX_VARIABLE_FAIL(status, error::kEmptyText);
        return nullptr;
    }
    if (text.FindFirstOf(WString(L"?#")) != WString::npos) {
        QX_VARIABLE_FAIL(status, error::kQueryOrFragment);
        return nullptr;
    }

    WString full(text);
    TextRange scheme;
    TextRange rest;
    const std::uint32_t colon = text.Find(L':');
    const std::uint32_t slashes = text.Find(WString(L"//"));
    // In "//host:80/a" the slashes are at 0 and the colon at 6, so no scheme is taken from the
    // text.
    if (colon != WString::npos && (slashes == WString::npos || colon < slashes)) {
        scheme = {0, colon};
        if (colon + 1 < text.Length()) {
            rest = {colon + 1, text.Length()};
        }
    } else if (defaultScheme != nullptr) {
        const auto schemeLength = static_cast<std::uint32_t>(std::wcslen(defaultScheme));
        // The ranges index full, not text. With "qx.var.sp" as default, scheme is 0 to 9 and rest
        // starts at 10, behind the colon.
        full = WString(defaultScheme) + L":" + text;
        scheme = {0, schemeLength};
        rest = {schemeLength + 1, full.Length()};
    } else {
        rest = {0, text.Length()};
    }

    const WString schemeText = full.Substr(scheme.begin, scheme.Length());
    // Runs on the default scheme too, as schemeText is cut from full.
    if (schemeText.FindFirstOf(WString(L"_~!$&'()*,;=:/?#[]@")) != WString::npos) {
        QX_VARIABLE_FAIL(status, error::kReservedInScheme);
        return nullptr;
    }

    std::unique_ptr<URL> url = MakeForScheme(schemeText);
    url->Init(full, scheme, rest, flags, status);
    if (status.IsFailed()) {
        return nullptr;
    }
    return url;
}

} // namespace qx::variable
