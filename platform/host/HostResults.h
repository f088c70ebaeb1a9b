#pragma once

#include <windows.h>

// Answers of the stand-in host beyond the standard codes.

// No item, property or image of that id, key or name.
inline constexpr HRESULT kHostNotFound = HRESULT_FROM_WIN32(ERROR_NOT_FOUND);
// A property read with a getter of another type.
inline constexpr HRESULT kHostTypeMismatch = DISP_E_TYPEMISMATCH;
// The item was removed from its project, or the project was closed.
inline constexpr HRESULT kHostItemDetached = E_UNEXPECTED;
// A project file that the host cannot read as a project.
inline constexpr HRESULT kHostInvalidProjectFile = HRESULT_FROM_WIN32(ERROR_INVALID_DATA);
// A page or program script whose call of a module's page function failed or answered other
// than the script expects, or whose init-command edit names no command.
inline constexpr HRESULT kHostPageCallFailed = HRESULT_FROM_WIN32(ERROR_FUNCTION_FAILED);
