#pragma once

#include "hostbinding/HostRuntimeModule.h"

#include <ovrt/HostRuntime.h>

#include <gtest/gtest.h>

#include <windows.h>

#include <cstdint>

// Host run-time engines loaded into the test process. The engines beside the test executable:
// "ovrt.dll" and "ovffrt.dll" (image version 1.0), "ovrt_v2.dll" (2.1) and "ovrt_v3.dll" to
// "ovrt_v9.dll" (3.0 to 9.0), all built from the same engine sources.
namespace qx::test {

class HostEngineLibrary {
public:
    explicit HostEngineLibrary(const char* fileName) : module_(LoadLibraryA(fileName)) {}
    HostEngineLibrary(const HostEngineLibrary&) = delete;
    HostEngineLibrary& operator=(const HostEngineLibrary&) = delete;
    ~HostEngineLibrary() { Unload(); }

    HMODULE get() const { return module_; }

    void Unload() {
        if (module_ != nullptr) {
            FreeLibrary(module_);
            module_ = nullptr;
        }
    }

    // The engine's own export, bypassing the module's binding.
    template <typename Function>
    Function Export(const char* name) const {
        return reinterpret_cast<Function>(ExportAddress(name));
    }
    std::uintptr_t ExportAddress(const char* name) const {
        return reinterpret_cast<std::uintptr_t>(GetProcAddress(module_, name));
    }

private:
    HMODULE module_;
};

// Tests that change which engine serves the process start and end with none chosen.
class HostEngineSelectionTest : public testing::Test {
protected:
    void SetUp() override { ClearEngineChoice(); }
    void TearDown() override { ClearEngineChoice(); }

    static void ClearEngineChoice() {
        SetOVRTModule(nullptr);
        SetOVRTTLSIndex(TLS_OUT_OF_INDEXES);
    }
};

// Tests of the engine's own functions, called through the module's binding with ovrt.dll
// chosen as the engine.
class OvrtEngineTest : public HostEngineSelectionTest {
protected:
    void SetUp() override {
        HostEngineSelectionTest::SetUp();
        ASSERT_NE(nullptr, engine_.get());
        SetOVRTModule(engine_.get());
    }

    HostEngineLibrary engine_{"ovrt.dll"};
};

// The engine serving the calling thread must be the one that made the handle: an engine
// accepts only its own handles.
inline bool EngineOwnsHandle(const HostEngineLibrary& engine, HostHandle handle) {
    using Dispose = HostError(HOST_RUNTIME_CALL*)(HostHandle);
    return engine.Export<Dispose>("DSDisposeHandle")(handle) == kHostNoError;
}

} // namespace qx::test
