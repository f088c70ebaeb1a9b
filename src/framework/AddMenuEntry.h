#pragma once

#include "framework/CzrMenuEntry.h"
#include "host/ProviderFramework.h"

class CzrProvider;

// Menu rows of the item classes as the host's menu items.
//
// Texts and icons come from the row or, by their ids, from the provider (null: the current
// provider). position is the running position of the build: a top-level row is placed at its
// own position plus the running position, which then advances; a row inside a submenu keeps
// its own position.

// Fills *descriptor from **row. False, with the descriptor untouched, for a null row, and for
// a row that is not shown in routed builds when flags carry 0x2 (the build was passed on by a
// router). The descriptor's texts go to the caller. Throws std::bad_alloc; the descriptor then
// holds no text.
bool BuildMenuItemDescriptor(CzrMenuItemDescriptor* descriptor, ULONG flags, CzrMenuEntry* const* row,
                             ULONG* position, CzrProvider* provider);

// Adds **row to target (whose answer does not matter) and frees the descriptor's texts. *row is
// null afterwards in every case; a null row adds nothing. Throws std::bad_alloc.
void AddMenuEntry(ULONG flags, CzrMenuEntry** row, IzrMenuTarget* target, ULONG* position,
                  CzrProvider* provider);
