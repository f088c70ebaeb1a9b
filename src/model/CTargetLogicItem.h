#pragma once

#include "model/CDeviceLogicItem.h"
#include "model/UniqueEcatServer.h"
#include "qx/kfe/StringBase.h"

#include <cstdint>

namespace qx::ecat::configurator::logic {

// The root of a model tree: one real-time target of the project, with its host address, the
// one connection to the EtherCAT server on it and its I/O scan period. The connection is opened
// on demand, probed before use, and closed when the address changes or the target is deleted;
// masters, slaves and modules borrow it through GetSession and never close it.
class CTargetLogicItem : public CDeviceLogicItem {
public:
    // No connection, scan period 5000, the address as given. A target has no parent.
    explicit CTargetLogicItem(const qx::kfe::StringBase<char>& address);
    // Closes an open connection (through the session's owner).
    ~CTargetLogicItem() override;

    // "QX-ECAT": every path of the tree begins there.
    qx::kfe::StringBase<wchar_t> GetPath() const override;
    // The current server handle; no probe.
    std::uint32_t GetSession() const override;
    // Probes the connection with a count query; a failing probe closes it. Whether a
    // connection remains.
    bool IsConnected() override;
    std::uint32_t GetScanPeriod() const override;

    // The same address in another case keeps an open connection; anything else closes it and
    // replaces the address.
    void SetAddress(const qx::kfe::StringBase<char>& address);
    qx::kfe::StringBase<char> GetAddress() const;

    // Makes sure a live connection exists: 0 when one is alive; 0x80054400 for an empty address
    // or "localhost" in any case (the model never connects to its own machine); otherwise what
    // opening answers, a negative answer leaving no connection.
    std::int32_t Connect();
    // The number of adapters that run a master; 0 without a connection or when the query fails.
    std::uint32_t GetAdapterMasterCount();
    // Whether the target has an Ethernet adapter of that index: present is set false first.
    // 0x80054402 for an index above 255, without contacting the server; a failure of Connect or
    // of the id query is returned; else the answer of the last adapter query (0 when found or
    // when there are no adapters).
    std::int32_t IsAdapterPresent(std::uint32_t adapterIndex, bool& present);
    // No child master uses the adapter index.
    bool IsAdapterIndexFree(std::uint32_t adapterIndex) const;

    // Written by the real-time target's peek item from the host target's scan period.
    void SetScanPeriod(std::uint32_t scanPeriod) noexcept { scanPeriod_ = scanPeriod; }

private:
    qx::kfe::StringBase<char> address_;
    UniqueEcatServer server_;
    std::uint32_t scanPeriod_ = 5000;
};

} // namespace qx::ecat::configurator::logic
