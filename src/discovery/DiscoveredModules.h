#pragma once

#include "framework/QXIM.h"

#include <rpc/EcatRpcClient.h>

#include <cstdint>
#include <vector>

namespace qx::ecat::configurator::logic {
class CModuleLogicItem;
class CSlaveLogicItem;
} // namespace qx::ecat::configurator::logic

namespace qx::ecat::configurator::ov {

class COVProvider;

// Detected modules travel as two parallel lists: the n-th slot belongs to the n-th record.
using DetectedModules = std::vector<DetectedModuleRecord>;
using DetectedSlots = std::vector<std::uint16_t>;

// Every function answers E_POINTER for a null provider or logic item.

// Gives a new modular slave its modules: the chassis path for the maker's chassis, plain
// detection for any other; S_OK for a slave that is not modular. The two answers of the
// custom-FPGA warning live in the caller for one whole copy.
HRESULT DiscoverModulesOfNewSlave(COVProvider* provider, logic::CSlaveLogicItem* slave, bool several,
                                  bool* answerForAll, bool* goOn) noexcept;
// A chassis: plain detection when factory-fresh; with a custom FPGA image and no FPGA support in
// the host, the partial-discovery warning, the process data upload, plain detection and the
// process data items; with FPGA support, the halt warning (unless answered for all), then, on
// going on, the upload, plain detection, the FPGA-only modules under a new FPGA target and the
// process data items. The first failure is answered.
HRESULT DiscoverChassisModules(COVProvider* provider, logic::CSlaveLogicItem* slave, bool several,
                               bool* answerForAll, bool* goOn) noexcept;
// Plain detection: the slave's modules are replaced by those detected that have a profile, each
// with its project item (a module without either leaves the model again). The detection's
// failure is answered; else the first failure of making a module or its item (the modules
// after it still come in), or S_OK.
HRESULT DiscoverGenericModules(COVProvider* provider, logic::CSlaveLogicItem* slave) noexcept;
// The modules that only detection in FPGA mode finds, as Modrix module items of a new FPGA
// target under the chassis, limited to those the host supports.
HRESULT DiscoverChassisModulesFpgaMode(COVProvider* provider, logic::CSlaveLogicItem* slave) noexcept;

// The slave's detection, without the maker's chassis' slot 9. E_POINTER for a null slave; else
// the detection's answer.
HRESULT DetectModulesOfSlave(logic::CSlaveLogicItem* slave, bool fpgaMode, DetectedModules& records,
                             DetectedSlots& slots) noexcept;
// Drops the first entry of the slot from both lists; nothing when there is none.
void RemoveSlotEntry(std::uint16_t slot, DetectedModules& records, DetectedSlots& slots) noexcept;
// Keeps the records whose product code the host's module list names for the maker's PCI vendor
// id (a product code of 0 or below read as its absolute value first). The failure of reaching
// the module list service or of its list, lists unchanged.
HRESULT KeepHostSupportedModules(COVProvider* provider, DetectedModules& records, DetectedSlots& slots) noexcept;
// A Modrix module item under the FPGA target for each record in its slot; the first failure.
HRESULT CreateFpgaModuleItems(COVProvider* provider, const QXIM* fpgaTarget, const DetectedModules& records,
                              const DetectedSlots& slots) noexcept;
// The project item of one new module of the slave: a Modrix module item bound to it under a
// chassis, a module item under any other slave. The failure of finding the slave's item or of
// making the module's.
HRESULT CreateModuleProjectItems(COVProvider* provider, logic::CSlaveLogicItem* slave,
                                 logic::CModuleLogicItem* module) noexcept;

} // namespace qx::ecat::configurator::ov
