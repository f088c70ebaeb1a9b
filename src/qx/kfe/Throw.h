#pragma once

#include "qx/kfe/Exception.h"

#include <concepts>
#include <cstdint>

namespace qx::kfe::exception {

template <std::derived_from<Exception> E>
[[noreturn]] void ThrowAt(E exception, const char* file, std::uint32_t line) {
    exception.SetThrowSite(file, line);
    throw exception;
}

} // namespace qx::kfe::exception

// Throws the exception by value after recording the source file and line of the throw site.
#define QX_THROW(thrown) ::qx::kfe::exception::ThrowAt((thrown), __FILE__, __LINE__)
