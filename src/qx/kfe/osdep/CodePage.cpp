/*
 * Looks up a code page by name and passes the text to the Windows conversion calls, in a measuring
 * form that answers a length and a writing form that fills a buffer. The four conversions take the
 * same path: name lookup, early answer for an empty range, then the system call with its result
 * passed through Checked. The writing forms also check the room before the call. A caller measures
 * first, allocates, and then writes with the same name.
 */
#include "qx/kfe/osdep/CodePage.h"

#include "qx/kfe/Exception.h"
#include "qx/kfe/Throw.h"
#include "qx/kfe/osdep/WinError.h"

#include <windows.h>

#include <cstring>

namespace qx::kfe {

std::uint32_t GetCodePageID(const char* codePageName) {
    if (codePageName == nullptr || *codePageName == '\0') {
        return CP_ACP;
    }
    if (std::strcmp(codePageName, "US-ASCII") == 0) {
        return 20127;
    }
    if (std::strcmp(codePageName, "cp932") == 0) {
        return 932;
    }
    QX_THROW(exception::InvalidLocale());
}

} // namespace qx::kfe

namespace qx::kfe::osdep {

namespace {

// For a non-empty range the system answers 0 only when it fails.
int Checked(int converted) {
    if (converted == 0) {
        QX_THROW(WinError());
    }
    return converted;
}

// The system would take an output room of 0 as a request for the length alone.
void CheckRoom(std::ptrdiff_t room) {
    if (room <= 0) {
        QX_THROW(WinError(ERROR_INSUFFICIENT_BUFFER));
    }
}

} // namespace

std::uint32_t AnsiToWide(const char* begin, const char* end, const char* codePageName) {
    const UINT codePage = GetCodePageID(codePageName);
    // An empty range must not reach the system call, which fails for a source length of 0.
    if (begin == end) {
        return 0;
    }
    return Checked(::MultiByteToWideChar(codePage, 0, begin, static_cast<int>(end - begin), nullptr, 0));
}

void AnsiToWide(const char* begin, const char* end, const char* codePageName, wchar_t* out,
                wchar_t*& outEnd) {
    const UINT codePage = GetCodePageID(codePageName);
    if (begin == end) {
        outEnd = out;
        return;
    }
    // outEnd is read as the end of the room and only then replaced by the end of the written text,
    // so a throw leaves it unchanged.
    CheckRoom(outEnd - out);
    outEnd = out + Checked(::MultiByteToWideChar(codePage, 0, begin, static_cast<int>(end - begin), out,
                                                 static_cast<int>(outEnd - out)));
}

std::uint32_t WideToAnsi(const wchar_t* begin, const wchar_t* end, const char* codePageName) {
    const UINT codePage = GetCodePageID(codePageName);
    if (begin == end) {
        return 0;
    }
    // The two null arguments let the system pick its own default character and leave substitutions
    // unreported.
    return Checked(::WideCharToMultiByte(codePage, 0, begin, static_cast<int>(end - begin), nullptr, 0,
                                         nullptr, nullptr));
}

void WideToAnsi(const wchar_t* begin, const wchar_t* end, const char* codePageName, char* out,
                char*& outEnd) {
    const UINT codePage = GetCodePageID(codePageName);
    if (begin == end) {
        outEnd = out;
        return;
    }
    CheckRoom(outEnd - out);
    outEnd = out + Checked(::WideCharToMultiByte(codePage, 0, begin, static_cast<int>(end - begin), out,
                                                 static_cast<int>(outEnd - out), nullptr, nullptr));
}

} // namespace qx::kfe::osdep
