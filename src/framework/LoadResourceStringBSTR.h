#pragma once

#include <windows.h>
#include <oleauto.h>

class CzrProvider;

// The text of a resource id as a new system string in *out, which the caller frees; answers true.
// A non-negative id is a string of the provider (GetStringById), or without one of the current
// provider (CzrProvider::LoadStringById); a negative id a string of the configuration tool's
// libraries. No text, or an empty one: *out null and false. Throws std::bad_alloc, *out null.
bool LoadResourceStringBSTR(LONG id, BSTR* out, CzrProvider* provider);
