#pragma once

#include <windows.h>

// The guard of the stand-in host's component-object methods: no exception may leave them. A
// method whose body can throw (it allocates, or calls code that says it throws) is a
// function-try-block ending in the guard:
//
//   HRESULT STDMETHODCALLTYPE HostThing::Method(...) noexcept try {
//       ...
//   } HOST_CATCH_RETURN()
//
// A method that cannot throw is plain noexcept, without try. Nothing else in the kit catches
// broadly but the expat callbacks, which record what was thrown and stop the parser.

// Only valid inside a catch handler: std::bad_alloc gives E_OUTOFMEMORY, anything else E_FAIL.
HRESULT HostResultFromCaughtException() noexcept;

#define HOST_CATCH_RETURN()                                                                                  \
    catch (...) {                                                                                            \
        return ::HostResultFromCaughtException();                                                            \
    }
