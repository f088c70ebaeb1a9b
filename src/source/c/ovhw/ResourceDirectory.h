#pragma once

#include "source/c/ovhw/Text.h"

namespace ovhw {

// Where included and deferred descriptions lie, found once per process: the executable's folder
// when the executable is ovfpga_make_resource_cache, else the nearest of that folder and its
// ancestors that holds "Orvana.exe", "ovre.exe" or "ovde.exe", else the top of the drive. Ends
// with a separator where the executable's folder does. Throws qx::kfe::osdep::WinError when the
// executable's file name cannot be read.
const Text& GetResourceDirectory();

// The path taken in the directory; an absolute path is used as it is.
Text ResourcePath(const Text& directory, const Text& path);

} // namespace ovhw
