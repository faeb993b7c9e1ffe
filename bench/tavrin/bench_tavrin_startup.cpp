// Start-up cost of tavrin: time from starting the process to its first window
// painted whole, against a program that shows an empty QWidget, measured in the same
// run, alternating; and the resident memory of each once shown.
//
//   bench_tavrin_startup [runs]          parent: runs the children, prints figures
//   bench_tavrin_startup --child empty|label|tavrin
#include "bench/startup_compare.h"
#include "tavrin/widget.h"

#include <QApplication>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace
{

int child(int argc, char *argv[], const QByteArray &kind)
{
    QApplication app(argc, argv);
    startup_compare::WholeFirstPaint watch;
    app.installEventFilter(&watch);
    std::unique_ptr<QWidget> w;
    if (kind == "label") {
        w.reset(startup_compare::showLabelWindow());
    } else {
        w.reset(kind == "tavrin" ? new Widget : new QWidget);
        w->show();
    }
    return app.exec();
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc > 2 && QByteArray(argv[1]) == "--child")
        return child(argc, argv, QByteArray(argv[2]));
    startup_compare::offscreenWithoutDisplay();
    QCoreApplication app(argc, argv);
    return startup_compare::compare("tavrin", argc > 1 ? std::atoi(argv[1]) : 10);
}
