#pragma once

#include <windows.h>

// One category in which the host offers new items. The host names a category by any of its
// three GUIDs; the create-new wizards are asked by the category GUID.
struct CzrItemCategory {
    GUID first;
    GUID category;
    const char* name;
    GUID last;
};

constexpr int kItemCategoryCount = 15;

// The 15 categories, local ones before their remote counterparts, so that a last GUID shared
// by a local and a remote row finds the local one. Built on the first call.
const CzrItemCategory* BuildItemCategoryTable() noexcept;

// The first row in table order whose first, category or last GUID (tested in this order) is
// *key, written to the outs that are given. False, writing nothing, when no row matches or key
// is null.
bool LookupItemCategory(const GUID* key, GUID* first, GUID* category, const char** name, GUID* last) noexcept;
