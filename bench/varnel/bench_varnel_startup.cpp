// Start-up cost of varnel: time from starting the process to the dialog
// painted whole, every control in it, through the program's own start (the
// application object, its InitInstance and the modal dialog), against its
// floor (a plain Qt program that creates the dialog's controls directly, from
// the same template, with none of varnel's logic or platform layer) and an
// empty QWidget, alternating in the same run; and the resident memory of each
// once shown.
//
//   bench_varnel_startup [runs]          parent: runs the children, prints figures
//   bench_varnel_startup --child empty|floor|varnel
#include "bench/startup_compare.h"
#include "varnel/varnel_template.h"
#include "varnel/varnelapp.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QFontMetrics>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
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

// The floor: the template's controls as plain Qt widgets at the template's
// places (dialog units from the dialog font), the buttons in the bold font the
// dialog gives them, and a two-part status bar along the bottom.
QDialog *floorDialog()
{
    const DialogTemplate &t = g_varnelDialogTemplate;
    auto *dialog = new QDialog;
    dialog->setWindowTitle(QString::fromUtf8(t.caption));
    QFont font(QString::fromUtf8(t.fontFace));
    font.setStyleHint(QFont::SansSerif);
    font.setPointSize(t.pointSize > 0 ? t.pointSize : 9);
    dialog->setFont(font);
    const QFontMetrics metrics(font);
    const int unitX = qMax(1, (metrics.horizontalAdvance(QStringLiteral(
                                   "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz")) /
                                   26 +
                               1) /
                                  2);
    const int unitY = qMax(1, metrics.height());
    const auto rect = [&](int x, int y, int cx, int cy) {
        return QRect(x * unitX / 4, y * unitY / 8, cx * unitX / 4, cy * unitY / 8);
    };
    dialog->resize(rect(0, 0, t.cx, t.cy).size());
    QFont bold(QStringLiteral("Arial"));
    bold.setPixelSize(14);
    bold.setBold(true);
    for (size_t i = 0; i < t.itemCount; ++i) {
        const DialogItem &item = t.items[i];
        const QString text = QString::fromUtf8(item.text);
        QRect r = rect(item.x, item.y, item.cx, item.cy);
        QWidget *w = nullptr;
        switch (item.kind) {
        case DialogItemKind::Button:
            w = new QPushButton(text, dialog);
            w->setFont(bold);
            break;
        case DialogItemKind::GroupBox:
            w = new QGroupBox(text, dialog);
            break;
        case DialogItemKind::Label:
            w = new QLabel(text, dialog);
            static_cast<QLabel *>(w)->setAlignment(Qt::AlignRight | Qt::AlignTop);
            break;
        case DialogItemKind::ListBox:
            w = new QListWidget(dialog);
            break;
        case DialogItemKind::DropDownList:
            w = new QComboBox(dialog);
            r.setHeight(rect(0, 0, 0, 12).height());
            break;
        case DialogItemKind::Edit:
        case DialogItemKind::IpAddress:
            w = new QLineEdit(text, dialog);
            break;
        }
        w->setGeometry(r);
        w->setEnabled(!(item.style & WS_DISABLED));
        w->setVisible((item.style & WS_VISIBLE) != 0);
    }
    auto *status = new QFrame(dialog);
    status->setFrameShape(QFrame::Panel);
    status->setGeometry(0, dialog->height() - 20, dialog->width(), 20);
    auto *parts = new QHBoxLayout(status);
    parts->setContentsMargins(2, 0, 2, 0);
    auto *first = new QLabel(QStringLiteral("Ready"), status);
    first->setFixedWidth(218);
    parts->addWidget(first);
    parts->addWidget(new QLabel(status), 1);
    return dialog;
}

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
        std::unique_ptr<QWidget> w(std::strcmp(argv[2], "floor") == 0 ? floorDialog()
                                                                      : new QWidget);
        w->show();
        return app.exec();
    }
    startup_compare::offscreenWithoutDisplay();
    QCoreApplication app(argc, argv);
    return startup_compare::compare("varnel", "the same controls made directly with Qt",
                                    argc > 1 ? std::atoi(argv[1]) : 10);
}
