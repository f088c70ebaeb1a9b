// A controller description that cannot be taken as it stands: thrown by the reader's helpers,
// caught in the parser callback that called them and turned into the reader's result.
#pragma once

#include <stdexcept>
#include <string>

namespace qxecatrpc {

class DescriptionError : public std::runtime_error {
public:
    explicit DescriptionError(const std::string& message) : std::runtime_error(message) {}
};

} // namespace qxecatrpc
