#pragma once

#include "support/MallocSpy.h"

#include <gtest/gtest.h>

namespace qx::test {

// A fixture whose tests run under a MallocSpy and must free every task-allocator block they
// allocated.
class TaskMemCheckedTest : public ::testing::Test {
protected:
    void TearDown() override {
        spy_->Refuse(0);
        EXPECT_EQ(0u, spy_->LiveBlocks()) << "task-allocator blocks left behind";
    }

    MallocSpyRegistration spy_;
};

} // namespace qx::test
