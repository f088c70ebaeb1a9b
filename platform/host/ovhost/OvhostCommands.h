#pragma once

#include <cstdio>
#include <string>
#include <vector>

// Runs one ovhost command line (without the program name), writing what the user reads to
// out (UTF-8) and failures to err, one line each. Answers the process's exit code: 0 on
// success, 1 when the command failed, 2 for a command line that cannot be run.
int RunOvhost(const std::vector<std::wstring>& arguments, std::FILE* out, std::FILE* err);
