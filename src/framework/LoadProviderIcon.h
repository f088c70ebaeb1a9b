#pragma once

#include <windows.h>

class CzrProvider;

// The small icon of a resource id in *icon. A non-negative id is an icon of the provider
// (GetIconById), or without one of the current provider (CzrProvider::LoadIconById); a
// negative id an icon of the configuration tool's libraries. E_POINTER for a null icon;
// E_NOTIMPL, with *icon null, when there is no such icon; E_OUTOFMEMORY when the library names
// cannot be built.
HRESULT LoadProviderIcon(CzrProvider* provider, LONG id, HICON* icon) noexcept;
