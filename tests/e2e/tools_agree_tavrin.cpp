// tavrin's half of tools_agree.sh. Searches, reads the one reader and presses
// the three Set buttons of the setting tab, waiting for each acknowledgement:
//   tools_agree_tavrin echo    writes back what the form shows, unchanged
//   tools_agree_tavrin write   first puts other values into every group
#include "tavrin/widget.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <cstdio>

namespace
{

// main sets this as soon as the Widget exists. child() dereferences it without a check, so none of
// the helpers may run earlier.
Widget *g_window = nullptr;

// Looks a widget up by object name and class. A missing name, or one that belongs to another
// class, ends the process with status 2, so callers use the result without a null check.
template <class T> T *child(const char *name)
{
    T *c = g_window->findChild<T *>(name);
    if (!c) {
        std::fprintf(stderr, "tavrin has no %s\n", name);
        std::exit(2);
    }
    return c;
}

// Reads the whole log afresh on each call. Matching only the end of a line lets any text stand in
// front of the message.
int linesEndingWith(const QString &text)
{
    int n = 0;
    for (const QString &l :
         child<QPlainTextEdit>("plainTextEdit_result")->toPlainText().split('\n'))
        if (l.endsWith(text))
            ++n;
    return n;
}

bool clickAndWait(const char *button, const QString &line)
{
    // The count is taken before the click so that an earlier line with the same text is not
    // mistaken for the new acknowledgement.
    const int before = linesEndingWith(line);
    child<QPushButton>(button)->click();
    QElapsedTimer t;
    t.start();
    // qWait keeps the event loop running, so replies can be handled during the wait. The loop ends
    // on any change of the count, but only growth is success: if the log were emptied, a count
    // going from 1 to 0 would return false.
    while (linesEndingWith(line) == before && t.elapsed() < 10000)
        QTest::qWait(10);
    if (linesEndingWith(line) > before)
        return true;
    std::fprintf(stderr, "tavrin: no \"%s\" after %s\n", qPrintable(line), button);
    return false;
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const bool write = app.arguments().contains(QStringLiteral("write"));
    Widget w;
    g_window = &w;
    w.show();
    auto *list = child<QListWidget>("listWidget_device");
    child<QPushButton>("pushButton_search_device")->click();
    QElapsedTimer t;
    t.start();
    while (list->count() < 1 && t.elapsed() < 10000)
        QTest::qWait(10);
    // The wait ends at the first listed reader; this rejects an empty list as well as more than
    // one line.
    if (list->count() != 1) {
        std::fprintf(stderr, "tavrin: %d readers listed\n", list->count());
        return 1;
    }
    // Counted before the row is selected, because selecting it is the only step here that starts
    // the read.
    const int read = linesEndingWith("get parameter success!");
    list->setCurrentRow(0);
    // The timer still runs from the search, so the limit is shared: if the search took 3 s, 17 s
    // are left for the parameters.
    while (linesEndingWith("get parameter success!") == read && t.elapsed() < 20000)
        QTest::qWait(10);
    if (linesEndingWith("get parameter success!") == read) {
        std::fprintf(stderr, "tavrin: the reader's parameters did not arrive\n");
        return 1;
    }

    if (write) {
        // Values the dialog tool can show too (it has no RS485 item, and one
        // input form for both code affixes).
        child<QLineEdit>("lineEdit_server_addr")->setText("tavrin.example");
        child<QLineEdit>("lineEdit_server_port")->setText("8443");
        child<QComboBox>("comboBox_http_language")->setCurrentIndex(4);
        child<QComboBox>("comboBox_output_type")->setCurrentIndex(10); // UDP
        child<QComboBox>("comboBox_card_input_format")->setCurrentIndex(4);
        // The two boxes get opposite states, so mixing them up would give a different result.
        child<QCheckBox>("checkBox_usbhid_last_add_enter")->setChecked(false);
        child<QCheckBox>("checkBox_usbhid_last_add_newline")->setChecked(true);
        // Index 1 goes with affixes given as plain text; the card affixes below use index 0 with
        // the digits 02 and 03.
        child<QComboBox>("comboBox_tavrin_prefix_suffix_type")->setCurrentIndex(1);
        child<QLineEdit>("lineEdit_tavrin_prefix")->setText("<<");
        child<QLineEdit>("lineEdit_tavrin_suffix")->setText(">>");
        child<QComboBox>("comboBox_uart_baudrate")->setCurrentIndex(12); // 19200
        child<QComboBox>("comboBox_uart_databits")->setCurrentIndex(2);
        child<QComboBox>("comboBox_uart_stopbits")->setCurrentIndex(1);
        child<QComboBox>("comboBox_uart_parity")->setCurrentIndex(3);
        child<QComboBox>("comboBox_uart_tavrin_format")->setCurrentIndex(2);
        child<QComboBox>("comboBox_uart_card_format")->setCurrentIndex(0);
        child<QComboBox>("comboBox_card_prefix_suffix_type")->setCurrentIndex(0);
        child<QLineEdit>("lineEdit_card_prefix")->setText("02");
        child<QLineEdit>("lineEdit_card_suffix")->setText("03");
        child<QLineEdit>("lineEdit_wg_low_pulse")->setText("700");
        child<QLineEdit>("lineEdit_wg_high_pulse")->setText("1500");
        child<QComboBox>("comboBox_restart_interval")->setCurrentIndex(0);
        child<QComboBox>("comboBox_work_mode")->setCurrentIndex(1);
        child<QComboBox>("comboBox_scan_code_fill_light")->setCurrentIndex(1);
        child<QComboBox>("comboBox_buzzer")->setCurrentIndex(0);
    }
    // Each group is acknowledged before the next button is pressed, and the first failure keeps
    // the remaining groups from being sent.
    const bool ok = clickAndWait("pushButton_set_format", "set format parameter success!") &&
                    clickAndWait("pushButton_set_exteral", "set exteral parameter success!") &&
                    clickAndWait("pushButton_set_network", "set network parameter success!");
    std::printf("tavrin %s: %s\n", write ? "write" : "echo", ok ? "done" : "failed");
    return ok ? 0 : 1;
}
