// Windows: standard input, output and error in binary mode before main runs, so that lines end
// in a bare newline as on Linux (the C runtime would write CR LF) and scripts read the same
// bytes. The stand-in's DLLs share the C runtime, and so this setting.
#include <fcntl.h>
#include <io.h>
#include <stdio.h>

namespace {
int set_binary_mode() {
    _setmode(_fileno(stdin), _O_BINARY);
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
    return 0;
}

const int binary_mode_set = set_binary_mode();
} // namespace
