#include "support/Mutation.h"

#include <iterator>

namespace qx::test {
namespace {

// xorshift32: tiny, fast and fully specified, so the copies never change with the
// toolchain. A zero state would stay zero, hence the substitute.
class Rng {
public:
    explicit Rng(uint32_t seed) : state_(seed != 0 ? seed : 0x9E3779B9u) {}

    uint32_t Next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return state_;
    }

    // A value in [0, bound); bound must not be 0. The slight bias of the modulo does not
    // matter for mutation.
    uint32_t Below(uint32_t bound) { return Next() % bound; }

private:
    uint32_t state_;
};

constexpr char kInterestingBytes[] = {'<',  '>',    '/',    '!',    '?',    '&',    ';',    '#',    '"',
                                      '\'', '=',    '[',    ']',    '-',    ' ',    '\t',   '\r',   '\n',
                                      '\0', '\x80', '\xBF', '\xC3', '\xE2', '\xED', '\xF0', '\xFE', '\xFF'};

char RandomByte(Rng& rng) {
    if (rng.Below(2) == 0) {
        return kInterestingBytes[rng.Below(static_cast<uint32_t>(std::size(kInterestingBytes)))];
    }
    return static_cast<char>(rng.Below(256));
}

// Runs are short, as real edits and corruptions mostly are.
size_t RunLength(Rng& rng, size_t available) {
    const size_t longest = available < 16 ? available : 16;
    return 1 + rng.Below(static_cast<uint32_t>(longest));
}

void MutateOnce(std::string& text, Rng& rng) {
    // Truncation is drawn less often than the others: it mostly ends the parse at once.
    const uint32_t kind = rng.Below(11) / 2;
    if (text.empty()) {
        text.push_back(RandomByte(rng));
        return;
    }
    const size_t pos = rng.Below(static_cast<uint32_t>(text.size()));
    switch (kind) {
    case 0:
        text[pos] = static_cast<char>(text[pos] ^ (1u << rng.Below(8)));
        break;
    case 1:
        text[pos] = RandomByte(rng);
        break;
    case 2:
        text.insert(text.begin() +
                        static_cast<std::ptrdiff_t>(rng.Below(static_cast<uint32_t>(text.size() + 1))),
                    RandomByte(rng));
        break;
    case 3:
        text.erase(pos, RunLength(rng, text.size() - pos));
        break;
    case 4: {
        const std::string run = text.substr(pos, RunLength(rng, text.size() - pos));
        text.insert(pos, run);
        break;
    }
    default:
        text.resize(pos);
        break;
    }
}

} // namespace

std::vector<std::string> MutatedCopies(const std::string& seed, unsigned count, uint32_t rngSeed) {
    Rng rng(rngSeed);
    std::vector<std::string> copies;
    copies.reserve(count);
    for (unsigned i = 0; i < count; ++i) {
        std::string copy = seed;
        const uint32_t edits = 1 + rng.Below(4);
        for (uint32_t e = 0; e < edits; ++e) {
            MutateOnce(copy, rng);
        }
        copies.push_back(std::move(copy));
    }
    return copies;
}

} // namespace qx::test
