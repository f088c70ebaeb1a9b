#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace qx::test {

// Deterministic byte mutator for robustness tests of parsers. The same seed text, count
// and rngSeed give the same copies on every machine and every run (its generator is its
// own, not the standard library's distributions, whose results are not portable), so a
// failing copy can be reproduced from its index alone.
//
// Each copy is the seed with one to four edits applied in turn: flip one bit, overwrite
// a byte, insert a byte, delete a run, duplicate a run in place, or truncate. Inserted and
// overwriting bytes are drawn half the time from bytes that matter to text formats
// (markup and section punctuation, line ends, NUL, UTF-8 lead and continuation bytes),
// so that the copies reach the parser's deeper states instead of failing at the first
// byte.
std::vector<std::string> MutatedCopies(const std::string& seed, unsigned count, uint32_t rngSeed);

} // namespace qx::test
