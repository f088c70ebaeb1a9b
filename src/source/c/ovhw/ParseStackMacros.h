#pragma once

#include "source/c/ovhw/MacroTable.h"
#include "source/c/ovhw/ParseStack.h"

#include <optional>

namespace ovhw {

// The macros of a frame, looked up where the reader holds them instead of being copied into a
// table for every element: the attributes of the open elements from the bottom frame up to the
// frame (an outer attribute hides an inner one of the same name), "document-root" (the path of
// the bottom frame's first node, when there is one, in place of any attribute of that name),
// and neither "name" nor the variable of an alias list of these frames. Valid while the frames
// stay as they are.
class ParseStack::FrameMacros final : public MacroSource {
public:
    FrameMacros(ParseStack& stack, const Frame& frame) noexcept : stack_(stack), frame_(frame) {}

    bool empty() const override;
    const Text* find(const wchar_t* name, std::size_t length) const override;

private:
    bool hidden(const wchar_t* name, std::size_t length) const noexcept;

    ParseStack& stack_;
    const Frame& frame_;
    // Made on the first reference to it.
    mutable std::optional<Text> documentRoot_;
};

} // namespace ovhw
