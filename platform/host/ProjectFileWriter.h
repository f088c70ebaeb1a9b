#pragma once

#include <stdexcept>
#include <string>

class HostProject;

// A text of the project that a project file cannot hold (a control character, a surrogate
// without its partner); the message names the item and the property.
class ProjectFileUnwritable : public std::runtime_error {
public:
    explicit ProjectFileUnwritable(const std::string& message) : std::runtime_error(message) {}
};

// The project file of the project (README.md): the top item's persisted properties, then every
// item below it, in tree order, with its persisted properties ordered by key. The same project
// gives the same bytes. Throws ProjectFileUnwritable and std::bad_alloc.
std::string WriteProjectFile(const HostProject& project);
