#pragma once

#include <utility>

// Keeps a smart pointer (CqxAdapt<CqxComPtr<I>>) in a standard container: the container copies,
// moves and compares the wrapper, and the element behaves as the wrapped holder.
template <class T>
class CqxAdapt {
public:
    CqxAdapt() = default;
    CqxAdapt(const T& value) : value_(value) {}
    CqxAdapt(T&& value) noexcept : value_(std::move(value)) {}

    operator T&() noexcept { return value_; }
    operator const T&() const noexcept { return value_; }
    T& Get() noexcept { return value_; }
    const T& Get() const noexcept { return value_; }

    friend bool operator==(const CqxAdapt& a, const CqxAdapt& b) { return a.value_ == b.value_; }
    friend bool operator<(const CqxAdapt& a, const CqxAdapt& b) { return a.value_ < b.value_; }

private:
    T value_;
};
