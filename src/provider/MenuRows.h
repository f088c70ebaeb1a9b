#pragma once

#include "framework/CzrMenuEntry.h"

#include <host/ProviderFramework.h>

#include <vector>

class CzrProvider;

namespace qx::ecat::configurator::ov {

// The rows of an item's context menu, added to the host's menu target one by one
// (AddMenuEntry) while the builder keeps the current submenu and the running position.
//
// Positions: a top-level row takes the build's running position (AddMenuEntry counts it on), a
// row in a submenu the next position of that submenu, from 0; closing a submenu goes back to
// the level it was opened in.
class MenuRows {
public:
    MenuRows(ULONG flags, IzrMenuTarget* target, ULONG* position, CzrProvider* provider) noexcept
        : flags_(flags), target_(target), position_(position), provider_(provider) {}

    // Throws std::bad_alloc.
    void AddCommand(const GUID& command, LONG textId, ULONG group, ULONG order);
    void AddSeparator(ULONG group, ULONG order);
    // Adds the submenu row under a GUID made for this build, and puts the rows that follow in
    // it until CloseSubmenu. Throws qx::kfe::exception::InitializationFailure when no GUID can
    // be made.
    void OpenSubmenu(LONG textId, ULONG group, ULONG order);
    void CloseSubmenu() noexcept;

private:
    struct Level {
        CzrCommandId parent;
        ULONG position;
    };

    void Add(const CzrCommandId& command, CzrMenuEntry::Kind kind, LONG textId, ULONG group, ULONG order);

    ULONG flags_;
    IzrMenuTarget* target_;
    ULONG* position_;
    CzrProvider* provider_;
    CzrCommandId parent_{};
    // The next position inside the open submenu.
    ULONG submenuPosition_ = 0;
    std::vector<Level> saved_;
};

} // namespace qx::ecat::configurator::ov
