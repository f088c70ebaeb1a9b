#include "IniFixture.h"

#include "qx/kfe/IniFile.h"

#include "support/Mutation.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <io.h>
#include <string>
#include <vector>

using namespace qx::kfe;
using qx::test::IniDataPath;
using qx::test::IniFileTest;
using qx::test::TempFile;

namespace {

const char* const kCorpus[] = {
    "syntax.ini",       "continuations.ini", "duplicates.ini",      "numbers.ini",  "tovric.ini",
    "line-ends-cr.ini", "line-ends-nul.ini", "line-ends-mixed.ini", "bom-utf8.ini", "bom-utf16le.ini"};

// Names that the corpus uses, so that look-ups reach the sections and keys that survive a mutation.
const char* const kSections[] = {"Shared", "Joined", "Numbers", "Quorvex", "Other", "Third", "Next"};
const char* const kKeys[] = {
    "Plain", "Text", "Other",   "Five",    "Value", "LocalAdapterCacheTimeoutSeconds",
    "First", "Cut",  "Default", "Largest", "Run",   "Spaced"};

constexpr unsigned kCopiesPerFile = 500;
// Every seventh copy is loaded with the allocations refused from a request on.
constexpr unsigned kRefusalEvery = 7;

} // namespace

// Damaged files answer a result code, never crash, and leave nothing allocated once destroyed,
// also when memory runs out part way. The copies are the same on every run: a failure names the
// file and copy index that reproduce it.
TEST_F(IniFileTest, MutatedFilesAnswerResultCodesAndLeakNothing) {
    // One file rewritten for every copy: opening a file costs more under Wine than parsing it.
    const TempFile scratch;
    qx::test::UniqueFile stream(std::fopen(scratch.Path().c_str(), "w+b"));
    ASSERT_TRUE(stream);
    unsigned loaded = 0;
    unsigned refused = 0;
    for (std::uint32_t file = 0; file < std::size(kCorpus); ++file) {
        const std::string seed = qx::test::ReadBytes(IniDataPath(kCorpus[file]));
        ASSERT_FALSE(seed.empty()) << kCorpus[file];
        const std::vector<std::string> copies =
            qx::test::MutatedCopies(seed, kCopiesPerFile, 0x1D5EED00u + file);
        for (unsigned index = 0; index < copies.size(); ++index) {
            SCOPED_TRACE(testing::Message() << kCorpus[file] << " copy " << index);
            const std::string& copy = copies[index];
            std::rewind(stream.Get());
            ASSERT_EQ(copy.size(), std::fwrite(copy.data(), 1, copy.size(), stream.Get()));
            ASSERT_EQ(0, std::fflush(stream.Get()));
            ASSERT_EQ(0, _chsize(_fileno(stream.Get()), static_cast<long>(copy.size())));
            std::rewind(stream.Get());
            IniFile* ini = IniCreate(0);
            ASSERT_NE(nullptr, ini);
            const bool refusing = index % kRefusalEvery == 0;
            if (refusing) {
                spy_->Refuse(1 + index % 40, qx::test::MallocSpy::kEvery);
            }
            const int result = IniLoadStream(ini, stream.Get());
            spy_->Refuse(0);
            if (refusing && result == -12) {
                ++refused;
            } else {
                ASSERT_TRUE(result == 0 || result == -3) << "load answered " << result;
            }
            for (const char* section : kSections) {
                for (const char* key : kKeys) {
                    std::uint32_t value;
                    const int lookup = IniGetUInt(ini, section, key, &value);
                    ASSERT_TRUE(lookup == 1 || lookup == 0 || lookup == -5022)
                        << "look-up answered " << lookup;
                }
            }
            IniDestroy(ini);
            ASSERT_EQ(0u, spy_->LiveBlocks()) << "blocks left after destroying";
            ++loaded;
        }
    }
    EXPECT_EQ(std::size(kCorpus) * kCopiesPerFile, loaded);
    EXPECT_GT(refused, loaded / kRefusalEvery / 2)
        << "refusals must reach the parser, not only the first request";
}
