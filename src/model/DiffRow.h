#pragma once

#include "qx/kfe/StringBase.h"

#include <vector>

namespace qx::ecat::configurator::logic {

// One difference between two device items, as deployment shows it to the user: what differs,
// the value in the item that was asked, the value in the item it was compared with, and the
// unit shown after both. The fifth text is part of the record but the model never fills it.
struct DiffRow {
    qx::kfe::StringBase<wchar_t> label;
    qx::kfe::StringBase<wchar_t> thisValue;
    qx::kfe::StringBase<wchar_t> otherValue;
    qx::kfe::StringBase<wchar_t> unit;
    qx::kfe::StringBase<wchar_t> extra;
};

using DiffRows = std::vector<DiffRow>;

// Appends one row with an empty fifth text. Throws std::bad_alloc with rows unchanged.
void AddDiffRow(const qx::kfe::StringBase<wchar_t>& label, const qx::kfe::StringBase<wchar_t>& thisValue,
                const qx::kfe::StringBase<wchar_t>& otherValue, const qx::kfe::StringBase<wchar_t>& unit,
                DiffRows& rows);

} // namespace qx::ecat::configurator::logic
