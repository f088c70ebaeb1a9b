#pragma once

#include "TestLogicItem.h"
#include "model/InitCmd.h"

#include <string>
#include <vector>

// Init commands as one line each, so that a list compares field by field with one readable
// difference.
namespace qx::test::model {

inline std::wstring Describe(const ecat::configurator::logic::InitCmd& command) {
    return std::to_wstring(command.SourceState) + L">" + std::to_wstring(command.DestinationState) + L" " +
           std::to_wstring(command.ObjectIndex) + L":" + std::to_wstring(command.ObjectSubIndex) + L" [" +
           Exact(command.Data) + L"] [" + Exact(command.Comment) + L"] " + (command.DependOnSlot ? L"slot" : L"-");
}

inline std::vector<std::wstring> Describe(const std::vector<ecat::configurator::logic::InitCmd>& commands) {
    std::vector<std::wstring> lines;
    for (const auto& command : commands) {
        lines.push_back(Describe(command));
    }
    return lines;
}

} // namespace qx::test::model
