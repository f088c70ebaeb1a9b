// ovhost: the stand-in host's command line. It runs one session of the host against the
// provider module, as a user's host would, and prints what a user needs to read.
//
//   ovhost COMMAND PROJECT [ITEM] [options]

#include "OvhostCommands.h"

#include <fcntl.h>
#include <io.h>

#include <cstdio>
#include <cwchar>
#include <string>
#include <vector>

int wmain(int argc, wchar_t** argv) {
    // Lines end with a line feed alone, as the user's scripts read them.
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
    std::vector<std::wstring> arguments(argv + 1, argv + argc);
    return RunOvhost(arguments, stdout, stderr);
}
