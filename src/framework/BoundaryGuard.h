#pragma once

#include <windows.h>

// The guard of every component-object method and every exported function. No exception may
// leave such a function: the body is a function-try-block whose handler turns what was thrown
// into the result code.
//
//   HRESULT STDMETHODCALLTYPE CThing::Method(...) noexcept try {
//       ...
//   } QX_CATCH_RETURN()
//
// Where the guard goes:
// - The guarded try, whenever the body can throw: it allocates on the heap or through the
//   foundation library (texts, containers, CqxBSTR's making operations, new objects), calls a
//   function that is not noexcept, or calls an own virtual operation that a class may override.
// - Plain noexcept, when the body only checks and writes its outs, reads or sets fields,
//   answers constants, or forwards to calls that cannot throw: noexcept functions and other
//   component objects' methods. A guard there would only hide that nothing can fail.
// - Nowhere else a broad catch, except a step whose own contract maps its failure to a code
//   other than the guard's (E_FAIL where the guard would answer E_OUTOFMEMORY); that step says so.
//
// The exported functions and the model report allocation failure as 0x80054401 instead of
// E_OUTOFMEMORY; they end with QX_CATCH_RETURN_OUT_OF_MEMORY_AS(0x80054401).

// Only valid inside a catch handler. Maps the exception being handled:
// - a qx::kfe::exception::Exception to the code it reports; a code that is not a failure (the
//   operating-system error 0, or the small positive codes of some Windows errors) becomes
//   E_FAIL, so that a thrown failure is never reported as success;
// - std::bad_alloc to outOfMemory;
// - anything else to E_FAIL.
HRESULT ResultFromCaughtException(HRESULT outOfMemory = E_OUTOFMEMORY) noexcept;

#define QX_CATCH_RETURN()                                                                                    \
    catch (...) {                                                                                            \
        return ::ResultFromCaughtException();                                                                \
    }

#define QX_CATCH_RETURN_OUT_OF_MEMORY_AS(outOfMemory)                                                        \
    catch (...) {                                                                                            \
        return ::ResultFromCaughtException(static_cast<HRESULT>(outOfMemory));                               \
    }
