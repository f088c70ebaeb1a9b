/*
 * Keeps a fixed table of module product codes and hands callers their own vector copy of it.
 */
#include "provider/ModuleProductCodes.h"

#include <iterator>

namespace qx::ecat::configurator::ov {
namespace {

// A module's product code is its catalogue number.
constexpr std::uint32_t kProductCodes[] = {
    9201, 9203, 9205, 9206, 9207, 9208, 9209, 9210, 9211, 9212, 9213, 9214, 9215, 9217,
    9219, 9220, 9221, 9222, 9223, 9225, 9227, 9229, 9233, 9234, 9237, 9239, 9242, 9244,
    9263, 9264, 9265, 9266, 9269, 9401, 9402, 9403, 9411, 9421, 9422, 9423, 9425, 9426,
    9435, 9436, 9437, 9472, 9474, 9475, 9476, 9477, 9478, 9481, 9482, 9485, 9505, 9512,
    9514, 9516, 9853, 9862, 9870, 9871, 9881, 9901, 9902, 9903, 9910,
};
// Guards the table against an accidental edit: adding or dropping a code stops the build until
// this count is changed with it.
static_assert(std::size(kProductCodes) == 67);

} // namespace

std::vector<std::uint32_t> MakeModuleProductCodes() {
    return {std::begin(kProductCodes), std::end(kProductCodes)};
}

} // namespace qx::ecat::configurator::ov
