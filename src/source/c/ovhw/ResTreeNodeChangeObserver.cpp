/*
 * Defines the observers' destructor and a default nodeDestroyed that declines deletion.
 */
#include "source/c/ovhw/ResTreeNodeChangeObserver.h"

namespace ovhw {

ResTreeNodeChangeObserver::~ResTreeNodeChangeObserver() = default;

bool ResTreeNodeChangeObserver::nodeDestroyed() {
    return false;
}

} // namespace ovhw
