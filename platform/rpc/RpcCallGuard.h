// The guard of every exported function: no exception may leave the library. The body is a
// function-try-block ended by QE_RPC_CATCH_RETURN().
#pragma once

#include <cstdint>

namespace qxecatrpc {

// Only valid inside a catch handler: std::bad_alloc gives kQeRpcOutOfMemory, anything
// else E_FAIL.
int32_t ResultFromCaughtException() noexcept;

} // namespace qxecatrpc

#define QE_RPC_CATCH_RETURN()                                                                                \
    catch (...) {                                                                                            \
        return ::qxecatrpc::ResultFromCaughtException();                                                     \
    }
