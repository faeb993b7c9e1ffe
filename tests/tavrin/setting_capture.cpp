// Records what the setting tab of the real window sends for many form states:
// for a few readers' blocks, the datagrams of every "Set" button after the
// read, then after each choice of each box, each of a list of texts in each
// field and each check box toggled; and which controls each output type
// leaves enabled. One line per step, written to the file named by the first
// argument. Run it (in a namespace of its own: tests/isolate) before and
// after a change of the form's code and compare the two files: any difference
// is a change of what the window sends.
#include "protocol/fields.h"
#include "tavrin/widget.h"
#include "tests/tavrin/fake_reader.h"
#include "tests/tavrin/loopback_capture.h"
#include "tests/tavrin/search_network.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextStream>
#include <QtTest>
#include <memory>

using namespace proto;

namespace
{

// One step is a click on a Set button and one line of output. set() does the step, setAll() runs
// it for the three buttons, and main() calls both between changes to the form. The struct owns
// nothing: main() holds the objects and points `reader` at the current round's FakeReader before
// that round's first set().
struct Capture {
    Widget *w = nullptr;
    FakeReader *reader = nullptr;
    QTextStream *out = nullptr;
    LoopbackCapture *searchPort = nullptr; // set network goes to the search port

    // Aborts through qFatal() when the name or the type does not match, so callers use the result
    // without a null check.
    template <class T> T *child(const QString &name) const
    {
        T *c = w->findChild<T *>(name);
        if (!c)
            qFatal("no widget %s", qPrintable(name));
        return c;
    }
    QStringList log() const
    {
        return child<QPlainTextEdit>("plainTextEdit_result")
            ->toPlainText()
            .split('\n', Qt::SkipEmptyParts);
    }
    // On an empty log the index is -1, for which value() gives an empty string.
    QString lastLog() const { return log().value(log().size() - 1); }
    // Clicks `button` and writes what reached the reader.
    void set(const QString &label, const char *button, int datagrams)
    {
        reader->received.clear();
        // The capture sees every loopback packet: it is emptied before each
        // click so that its buffer never drops one.
        searchPort->take(1 << 30, 1);
        // Taken before the click, so that mid(lines) yields just the lines added since.
        const int lines = log().size();
        child<QPushButton>(button)->click();
        // What the click itself logged; a check's warning may come later.
        const QString said = log().mid(lines).join(' ').section(' ', 5);
        // A refused Set gets its own output line and returns here; waiting for its datagrams would
        // time out and end in the qFatal() below.
        if (said.contains("not valid")) {
            *out << label << ' ' << button << " refused: " << said << '\n';
            out->flush();
            return;
        }
        QList<QByteArray> got;
        // The two waits differ: take() polls the capture socket without running Qt events, while
        // qWaitFor() runs the event loop, which the reader needs for its readyRead handler to fill
        // `received`.
        if (QByteArray(button).contains("network")) {
            got = searchPort->take(datagrams, 10000);
        } else {
            (void)QTest::qWaitFor([&] { return reader->received.size() >= datagrams; }, 10000);
            got = reader->received;
        }
        // qFatal() aborts without running destructors, so the lines of earlier steps are flushed
        // first and the file shows how far the run came.
        out->flush();
        if (got.size() != datagrams)
            qFatal("%s: %d datagrams of %d", qPrintable(label), int(got.size()), datagrams);
        *out << label << ' ' << button << ':';
        for (const QByteArray &d : got)
            *out << ' ' << d.toHex();
        *out << '\n';
    }
    // The counts must equal what each button sends for a form it accepts. The sweeps in main()
    // repeat them, so change both together.
    void setAll(const QString &label)
    {
        set(label, "pushButton_set_network", 2);
        set(label, "pushButton_set_format", 16);
        set(label, "pushButton_set_exteral", 8);
    }
    // Climbs from the widget through its parents to the first of the three group boxes. A widget
    // outside them gives nullptr, and the callers skip it.
    const char *groupButton(QWidget *c) const
    {
        for (QWidget *p = c; p; p = p->parentWidget()) {
            const QString n = p->objectName();
            if (n == "groupBox")
                return "pushButton_set_network";
            if (n == "groupBox_2")
                return "pushButton_set_format";
            if (n == "groupBox_3")
                return "pushButton_set_exteral";
        }
        return nullptr;
    }
};

// The result depends on `which` alone, so the lines of two runs can be compared.
ParameterBlock sample(int which)
{
    ParameterBlock b;
    switch (which) {
    case 0:
        break;
    case 1:
        b.setU32(field::netmask, 0xFF000000);
        b.setU32(field::gateway, 0x7F000001);
        b.setText(field::server_addr, "mqtt://ip.example");
        b.setU32(field::server_port, 1883);
        b.setU32(field::http_language, 1);
        b.setSlot(field::output_type, 6);
        b.setSlot(field::card_input_format, 3);
        b.setU8(field::usbhid_last_add_newline, 1);
        b.setBytes(field::tavrin_prefix, reinterpret_cast<const uint8_t *>("\r\n"), 2);
        b.setU32(field::tavrin_suffix_type, 1);
        b.setText(field::tavrin_suffix, "END");
        b.setU32(field::wg_high_pulse, 20);
        b.setU32(field::wg_low_pulse, 3);
        b.setU32(field::uart_baudrate, 128000);
        b.setU32(field::uart_databits, 9);
        b.setU32(field::uart_stopbits, 2);
        b.setU32(field::uart_parity, 1);
        b.setU32(field::restart_interval, 2);
        b.setSlot(field::work_mode, 1);
        b.setBytes(field::card_suffix, reinterpret_cast<const uint8_t *>("\xAB"), 1);
        break;
    default: {
        // Every byte set, values outside the boxes' items included.
        uint32_t x = 0x9E3779B9u * uint32_t(which);
        for (size_t i = 0; i < ParameterBlock::size(); ++i) {
            // A linear congruential generator, wrapping modulo 2^32; for `which` 2 it starts from
            // 0x3C6EF372. The top byte is used because the low bits of such a generator repeat
            // after short periods.
            x = x * 1664525u + 1013904223u;
            const uint8_t v = uint8_t(x >> 24);
            b.setBytes(Field{i, 1}, &v, 1);
        }
        // Set after the loop, which would otherwise overwrite it.
        b.setU32(field::dhcp, 1);
        break;
    }
    }
    return b;
}

} // namespace

int main(int argc, char **argv)
{
    // Comes before the argument check because QApplication removes the options it recognises from
    // argc and argv.
    QApplication app(argc, argv);
    if (argc < 2)
        qFatal("usage: setting_capture OUTPUT");
    QFile file(QString::fromLocal8Bit(argv[1]));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        qFatal("cannot write %s", argv[1]);
    // Declared after `file`, so it is destroyed first and can still write out its buffer.
    QTextStream out(&file);
    SearchNetwork network;
    if (!network.up())
        qFatal("no search network");
    Widget w;
    w.show();
    LoopbackCapture searchPort(SEARCH_PORT);
    if (!searchPort.ok())
        qFatal("no capture");
    Capture c{&w, nullptr, &out, &searchPort};

    // Values around the edges of what a field may accept: 4294967295 is the largest 32-bit number
    // and 4294967296 one past it, "1.2.3" lacks a part of an address, "0D0A0" has an odd number of
    // hex digits, and "é" is one character but two bytes in UTF-8.
    const QStringList texts = {"",
                               "0",
                               "7",
                               "1050",
                               "65535",
                               "70000",
                               "4294967295",
                               "4294967296",
                               "127.0.0.2",
                               "10.1.2.3",
                               "255.255.0.0",
                               "1.2.3",
                               "abc",
                               "0d0a",
                               "0D0A0",
                               "x y",
                               QString::fromUtf8("é"),
                               "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa"};
    for (int which = 0; which < 5; ++which) {
        const QString address = QStringLiteral("127.0.0.%1").arg(2 + which);
        FakeReader reader(address);
        if (!reader.bound())
            qFatal("reader not bound");
        // The block must be complete before the row is selected below, since the reader answers
        // the parameter read with whatever it holds then.
        reader.block = sample(which);
        reader.block.setU32(field::ip, QHostAddress(address).toIPv4Address());
        c.reader = &reader;
        auto *list = c.child<QListWidget>("listWidget_device");
        const int rows = list->count();
        const QByteArray name = "R" + QByteArray::number(which);
        // Search and reply are repeated, up to six times, until the list grows. Rows of earlier
        // rounds are expected to stay, so the new reader's row has the old count as its index.
        for (int i = 0; i < 6 && list->count() == rows; ++i) {
            c.child<QPushButton>("pushButton_search_device")->click();
            reader.announce(name);
            (void)QTest::qWaitFor([&] { return list->count() > rows; }, 3000);
        }
        if (list->count() == rows)
            qFatal("reader %d not listed", which);
        list->setCurrentRow(rows);
        if (!QTest::qWaitFor([&] { return c.lastLog().endsWith("get parameter success!"); }, 10000))
            qFatal("no read");
        const QString at = QStringLiteral("block%1").arg(which);
        searchPort.take(1000, 200); // the search and its replies
        c.setAll(at + " read");

        // Each output type's enabled controls.
        auto *type = c.child<QComboBox>("comboBox_output_type");
        // Kept and put back after the loop, so that the sweeps below start from the type the read
        // brought.
        const int shownType = type->currentIndex();
        for (int i = 0; i < type->count(); ++i) {
            type->setCurrentIndex(i);
            out << at << " type " << i << " enabled:";
            // isEnabled() is also false for a child of a disabled parent. Unnamed widgets drop
            // out, as an empty name has no underscore.
            for (QWidget *x : w.findChildren<QWidget *>())
                if (x->objectName().contains('_') && !x->isEnabled())
                    out << ' ' << x->objectName();
            out << '\n';
        }
        type->setCurrentIndex(shownType);

        // Rounds 3 and 4 stop here; only the first three blocks get the long sweeps.
        if (which > 2)
            continue;
        for (QComboBox *box : w.findChildren<QComboBox *>()) {
            const char *button = c.groupButton(box);
            if (!button)
                continue;
            const int was = box->currentIndex();
            // Starts at -1, which leaves the box with no item selected.
            for (int i = -1; i < box->count(); ++i) {
                box->setCurrentIndex(i);
                c.set(at + ' ' + box->objectName() + '=' + QString::number(i), button,
                      QString(button).contains("network")  ? 2
                      : QString(button).contains("format") ? 16
                                                           : 8);
            }
            box->setCurrentIndex(was);
        }
        for (QLineEdit *edit : w.findChildren<QLineEdit *>()) {
            const char *button = c.groupButton(edit);
            if (!button || edit->objectName() == "lineEdit_ip")
                continue;
            const QString was = edit->text();
            for (const QString &t : texts) {
                // setText() bypasses a validator, so texts a user could not type get in too.
                edit->setText(t);
                // Expects fields in the network and format groups only; one in the third group
                // would need a count of 8.
                c.set(at + ' ' + edit->objectName() + '=' + t, button,
                      QString(button).contains("network") ? 2 : 16);
            }
            edit->setText(was);
        }
        for (QCheckBox *box : w.findChildren<QCheckBox *>()) {
            const char *button = c.groupButton(box);
            if (!button)
                continue;
            box->toggle();
            // The fixed 16 holds for check boxes in the format group.
            c.set(at + ' ' + box->objectName() + " toggled", button, 16);
            box->toggle();
        }
        // Every swept control has been put back, so a difference from the "read" lines shows state
        // that the sweep left behind.
        c.setAll(at + " end");
    }
    return 0;
}
