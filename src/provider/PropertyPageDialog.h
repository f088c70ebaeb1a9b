#pragma once

#include "qx/kfe/StringBase.h"

#include <host/HostServices.h>
#include <host/Project.h>

#include <cstddef>

namespace qx::ecat::configurator::ov {

// One host dialog of the program files named by pages (each joined to componentDir), every page
// bound to bag: the host's answer (S_OK when the user confirmed). Throws std::bad_alloc.
HRESULT ShowPropertyPageDialog(IovHostServices& services, const qx::kfe::StringBase<wchar_t>& componentDir,
                               const qx::kfe::StringBase<wchar_t>& title, const wchar_t* const* pages,
                               std::size_t count, IovProjectPropertyBag* bag);

template <std::size_t N>
HRESULT ShowPropertyPageDialog(IovHostServices& services, const qx::kfe::StringBase<wchar_t>& componentDir,
                               const qx::kfe::StringBase<wchar_t>& title, const wchar_t* const (&pages)[N],
                               IovProjectPropertyBag* bag) {
    return ShowPropertyPageDialog(services, componentDir, title, pages, N, bag);
}

} // namespace qx::ecat::configurator::ov
