#pragma once

#include "HostPropertyBag.h"

#include <windows.h>

#include <string>
#include <vector>

// What a project file holds, read in full before any of it reaches a project.
struct ProjectFileItem {
    GUID type{};
    std::wstring name;
    GUID id{};
    HostPropertyBag::Map properties;
    std::vector<ProjectFileItem> children;
    // Where the item starts in the file, for messages about it.
    unsigned long line = 0;
};

struct ProjectFileTree {
    // The properties of the project's top item.
    HostPropertyBag::Map properties;
    // The items below the top item, in order.
    std::vector<ProjectFileItem> items;
};
