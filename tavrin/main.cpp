#include "widget.h"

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
    QApplication a(argc, argv);
    Widget w;
    w.show();
    return a.exec();
}
