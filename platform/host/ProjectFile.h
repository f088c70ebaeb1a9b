#pragma once

#include <windows.h>

#include <string>

class HostProject;

// Opening and saving the stand-in host's project file (README.md). On failure, error holds one
// line that names the file, and the line in it where the file is at fault:
//   project.xml:12: property "ECAT.Slave.VendorID": value "abc" is not an unsigned 32-bit number

// Reads the file into a project that has no items yet: every item with its properties, under
// the top item, which takes the file's top-level properties. Items get their item objects as
// they are added, parents before children. On any failure nothing is loaded and the project is
// as it was. kHostInvalidProjectFile for a file that is not a project file, E_UNEXPECTED for a
// project that already has items or is closed, the system's code when the file cannot be read,
// E_OUTOFMEMORY.
HRESULT LoadProjectFile(HostProject& project, const std::wstring& path, std::wstring& error) noexcept;

// Writes the project's persisted properties and its items to the file, replacing it only once
// the whole file is written. kHostInvalidProjectFile for a text that a project file cannot
// hold, E_UNEXPECTED for a closed project, the system's code when the file cannot be written,
// E_OUTOFMEMORY.
HRESULT SaveProjectFile(const HostProject& project, const std::wstring& path, std::wstring& error) noexcept;
