/*
 * Builds the parallel arrays for the host's property-page call, one full path and one bag per
 * page, and returns the host's answer.
 */
#include "provider/PropertyPageDialog.h"

#include "framework/CqxBSTR.h"
#include "qx/kfe/osdep/Path.h"

#include <vector>

namespace qx::ecat::configurator::ov {

HRESULT ShowPropertyPageDialog(IovHostServices& services, const qx::kfe::StringBase<wchar_t>& componentDir,
                               const qx::kfe::StringBase<wchar_t>& title, const wchar_t* const* pages,
                               std::size_t count, IovProjectPropertyBag* bag) {
    std::vector<CqxBSTR> paths;
    // These BSTRs are borrowed from paths, which must therefore live until the host call returns.
    std::vector<BSTR> pathArray;
    // Reserving first keeps growth from relocating the owners once their raw strings have been
    // taken.
    paths.reserve(count);
    for (std::size_t page = 0; page < count; ++page) {
        paths.emplace_back(qx::kfe::osdep::CombinePath(componentDir, pages[page]));
        pathArray.push_back(paths.back().Get());
    }
    std::vector<IovProjectPropertyBag*> bags(count, bag);
    const CqxBSTR titleText(title);
    return services.ShowPropertyPages(titleText.Get(), static_cast<ULONG>(count), pathArray.data(),
                                      bags.data());
}

} // namespace qx::ecat::configurator::ov
