// Start-up cost of varnel: time from starting the process to the dialog
// painted whole, every control in it, through the program's own start (the
// application object, its InitInstance and the modal dialog), against a
// program that shows an empty QWidget, alternating in the same run; and the
// resident memory of each once shown.
//
//   bench_varnel_startup [runs]          parent: runs the children, prints figures
//   bench_varnel_startup --child empty|label|varnel
#include "bench/startup_compare.h"
#include "varnel/varnelapp.h"

#include <QApplication>
#include <QWidget>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace
{

bool g_watchFirstPaint = false;

// The dialog runs its own application object and modal loop: the watch is
// installed as soon as the application object exists.
void watchFirstPaint()
{
    if (g_watchFirstPaint)
        qApp->installEventFilter(new startup_compare::WholeFirstPaint);
}
Q_COREAPP_STARTUP_FUNCTION(watchFirstPaint)

} // namespace

// The program's one application object; only the varnel child runs it.
CVarnelApp theApp;

int main(int argc, char *argv[])
{
    if (argc > 2 && std::strcmp(argv[1], "--child") == 0) {
        g_watchFirstPaint = true;
        if (std::strcmp(argv[2], "varnel") == 0)
            return AfxWinMain(argc, argv);
        QApplication app(argc, argv);
        std::unique_ptr<QWidget> w(
            std::strcmp(argv[2], "label") == 0 ? startup_compare::showLabelWindow() : new QWidget);
        w->show();
        return app.exec();
    }
    startup_compare::offscreenWithoutDisplay();
    QCoreApplication app(argc, argv);
    return startup_compare::compare("varnel", argc > 1 ? std::atoi(argv[1]) : 10);
}
