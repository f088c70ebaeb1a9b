// The answer of the property calls.
#pragma once

#include <rpc/EcatRpcClient.h>

#include <cstdint>
#include <optional>

namespace qxecatrpc {

// object: the master or slave of the id, null when there is none.
template <class Object>
int32_t ReplyProperty(PropertyValueRecord* record, const Object* object, uint32_t propertyId) {
    if (record == nullptr || record->tag != kQeValueTagU32) {
        return kQeRpcInvalidArgument;
    }
    if (object == nullptr) {
        return kQeRpcNotFound;
    }
    const std::optional<uint32_t> value = object->Property(propertyId);
    if (!value) {
        return kQeRpcUnknownProperty;
    }
    record->value = *value;
    return kQeRpcOk;
}

} // namespace qxecatrpc
