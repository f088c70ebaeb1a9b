#pragma once

#include <string>

namespace e2e {

// What a run of ovhost printed and answered.
struct OvhostRun {
    unsigned long exitCode = 0;
    std::string out;
    std::string err;
};

// Runs ovhost.exe (beside the test executable) with the command line and waits for it.
OvhostRun RunOvhost(const std::wstring& arguments);

} // namespace e2e
