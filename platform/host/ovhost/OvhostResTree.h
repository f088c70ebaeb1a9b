#pragma once

#include <string>

struct HostResourceNode;

// A resource tree one node a line, each level indented by two spaces more:
//
//   NAME [TYPE]
//     MEMBER = "VALUE"
//
// the root's empty name as "(root)", the string members (quoted as QuotedText) before the child
// nodes, and a node that a link leads back to above itself marked "(repeated)" without its
// members. Throws std::bad_alloc.
std::wstring FormatResourceTree(const HostResourceNode& tree);
