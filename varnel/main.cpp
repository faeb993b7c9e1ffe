// varnel: the one application object and the program's entry.
#include "varnelapp.h"

#include <cstdio>
#include <cstring>

CVarnelApp theApp;

int main(int argc, char **argv)
{
    // Answered before any window exists, so it works without a display.
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
        std::printf("varnel %s\n", READERTOOLS_VERSION);
        return 0;
    }
    return AfxWinMain(argc, argv);
}
