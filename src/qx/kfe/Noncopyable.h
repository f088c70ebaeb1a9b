#pragma once

namespace qx::kfe {

// A base for classes whose objects own something that a copy would share or free twice.
class Noncopyable {
protected:
    Noncopyable() noexcept = default;
    ~Noncopyable() = default;

public:
    Noncopyable(const Noncopyable&) = delete;
    Noncopyable& operator=(const Noncopyable&) = delete;
};

} // namespace qx::kfe
