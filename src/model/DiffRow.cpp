/*
 * Appends one difference row made from copies of the given texts.
 */
#include "model/DiffRow.h"

namespace qx::ecat::configurator::logic {

void AddDiffRow(const qx::kfe::StringBase<wchar_t>& label, const qx::kfe::StringBase<wchar_t>& thisValue,
                const qx::kfe::StringBase<wchar_t>& otherValue, const qx::kfe::StringBase<wchar_t>& unit,
                DiffRows& rows) {
    // The row is complete before the list grows, so a failed copy adds nothing.
    rows.push_back(DiffRow{label, thisValue, otherValue, unit, qx::kfe::StringBase<wchar_t>()});
}

} // namespace qx::ecat::configurator::logic
