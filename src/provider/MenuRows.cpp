/*
 * Builds menu rows through one path: the public methods choose what their row holds, and Add
 * passes it to AddMenuEntry under the current parent, where a null parent means the top level.
 * Each OpenSubmenu needs its CloseSubmenu before rows can go to the outer level again.
 */
#include "provider/MenuRows.h"

#include "framework/AddMenuEntry.h"
#include "framework/CzrCommandId.h"

namespace qx::ecat::configurator::ov {

void MenuRows::Add(const CzrCommandId& command, CzrMenuEntry::Kind kind, LONG textId, ULONG group, ULONG order) {
    CzrMenuEntry entry;
    entry.command = command;
    entry.parent = parent_;
    entry.textId = textId;
    entry.secondTextId = 0;
    entry.iconId = 0;
    entry.kind = kind;
    // AddMenuEntry places a top-level row at the build's running position and counts it on;
    // inside a submenu the row's own position counts.
    entry.position = IsNullCommandId(parent_) ? 0 : submenuPosition_++;
    entry.group = group;
    entry.order = order;
    CzrMenuEntry* row = &entry;
    AddMenuEntry(flags_, &row, target_, position_, provider_);
}

void MenuRows::AddCommand(const GUID& command, LONG textId, ULONG group, ULONG order) {
    Add(CzrCommandId{command, 0}, CzrMenuEntry::kCommand, textId, group, order);
}

void MenuRows::AddSeparator(ULONG group, ULONG order) {
    Add(CzrCommandId{}, CzrMenuEntry::kSeparator, -1, group, order);
}

void MenuRows::OpenSubmenu(LONG textId, ULONG group, ULONG order) {
    CzrCommandId submenu{};
    NewGuid(&submenu);
    Add(submenu, CzrMenuEntry::kSubmenu, textId, group, order);
    // Saved after the submenu's own row is added, so that row sits in the outer level and is
    // already counted: a submenu opened at position 2 of another saves 3, and the rows after its
    // close go on from 3.
    saved_.push_back(Level{parent_, submenuPosition_});
    parent_ = submenu;
    submenuPosition_ = 0;
}

void MenuRows::CloseSubmenu() noexcept {
    if (saved_.empty()) {
        return;
    }
    parent_ = saved_.back().parent;
    submenuPosition_ = saved_.back().position;
    saved_.pop_back();
}

} // namespace qx::ecat::configurator::ov
