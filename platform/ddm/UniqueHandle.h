// Owners of the Windows handles and expat parsers that the library opens.
#pragma once

#include <expat.h>
#include <windows.h>

#include <memory>
#include <type_traits>

namespace qxecatddm {

struct FileHandleClose {
    void operator()(HANDLE handle) const noexcept { CloseHandle(handle); }
};
// Holds a handle that is not INVALID_HANDLE_VALUE; MakeUniqueFile turns that value into null.
using UniqueFileHandle = std::unique_ptr<std::remove_pointer_t<HANDLE>, FileHandleClose>;

inline UniqueFileHandle MakeUniqueFile(HANDLE handle) noexcept {
    return UniqueFileHandle(handle == INVALID_HANDLE_VALUE ? nullptr : handle);
}

struct FindHandleClose {
    void operator()(HANDLE handle) const noexcept { FindClose(handle); }
};
using UniqueFindHandle = std::unique_ptr<std::remove_pointer_t<HANDLE>, FindHandleClose>;

inline UniqueFindHandle MakeUniqueFind(HANDLE handle) noexcept {
    return UniqueFindHandle(handle == INVALID_HANDLE_VALUE ? nullptr : handle);
}

struct ParserFree {
    void operator()(XML_Parser parser) const noexcept { XML_ParserFree(parser); }
};
using UniqueParser = std::unique_ptr<std::remove_pointer_t<XML_Parser>, ParserFree>;

} // namespace qxecatddm
