#include "qx/kfe/ConfigFile.h"

namespace qx::kfe {

ConfigFile::ConfigFile(const StringBase<char>& fileName, const StringBase<char>& sectionName)
    : defaultSection_("Quorvex"), defaultKey_("Default"), section_(sectionName), fileName_(fileName),
      ini_(IniCreate(0)) {
    // A file read only in part answers nothing rather than some of its keys, unjoined.
    if (IniLoadFile(ini_.Get(), fileName_.c_str()) != 0) {
        ini_.Reset();
    }
}

bool ConfigFile::GetUInt(const StringBase<char>& section, const StringBase<char>& key,
                         std::uint32_t& out) const {
    const StringBase<char>& sectionName = section.IsEmpty() ? defaultSection_ : section;
    const StringBase<char>& keyName = key.IsEmpty() ? defaultKey_ : key;
    return IniGetUInt(ini_.Get(), sectionName.c_str(), keyName.c_str(), &out) == 1;
}

} // namespace qx::kfe
