#pragma once

#include "provider/CommandKey.h"

#include <host/ProviderFrameworkRecords.h>

#include <map>

namespace qx::ecat::configurator::ov {

// The execute handlers of one command of item class T; either may be empty. The handler
// without arguments is taken first.
template <class T>
struct SyxCmdEntry {
    SyxCmdEntry(void (T::*run)() = nullptr, void (T::*runIndex)(ULONG) = nullptr) noexcept
        : execute(run), executeIndex(runIndex) {}
    SyxCmdEntry(const SyxCmdEntry&) = default;
    SyxCmdEntry& operator=(const SyxCmdEntry&) = default;
    virtual ~SyxCmdEntry() = default;

    void (T::*execute)();
    void (T::*executeIndex)(ULONG index);
};

// The status handlers of one command of item class T, tried in this order; the two that take
// the status-update reference are called with the enabled flag already set, so that they only
// decide whether to clear it.
template <class T>
struct SyxStatusEntry {
    void (T::*status)(CommandStatusRecord* record) = nullptr;
    void (T::*statusUpdate)(CommandStatusRecord** record) = nullptr;
    void (T::*statusIndex)(CommandStatusRecord* record, ULONG index) = nullptr;
    void (T::*statusUpdateIndex)(CommandStatusRecord** record, ULONG index) = nullptr;
};

// The command tables of item class T: one execute table and one status table for the class,
// filled by T::RegisterCommands once while the module loads and only read afterwards.
template <class T>
class CommandMap {
public:
    using ExecuteTable = std::map<CommandKey, SyxCmdEntry<T>, CmdKeyLess>;
    using StatusTable = std::map<CommandKey, SyxStatusEntry<T>, CmdKeyLess>;

    // The class's tables, made empty on first use. Never destroyed before the module's
    // statics that use them.
    static CommandMap& Instance() {
        static CommandMap map;
        return map;
    }

    // An existing key keeps its entry. Throws std::bad_alloc.
    void Register(const CommandKey& key, const SyxCmdEntry<T>& entry) { execute_.emplace(key, entry); }
    void RegisterStatus(const CommandKey& key, const SyxStatusEntry<T>& entry) { status_.emplace(key, entry); }

    // Runs the command's handler on item: true when the table has the command (whatever the
    // handler did, also when the entry has none), false otherwise.
    bool Execute(T& item, const CzrCommandId& id) const {
        const auto entry = execute_.find(CommandKey::SearchKey(id));
        if (entry == execute_.end()) {
            return false;
        }
        if (entry->second.execute != nullptr) {
            (item.*entry->second.execute)();
        } else if (entry->second.executeIndex != nullptr) {
            (item.*entry->second.executeIndex)(id.index);
        }
        return true;
    }

    // Runs the first status handler that is set: true when the table has the command.
    bool QueryStatus(T& item, CommandStatusRecord* record) const {
        const auto entry = status_.find(CommandKey::SearchKey(record->command));
        if (entry == status_.end()) {
            return false;
        }
        const SyxStatusEntry<T>& handlers = entry->second;
        CommandStatusRecord* reference = record;
        if (handlers.status != nullptr) {
            (item.*handlers.status)(record);
        } else if (handlers.statusUpdate != nullptr) {
            record->flags |= CommandStatusRecord::kEnabled;
            (item.*handlers.statusUpdate)(&reference);
        } else if (handlers.statusIndex != nullptr) {
            (item.*handlers.statusIndex)(record, record->command.index);
        } else if (handlers.statusUpdateIndex != nullptr) {
            record->flags |= CommandStatusRecord::kEnabled;
            (item.*handlers.statusUpdateIndex)(&reference, record->command.index);
        }
        return true;
    }

    const ExecuteTable& GetExecuteTable() const noexcept { return execute_; }

private:
    CommandMap() = default;

    ExecuteTable execute_;
    StatusTable status_;
};

} // namespace qx::ecat::configurator::ov
