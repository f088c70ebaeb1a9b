// Validation of one description file that the user wants to import.
#pragma once

#include <ddm/DeviceDescriptionManager.h>

namespace qxecatddm {

// Reads the file that the record names: a path, or (without a folder part) a file of the
// profile folders, the shared folder's first. A description with at least one device or module
// gives status 0, a summary in the out text followed by what was passed over ("; line n:
// reason" each), and the flag (1 when one of its devices is in the catalog already); anything
// else kDDNotADescription with why in the out text ("line n: reason"), the flag untouched.
// A folder gives status 0 and "n files read, m refused", then "; <file> line n: reason" for
// every refused file and every element passed over, as far as the field holds them.
// Throws only std::bad_alloc.
void ValidateProfile(ProfileValidationRecord& record);

} // namespace qxecatddm
