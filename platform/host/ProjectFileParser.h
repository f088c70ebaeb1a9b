#pragma once

#include "ProjectFileTree.h"

#include <string>
#include <string_view>

// The outcome of reading a project file's bytes: the tree, or what is wrong and on which line.
struct ProjectFileParse {
    ProjectFileTree tree;
    // Empty when the file was read; otherwise the fault, without file name or line.
    std::string error;
    unsigned long line = 0;
};

// Reads the stand-in host's project file format (README.md). Refuses document type
// declarations, unknown elements and attributes, missing attributes, unknown property types,
// values that do not fit their type, GUIDs that are not in their 38-character form, a key given
// twice in one item and an item id given twice in the file. Throws std::bad_alloc.
ProjectFileParse ParseProjectFile(std::string_view bytes);
