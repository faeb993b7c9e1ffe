#include "tavrin/widget.h"

#include "site/reportreceiver.h"

#include <QApplication>
#include <cstdio>
#include <cstring>

int main(int argc, char *argv[])
{
    // Answered before any window exists, so it works without a display.
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
        std::printf("tavrin %s\n", READERTOOLS_VERSION);
        return 0;
    }
    // The Site tab's acceptance serves a whole site's connections at once:
    // every descriptor the system allows, as servers take.
    site::raiseDescriptorLimit();
    QApplication a(argc, argv);
    Widget w;
    w.show();
    return a.exec();
}
