#pragma once

#include "framework/CQXComObjectRootBase.h"
#include "framework/CQXComThreadModel.h"

// The reference count of a component object, counted by ThreadModel.
//
// Every framework class derives from it as a virtual base, so an object assembled from many
// framework classes and interfaces has exactly one count. The wrappers (CQXComObject,
// CQXComContainedObject) supply QueryInterface, AddRef and Release and call these operations;
// a class that needs more on its final release declares its own InternalRelease, which hides
// this one for the wrapper.
template <class ThreadModel>
class CQXComObjectRootEx : public CQXComObjectRootBase {
public:
    using ThreadModelType = ThreadModel;

protected:
    CQXComObjectRootEx() noexcept = default;
    // For an aggregated object: the field holds the outer unknown instead of a count.
    explicit CQXComObjectRootEx(IUnknown* outer) noexcept : CQXComObjectRootBase(outer) {}
    ~CQXComObjectRootEx() = default;

    // Both answer the new count.
    LONG InternalAddRef() noexcept { return ThreadModel::Increment(&refCount_); }
    LONG InternalRelease() noexcept { return ThreadModel::Decrement(&refCount_); }
};
