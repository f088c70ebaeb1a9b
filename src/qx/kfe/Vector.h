#pragma once

#include "qx/kfe/SafeInteger.h"
#include "qx/kfe/TaskMem.h"

#include <cstdint>
#include <memory>
#include <new>

namespace qx::kfe {

// A growable array over the component task allocator. Without capacity it holds no block. A
// full vector moves its elements into a new block of 2 x capacity + 1 elements; a capacity
// whose top bit is set cannot double and throws exception::OutOfRange, as does a byte count
// beyond 32 bits. A failed allocation or element copy leaves the vector as it was.
template <typename T>
class Vector {
public:
    using size_type = std::uint32_t;

    Vector() noexcept = default;
    Vector(const Vector&) = delete;
    Vector& operator=(const Vector&) = delete;
    ~Vector() { Release(); }

    size_type Size() const noexcept { return static_cast<size_type>(end_ - begin_); }
    size_type Capacity() const noexcept { return static_cast<size_type>(capacityEnd_ - begin_); }
    bool IsEmpty() const noexcept { return end_ == begin_; }

    T& operator[](size_type index) noexcept { return begin_[index]; }
    const T& operator[](size_type index) const noexcept { return begin_[index]; }
    T* begin() noexcept { return begin_; }
    T* end() noexcept { return end_; }
    const T* begin() const noexcept { return begin_; }
    const T* end() const noexcept { return end_; }

    // The element may be one of this vector's own.
    void PushBack(const T& element) {
        if (end_ != capacityEnd_) {
            ::new (static_cast<void*>(end_)) T(element);
            ++end_;
            return;
        }
        MoveToNewBlock((SafeInteger(Capacity()).Double() + 1).Value(), &element);
    }

    // Moves the elements into a block of exactly `capacity` elements when the vector has less.
    void Reserve(size_type capacity) {
        if (Capacity() < capacity) {
            MoveToNewBlock(capacity, nullptr);
        }
    }

private:
    // Copies the elements, and then `appended` when given, into a new block before anything of
    // the old one is destroyed, so that `appended` may lie in the old block.
    void MoveToNewBlock(size_type capacity, const T* appended) {
        UniqueTaskMem block(TaskMemAlloc((SafeInteger(capacity) * SafeInteger(sizeof(T))).Value()));
        T* const first = static_cast<T*>(block.Get());
        T* last = std::uninitialized_copy(begin_, end_, first);
        if (appended != nullptr) {
            try {
                ::new (static_cast<void*>(last)) T(*appended);
            } catch (...) {
                std::destroy(first, last);
                throw;
            }
            ++last;
        }
        Release();
        begin_ = static_cast<T*>(block.Detach());
        end_ = last;
        capacityEnd_ = begin_ + capacity;
    }

    void Release() noexcept {
        std::destroy(begin_, end_);
        TaskMemFree(begin_);
    }

    T* begin_ = nullptr;
    T* end_ = nullptr;
    T* capacityEnd_ = nullptr;
};

} // namespace qx::kfe
