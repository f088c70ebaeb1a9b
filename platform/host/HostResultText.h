#pragma once

#include <windows.h>

#include <string>

// "0x80004005 (Unspecified error)": a result code with the system's text for it, as the host
// reports failures; the bare code when the system has no text.
std::wstring HostResultText(HRESULT result);
