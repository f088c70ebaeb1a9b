// The guard of every method the library hands out and of its export: no exception may leave
// the library. The body is a function-try-block ended by QX_DDM_CATCH_RETURN().
#pragma once

#include <cstdint>

namespace qxecatddm {

// Only valid inside a catch handler: std::bad_alloc gives kDDOutOfMemory, anything else E_FAIL.
int32_t ResultFromCaughtException() noexcept;

} // namespace qxecatddm

#define QX_DDM_CATCH_RETURN()                                                                                \
    catch (...) {                                                                                            \
        return ::qxecatddm::ResultFromCaughtException();                                                     \
    }
