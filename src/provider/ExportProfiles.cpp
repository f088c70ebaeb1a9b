/*
 * Hands the profile names in a page's cluster array to the device-description manager and brings
 * its findings back into the same array. The names are first converted into a contiguous vector of
 * records, which the manager checks in a single call. Only when that call answers 0 does a second
 * pass write status, flag and out text into the clusters, so an earlier failure leaves the array
 * unchanged. Records and clusters are matched by index alone, so neither may be reordered in
 * between.
 */
#include "provider/ExportProfiles.h"

#include "provider/CProviderHelper.h"
#include "provider/ExportGuard.h"
#include "provider/ExportHostHandles.h"
#include "provider/ExportedFunctions.h"

#include <cstring>
#include <vector>

namespace qx::ecat::configurator::ov {
namespace {

constexpr std::int32_t kNotAvailable = static_cast<std::int32_t>(0x80054400);
constexpr std::int32_t kOutOfMemory = static_cast<std::int32_t>(0x80054401);
constexpr std::int32_t kBadArray = static_cast<std::int32_t>(0x80054406);

// The clusters are packed: each is copied out and back instead of being referenced in place.
ProfileValidationCluster ClusterAt(HostHandle clusters, std::int32_t index) noexcept {
    ProfileValidationCluster cluster;
    std::memcpy(&cluster, HostBlock(clusters) + sizeof(std::int32_t) + index * sizeof cluster, sizeof cluster);
    return cluster;
}

// A cluster takes 13 bytes, so index 2 is stored at 4 + 2 * 13 = 30. The address is worked out
// anew through the handle on each call, so no pointer into the block is kept while other handles
// are sized.
void StoreClusterAt(HostHandle clusters, std::int32_t index, const ProfileValidationCluster& cluster) noexcept {
    std::memcpy(HostBlock(clusters) + sizeof(std::int32_t) + index * sizeof cluster, &cluster, sizeof cluster);
}

} // namespace

std::int32_t ValidateProfilesWith(ConfDDManager* manager, HostHandle* clusters) noexcept try {
    if (clusters == nullptr || HostBlock(*clusters) == nullptr) {
        return E_POINTER;
    }
    const HostHandle array = *clusters;
    const std::int32_t count = HostCount(array);
    if (count < 0) {
        return kBadArray;
    }
    std::vector<ProfileValidationRecord> records(static_cast<std::size_t>(count));
    for (std::int32_t i = 0; i < count; ++i) {
        const ProfileValidationCluster cluster = ClusterAt(array, i);
        ProfileValidationRecord& record = records[i];
        // HostCount gives -1 for a null name handle; min keeps the -1, HostStringToWide then does
        // nothing, and the record keeps the empty name from the vector's value initialisation.
        const HRESULT named = HostStringToWide(cluster.profileName, record.profileName, std::size(record.profileName),
                                               std::min(HostCount(cluster.profileName), kProfileNameBytes));
        if (named != S_OK) {
            return named;
        }
    }
    // Tested only after the names are read, so a null array, a negative count or a failed
    // conversion is answered ahead of a missing manager.
    if (manager == nullptr) {
        return kNotAvailable;
    }
    const std::int32_t validated = manager->ValidateProfiles(records.data(), static_cast<std::uint32_t>(count));
    if (validated != 0) {
        return validated;
    }
    for (std::int32_t i = 0; i < count; ++i) {
        ProfileValidationCluster cluster = ClusterAt(array, i);
        const ProfileValidationRecord& record = records[i];
        cluster.status = record.status;
        cluster.flag = record.flag;
        // Stored before the text is attempted, so status and flag reach the page even if the out
        // text then fails and ends the loop.
        StoreClusterAt(array, i, cluster);
        if (record.status == 0) {
            // WideToHostString needs the address of a handle, and the packed member may be
            // unaligned, so a local copy is passed. It may come back as a new handle, hence the
            // second store.
            HostHandle outText = cluster.outText;
            const HRESULT written = WideToHostString(record.outText, &outText);
            if (written != S_OK) {
                return written;
            }
            cluster.outText = outText;
            StoreClusterAt(array, i, cluster);
        }
    }
    return 0;
} QX_EXPORT_CATCH_RETURN(kOutOfMemory)

} // namespace qx::ecat::configurator::ov

extern "C" std::int32_t QX_EXPORT_CALL ValidateDeviceProfiles(HostHandle* clusters) noexcept try {
    using qx::ecat::configurator::ov::CProviderHelper;
    // ValidateProfilesWith catches its own exceptions; the guard on this function covers fetching
    // the provider helper and its manager, which happens before that call.
    return qx::ecat::configurator::ov::ValidateProfilesWith(CProviderHelper::Instance().GetDDManager(), clusters);
} QX_EXPORT_CATCH_RETURN(0x80054401)
