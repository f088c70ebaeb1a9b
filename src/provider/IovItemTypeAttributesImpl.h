/*
 * Passes the host's query for an item type's attributes unchanged to AnswerItemTypeAttributes of
 * the derived class T and returns its answer.
 */
#pragma once

#include <host/ProjectProvider.h>

// IovItemTypeAttributes answered by T::GetItemTypeAttributes(GUID, ULONG*, GUID**).
template <class T>
class IovItemTypeAttributesImpl : public IovItemTypeAttributes {
public:
    HRESULT STDMETHODCALLTYPE GetItemTypeAttributes(GUID type, ULONG* count, GUID** attributes) noexcept override {
        return static_cast<T*>(this)->AnswerItemTypeAttributes(type, count, attributes);
    }
};
