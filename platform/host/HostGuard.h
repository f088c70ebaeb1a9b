#pragma once

#include <string>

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

// The same, for a step that reports its failures as a line: error becomes "subject: <code text>"
// (or stays empty when even that line cannot be made).
HRESULT HostResultFromCaughtException(const std::wstring& subject, std::wstring& error) noexcept;

// For the steps that report a line: the line names the subject and the code.
#define HOST_CATCH_REPORT(subject, error)                                                                    \
    catch (...) {                                                                                            \
        return ::HostResultFromCaughtException(subject, error);                                              \
    }

#define HOST_CATCH_RETURN()                                                                                  \
    catch (...) {                                                                                            \
        return ::HostResultFromCaughtException();                                                            \
    }
