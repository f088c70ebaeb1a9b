#include "ConfDDManagerObject.h"

#include <new>

extern "C" ConfDDManager* __cdecl qxECATCreateConfDDManager() try {
    return new qxecatddm::ConfDDManagerObject();
} catch (...) {
    return nullptr;
}
