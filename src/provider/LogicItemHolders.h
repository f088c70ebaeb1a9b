#pragma once

namespace qx::ecat::configurator::logic {
class CCommonLogicItem;
}

namespace qx::ecat::configurator::ov {

// Which item object holds which logic item. A logic item stands for one project item at a
// time: were two item objects linked to it, the unbind of each would delete it.
//
// Process-wide, under a lock of its own: items of several providers may hold logic items.
class LogicItemHolders {
public:
    LogicItemHolders() = delete;

    // Records holder as the logic item's holder. False, recording nothing, when another holder
    // has it; true when it was free or holder has it already. Throws std::bad_alloc.
    static bool Claim(const logic::CCommonLogicItem* item, const void* holder);
    // Forgets the record when holder is the one that has it.
    static void Release(const logic::CCommonLogicItem* item, const void* holder) noexcept;
};

} // namespace qx::ecat::configurator::ov
