#pragma once

#include "framework/CzrProvider.h"

#include <gtest/gtest.h>

#include <windows.h>

namespace qx::test {

// Makes a loaded stand-in library the resource module for the object's lifetime.
class ScopedResourceModule {
public:
    explicit ScopedResourceModule(const wchar_t* name) : module_(::LoadLibraryW(name)) {
        EXPECT_NE(nullptr, module_) << "stand-in library missing beside the test";
        CzrProvider::SetResourceModule(module_);
    }
    ~ScopedResourceModule() {
        CzrProvider::SetResourceModule(nullptr);
        ::FreeLibrary(module_);
    }
    ScopedResourceModule(const ScopedResourceModule&) = delete;
    ScopedResourceModule& operator=(const ScopedResourceModule&) = delete;

    HMODULE Get() const noexcept { return module_; }

private:
    HMODULE module_;
};

} // namespace qx::test
