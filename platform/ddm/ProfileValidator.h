// Validation of one description file that the user wants to import.
#pragma once

#include <ddm/DeviceDescriptionManager.h>

namespace qxecatddm {

// Reads the file that the record names: a path, or (without a folder part) a file of the
// profile folders, the shared folder's first. A description with at least one device or module
// gives status 0, a summary in the out text and the flag (1 when one of its devices is in the
// catalog already); anything else a negative status, with the out text and flag untouched.
// Throws only std::bad_alloc.
void ValidateProfile(ProfileValidationRecord& record);

} // namespace qxecatddm
