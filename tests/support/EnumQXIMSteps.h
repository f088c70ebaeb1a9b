#pragma once

#include "framework/QXIM.h"

#include <gtest/gtest.h>

#include <objidl.h>

#include <string>
#include <vector>

// A walk over a record enumerator as a table of steps, each with the answer and, for Next, the
// records it hands out by name.
namespace qx::test {

enum class EnumOperation { Next, Skip, Reset };

struct EnumStep {
    EnumOperation operation;
    ULONG count;
    HRESULT result;
    ULONG fetched;
    std::wstring names;
};

// The names of the first count records, each followed by a blank ("-" for a record without one).
inline std::wstring RecordNames(const std::vector<QXIM>& records, ULONG count) {
    std::wstring names;
    for (ULONG i = 0; i < count; ++i) {
        names += records[i].name != nullptr ? records[i].name : L"-";
        names += L' ';
    }
    return names;
}

// Runs the steps in order, Next into out (which holds at least the largest count asked for).
template <size_t StepCount>
void ExpectEnumSteps(IEnumQXIM& enumerator, const EnumStep (&steps)[StepCount], std::vector<QXIM>& out) {
    for (size_t index = 0; index < StepCount; ++index) {
        const EnumStep& step = steps[index];
        ULONG fetched = 99;
        switch (step.operation) {
        case EnumOperation::Next:
            EXPECT_EQ(step.result, enumerator.Next(step.count, out.data(), &fetched)) << "step " << index;
            EXPECT_EQ(step.fetched, fetched) << "step " << index;
            EXPECT_EQ(step.names, RecordNames(out, fetched)) << "step " << index;
            break;
        case EnumOperation::Skip:
            EXPECT_EQ(step.result, enumerator.Skip(step.count)) << "step " << index;
            break;
        case EnumOperation::Reset:
            EXPECT_EQ(step.result, enumerator.Reset()) << "step " << index;
            break;
        }
    }
}

} // namespace qx::test
