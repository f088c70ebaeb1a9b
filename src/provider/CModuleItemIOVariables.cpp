// The module's identity for the host's I/O-variable tools.

#include "provider/CModuleItem.h"

#include "framework/BoundaryGuard.h"
#include "model/CModuleLogicItem.h"
#include "provider/ItemAnswers.h"

namespace qx::ecat::configurator::ov {

HRESULT STDMETHODCALLTYPE CModuleItem::GetIOVariableCollection(BSTR* providerName, ULONG* byteCount,
                                                               BYTE** bytes) noexcept try {
    // GetLogicItemAs gives null when no module is linked. That null is passed on unchecked, since
    // the shared helper answers for it as well as for null out pointers.
    return AnswerIOVariableCollection(GetLogicItemAs<logic::CModuleLogicItem>(), providerName, byteCount, bytes);
}
QX_CATCH_RETURN()

} // namespace qx::ecat::configurator::ov
