#pragma once

// Host string and array handles as a property page builds and reads them, made by the host
// run-time engine (ovrt.dll) through the module's own binding, and disposed of at the end.

#include "support/HostEngineLibrary.h"

#include <ovrt/HostRuntime.h>

#include <gtest/gtest.h>

#include <windows.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace provider_test {

// The text in the ANSI code page, as the system converts it.
inline std::string Ansi(const std::wstring& text) {
    const int size = ::WideCharToMultiByte(CP_ACP, 0, text.data(), static_cast<int>(text.size()), nullptr, 0,
                                           nullptr, nullptr);
    std::string bytes(static_cast<std::size_t>(size), '\0');
    ::WideCharToMultiByte(CP_ACP, 0, text.data(), static_cast<int>(text.size()), bytes.data(), size, nullptr,
                          nullptr);
    return bytes;
}

// Owns every handle it makes or is handed, and disposes of each once at its end.
class HostHandles {
public:
    HostHandles() = default;
    HostHandles(const HostHandles&) = delete;
    HostHandles& operator=(const HostHandles&) = delete;
    ~HostHandles() {
        for (HostHandle handle : owned_) {
            DSDisposeHandle(handle);
        }
    }

    // A string handle {count; bytes}.
    HostHandle String(const std::string& bytes) {
        HostHandle handle = Block(sizeof(std::int32_t) + bytes.size());
        Count(handle, static_cast<std::int32_t>(bytes.size()));
        std::memcpy(*handle + sizeof(std::int32_t), bytes.data(), bytes.size());
        return handle;
    }

    // An array handle {count; elements}, the elements packed as given.
    template <typename Element>
    HostHandle Array(const std::vector<Element>& elements) {
        HostHandle handle = Block(sizeof(std::int32_t) + elements.size() * sizeof(Element));
        Count(handle, static_cast<std::int32_t>(elements.size()));
        if (!elements.empty()) {
            std::memcpy(*handle + sizeof(std::int32_t), elements.data(), elements.size() * sizeof(Element));
        }
        return handle;
    }

    // A handle of size bytes, all cleared.
    HostHandle Block(std::size_t size) {
        HostHandle handle = DSNewHClr(size);
        EXPECT_NE(nullptr, handle);
        owned_.push_back(handle);
        return handle;
    }

    // Takes a handle that an export made; null is passed over.
    HostHandle Adopt(HostHandle handle) {
        if (handle != nullptr) {
            owned_.push_back(handle);
        }
        return handle;
    }

    static std::int32_t Count(HostHandle handle) {
        std::int32_t count = 0;
        std::memcpy(&count, *handle, sizeof count);
        return count;
    }
    static void Count(HostHandle handle, std::int32_t count) { std::memcpy(*handle, &count, sizeof count); }

    // The counted bytes of a string handle.
    static std::string Text(HostHandle handle) {
        return std::string(reinterpret_cast<const char*>(*handle + sizeof(std::int32_t)),
                           static_cast<std::size_t>(Count(handle)));
    }

    // The count elements of an array handle.
    template <typename Element>
    static std::vector<Element> Elements(HostHandle handle) {
        std::vector<Element> elements(static_cast<std::size_t>(Count(handle)));
        if (!elements.empty()) {
            std::memcpy(elements.data(), *handle + sizeof(std::int32_t), elements.size() * sizeof(Element));
        }
        return elements;
    }

private:
    std::vector<HostHandle> owned_;
};

// Tests whose handles come from ovrt.dll, chosen as the engine of the process.
using ExportTest = qx::test::OvrtEngineTest;

} // namespace provider_test
