#include "ProfileValidator.h"

#include "EsiReader.h"
#include "FolderScan.h"
#include "ProfileCatalog.h"
#include "PropertyValue.h"

#include <windows.h>

#include <cstdio>
#include <string>

namespace qxecatddm {

namespace {

bool HasFolderPart(std::wstring_view name) {
    return name.find_first_of(L"\\/:") != std::wstring_view::npos;
}

bool IsFile(const std::wstring& path) {
    const DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

std::wstring ResolvedPath(std::wstring_view name) {
    std::wstring path(name);
    if (HasFolderPart(name)) {
        return path;
    }
    for (const std::wstring& folder : ProfileCatalog::Instance().Folders()) {
        if (folder.empty()) {
            continue;
        }
        std::wstring candidate = JoinPath(folder, path);
        if (IsFile(candidate)) {
            return candidate;
        }
    }
    return path;
}

std::wstring Summary(const EsiDescription& description) {
    wchar_t counts[96];
    const size_t devices = description.devices.size();
    const size_t modules = description.modules.size();
    swprintf(counts, 96, L" (vendor id 0x%08X): %u device%ls, %u module%ls", static_cast<unsigned>(description.vendorId),
             static_cast<unsigned>(devices), devices == 1 ? L"" : L"s", static_cast<unsigned>(modules),
             modules == 1 ? L"" : L"s");
    return (description.vendorName.empty() ? std::wstring(L"Unnamed vendor") : description.vendorName) + counts;
}

} // namespace

void ValidateProfile(ProfileValidationRecord& record) {
    std::wstring_view name;
    if (!ReadText(record.profileName, 512, name) || name.empty()) {
        record.status = kDDInvalidArgument;
        return;
    }
    const EsiReadResult read = ReadDescriptionFile(ResolvedPath(name));
    if (!read.description || (read.description->devices.empty() && read.description->modules.empty())) {
        record.status = kDDNotADescription;
        return;
    }
    const EsiDescription& description = *read.description;
    const std::shared_ptr<const CatalogSnapshot> catalog = ProfileCatalog::Instance().Current();
    bool known = false;
    for (const EsiDevice& device : description.devices) {
        known = known || catalog->FindDevice(description.vendorId, device.productCode, device.revisionNumber) != nullptr;
    }
    FillText(record.outText, Summary(description));
    record.flag = known ? 1 : 0;
    record.status = kDDOk;
}

} // namespace qxecatddm
