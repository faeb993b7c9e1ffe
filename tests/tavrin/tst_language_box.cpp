// The arming rule of the language box: only a choice made in its open list
// emits a language change; wheel and arrow keys on the closed box do not. And
// its width: that of its widest name, as a plain combo box would have, though
// names in other scripts are measured only after the first paint.
#include "tavrin/language.h"
#include "tests/tavrin/form_texts.h"

#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QSignalSpy>
#include <QVBoxLayout>
#include <QtTest>

namespace
{

QStringList trace;
void record(QtMsgType type, const QMessageLogContext &, const QString &msg)
{
    if (type == QtDebugMsg)
        trace << msg;
}

void wheel_down(QWidget *w)
{
    const QPoint at(w->width() / 2, w->height() / 2);
    QWheelEvent e(QPointF(at), QPointF(w->mapToGlobal(at)), QPoint(), QPoint(0, -120), Qt::NoButton,
                  Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(w, &e);
}

} // namespace

class TestLanguageBox : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void arming_data();
    void arming();
    void debug_trace();
    void width_data();
    void width();

private:
    QWidget *window = nullptr;
    QLanguageComboBox *box = nullptr;
    QLineEdit *other = nullptr;
};

void TestLanguageBox::init()
{
    window = new QWidget;
    auto *layout = new QVBoxLayout(window);
    box = new QLanguageComboBox(window);
    other = new QLineEdit(window);
    layout->addWidget(box);
    layout->addWidget(other);
    box->addItems(language_names());
    window->show();
    QApplication::setActiveWindow(window);
    QVERIFY(QTest::qWaitForWindowActive(window));
    box->setFocus();
    QVERIFY(box->hasFocus());
}

void TestLanguageBox::cleanup()
{
    delete window;
    window = nullptr;
}

void TestLanguageBox::arming_data()
{
    // Steps: "pick N" chooses item N from the open list; "escape N" opens the
    // list, highlights item N and closes it with Escape; "wheel" and "down"
    // act on the closed box; "blur" moves the focus away and back.
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QList<int>>("switches");
    QTest::addColumn<int>("state");
    const int idle = QLanguageComboBox::IDLE, armed = QLanguageComboBox::ARMED,
              applied = QLanguageComboBox::APPLIED;

    QTest::newRow("highlight then choose") << QStringList{"pick 2"} << QList<int>{2} << applied;
    QTest::newRow("two choices") << QStringList{"pick 2", "pick 4"} << QList<int>{2, 4} << applied;
    QTest::newRow("wheel while idle") << QStringList{"wheel"} << QList<int>{} << idle;
    QTest::newRow("arrow while idle") << QStringList{"down", "down"} << QList<int>{} << idle;
    QTest::newRow("wheel after a choice")
        << QStringList{"pick 2", "wheel"} << QList<int>{2} << applied;
    QTest::newRow("arrow after a choice")
        << QStringList{"pick 2", "down"} << QList<int>{2} << applied;
    QTest::newRow("escape leaves it armed")
        << QStringList{"escape 3", "down"} << QList<int>{1} << applied;
    QTest::newRow("escape then wheel")
        << QStringList{"escape 3", "wheel"} << QList<int>{1} << applied;
    QTest::newRow("focus loss disarms")
        << QStringList{"escape 3", "blur", "down", "wheel"} << QList<int>{} << idle;
    QTest::newRow("picking the shown item") << QStringList{"pick 0"} << QList<int>{} << armed;
}

void TestLanguageBox::arming()
{
    QFETCH(QStringList, steps);
    QFETCH(QList<int>, switches);
    QFETCH(int, state);

    QSignalSpy spy(box, &QLanguageComboBox::do_language_change);
    for (const QString &step : steps) {
        const QStringList parts = step.split(' ');
        if (parts[0] == "pick") {
            choose_from_list(box, parts[1].toInt());
        } else if (parts[0] == "escape") {
            box->showPopup();
            QAbstractItemView *view = box->view();
            view->setCurrentIndex(box->model()->index(parts[1].toInt(), 0));
            QTest::keyClick(view, Qt::Key_Escape);
            QVERIFY(!view->isVisible());
        } else if (parts[0] == "wheel") {
            const int before = box->currentIndex();
            wheel_down(box);
            QCOMPARE(box->currentIndex(), before + 1);
        } else if (parts[0] == "down") {
            const int before = box->currentIndex();
            QTest::keyClick(box, Qt::Key_Down);
            QCOMPARE(box->currentIndex(), before + 1);
        } else if (parts[0] == "blur") {
            other->setFocus();
            QVERIFY(other->hasFocus());
            box->setFocus();
        }
    }
    QList<int> emitted;
    for (const QList<QVariant> &args : spy)
        emitted << args.at(0).toInt();
    QCOMPARE(emitted, switches);
    QCOMPARE(box->arming_state(), state);
}

void TestLanguageBox::debug_trace()
{
    // Off unless enabled: a user's terminal shows none of it.
    trace.clear();
    QtMessageHandler previous = qInstallMessageHandler(record);
    {
        QLanguageComboBox quiet(window);
        quiet.addItems(language_names());
        emit quiet.highlighted(1);
        quiet.setCurrentIndex(1);
    }
    qInstallMessageHandler(previous);
    QCOMPARE(trace, QStringList());

    QLoggingCategory::setFilterRules(QStringLiteral("tavrin.languagebox.debug=true"));
    previous = qInstallMessageHandler(record);
    {
        QLanguageComboBox fresh(window);
        window->layout()->addWidget(&fresh);
        fresh.addItems(language_names()); // index -1 -> 0 while idle
        fresh.setFocus();
        emit fresh.highlighted(1);
        fresh.setCurrentIndex(1);
        other->setFocus();
    }
    qInstallMessageHandler(previous);
    QLoggingCategory::setFilterRules(QString());
    const QStringList expected{
        "QLanguageComboBox m_selected=S32MAX",
        "on_currentIndexChanged 1 m_selected= 2147483647",
        "on_highlighted 0",
        "on_currentIndexChanged 1 m_selected= 0",
        "on_currentIndexChanged 2 m_selected= 1",
        "focusOutEvent m_selected=S32MAX",
    };
    QCOMPARE(trace, expected);
}

void TestLanguageBox::width_data()
{
    // `at_first_paint`: the names the font draws itself include the widest,
    // so the box is already as wide as it will be.
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<bool>("at_first_paint");
    QTest::addColumn<bool>("open_list");
    QTest::newRow("the languages") << language_names() << true << false;
    const QString wide = QString::fromUtf8("简体中文简体中文简体中文");
    QTest::newRow("a wider name in another script")
        << QStringList{"English", wide} << false << false;
    QTest::newRow("list opened at once") << QStringList{"English", wide} << false << true;
}

void TestLanguageBox::width()
{
    QFETCH(QStringList, names);
    QFETCH(bool, at_first_paint);
    QFETCH(bool, open_list);

    QComboBox plain;
    plain.addItems(names);
    const int expected = plain.sizeHint().width();

    // The box in a row that gives it the width it asks for, as the window's
    // top row does; its width is read when it first paints.
    QWidget row;
    auto *layout = new QHBoxLayout(&row);
    auto *fresh = new QLanguageComboBox(&row);
    fresh->addItems(names);
    layout->addWidget(fresh);
    layout->addStretch(1);
    struct FirstPaint : QObject {
        int width = -1;
        bool eventFilter(QObject *o, QEvent *e) override
        {
            if (e->type() == QEvent::Paint && width < 0)
                width = static_cast<QWidget *>(o)->width();
            return false;
        }
    } first;
    fresh->installEventFilter(&first);
    row.resize(expected * 3, 60);
    if (open_list) {
        fresh->showPopup();
        QCOMPARE(fresh->sizeHint().width(), expected);
        fresh->hidePopup();
    }
    row.show();
    QVERIFY(QTest::qWaitForWindowExposed(&row));
    QTRY_VERIFY(first.width >= 0);
    if (at_first_paint || open_list)
        QCOMPARE(first.width, expected);
    else
        QVERIFY(first.width < expected);
    QTRY_COMPARE(fresh->width(), expected);
    QCOMPARE(fresh->minimumSizeHint(), plain.minimumSizeHint());
    QCOMPARE(fresh->sizeHint(), plain.sizeHint());
}

QTEST_MAIN(TestLanguageBox)
#include "tst_language_box.moc"
