// Start-up cost of tavrin: time from starting the process to its first window
// painted whole, against its floor (a plain program that shows tavrin's own
// form, widget.ui through uic, with none of tavrin's logic) and an empty
// QWidget, measured in the same run, alternating; and the resident memory of
// each once shown.
//
//   bench_tavrin_startup [runs]          parent: runs the children, prints figures
//   bench_tavrin_startup --child empty|floor|tavrin
#include "bench/startup_compare.h"
#include "tavrin/widget.h"
#include "ui_widget.h"

#include <QApplication>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace
{

// The floor: the form as uic builds it, shown, and nothing else.
class FloorWindow : public QWidget
{
public:
    FloorWindow() { form.setupUi(this); }

private:
    Ui::Widget form;
};

int child(int argc, char *argv[], const QByteArray &kind)
{
    QApplication app(argc, argv);
    startup_compare::WholeFirstPaint watch;
    app.installEventFilter(&watch);
    std::unique_ptr<QWidget> w;
    if (kind == "floor")
        w.reset(new FloorWindow);
    else if (kind == "tavrin")
        w.reset(new Widget);
    else
        w.reset(new QWidget);
    w->show();
    return app.exec();
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc > 2 && QByteArray(argv[1]) == "--child")
        return child(argc, argv, QByteArray(argv[2]));
    startup_compare::offscreenWithoutDisplay();
    QCoreApplication app(argc, argv);
    return startup_compare::compare("tavrin", "widget.ui through uic, no logic",
                                    argc > 1 ? std::atoi(argv[1]) : 10);
}
