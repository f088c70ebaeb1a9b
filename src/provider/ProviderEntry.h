#pragma once

#include <unknwn.h>

// The host's entry, exported as "_zrGetProvider@8": a provider's IzrProvider into *out. With
// createNew 0 the current provider (S_OK whenever one exists), made first when there is none;
// otherwise always a further provider, which joins the provider list and leaves the module
// without a current provider. E_POINTER for a null out; E_OUTOFMEMORY when the provider cannot
// be made, leaving nothing behind.
extern "C" HRESULT __stdcall zrGetProvider(BOOL createNew, IUnknown** out);
