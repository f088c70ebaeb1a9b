#pragma once

#include "qx/kfe/IniFile.h"
#include "qx/kfe/StringBase.h"
#include "qx/kfe/UniqueResource.h"

#include <cstdint>

namespace qx::kfe {

// Typed, read-only look-ups in one INI file, loaded once on construction. A file that does not
// exist or cannot be read in full (or memory that runs out while it is read) is no error: the
// object then answers every look-up with false.
class ConfigFile {
public:
    // Throws std::bad_alloc when the names cannot be stored.
    ConfigFile(const StringBase<char>& fileName, const StringBase<char>& sectionName);
    ConfigFile(const ConfigFile&) = delete;
    ConfigFile& operator=(const ConfigFile&) = delete;
    ~ConfigFile() = default;

    // True with out set exactly when the key holds an unsigned decimal number; out is untouched
    // otherwise. An empty section means "Quorvex", an empty key "Default" (not the section given
    // on construction).
    bool GetUInt(const StringBase<char>& section, const StringBase<char>& key, std::uint32_t& out) const;

private:
    StringBase<char> defaultSection_;
    StringBase<char> defaultKey_;
    StringBase<char> section_;
    StringBase<char> fileName_;
    // Null when it could not be created or loaded; look-ups then answer false.
    UniqueResource<IniFile*, &IniDestroy> ini_;
};

} // namespace qx::kfe
