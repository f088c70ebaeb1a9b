/*
 * Generates files numbered from 0 until both minimums are met, so small texts can push the count
 * past minFiles, and gathers what they describe in content_.
 */
#include "DdmDescriptionSet.h"

namespace bench {

DdmDescriptionSet::DdmDescriptionSet(std::size_t minFiles, std::size_t minBytes) : folder_(L"ddm_bench_") {
    for (unsigned number = 0; number < minFiles || totalBytes_ < minBytes; ++number) {
        const std::string text = DescriptionText(number, content_);
        wchar_t name[32];
        swprintf(name, sizeof name / sizeof name[0], L"Generated%04u.xml", number);
        folder_.write(name, text);
        totalBytes_ += text.size();
    }
}

} // namespace bench
