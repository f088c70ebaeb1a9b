#pragma once

// Replaces the test executable's import of MessageBoxA with a function that writes the
// box's title, style, owner and text to stderr, one line, and returns IDOK at once. A death
// test then matches what the user would have been shown:
//   MessageBoxA title="..." style=0x2010 owner=0 text="..."
// Only for the child of a death test: the import stays replaced until the process ends.
namespace qx::test {

void RedirectMessageBoxToStderr();

} // namespace qx::test
