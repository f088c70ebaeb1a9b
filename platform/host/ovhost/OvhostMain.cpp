// ovhost: the stand-in host's command line. It runs one session of the host against the
// provider module, as a user's host would, and prints what a user needs to read.
//
//   ovhost COMMAND PROJECT [ITEM] [options]

#include "OvhostCommands.h"

#include <cstdio>
#include <cwchar>
#include <string>
#include <vector>

int wmain(int argc, wchar_t** argv) {
    std::vector<std::wstring> arguments(argv + 1, argv + argc);
    return RunOvhost(arguments, stdout, stderr);
}
