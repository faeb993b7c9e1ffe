// tavrin's window fed from outside: datagrams on its configuration socket
// (search replies merged into the list, parameter replies filling the form,
// acknowledgements), searches, row selections, and reports in the test tab,
// in any order. The window is real, offscreen. One window serves every input:
// before each, it is put back to the state it had when built (no readers, no
// search, the form, report labels and log pane as they were), so an input
// gives the same run whatever came before it.
//
// It binds UDP port 24582 and its searches and reads go on the wire, so it runs
// only in a network namespace of its own (tests/fuzz/in_namespace): at start it
// refuses to run where it sees any network but loopback and that script's.
//
// The input is a list of steps, each an operation byte and its arguments:
//   op % 4 == 0  datagram: 2-byte length, 4-byte sender, then the bytes;
//                bit 7 of op puts the sender in 127.0.0.0/8 (the searched network)
//   op % 4 == 1  press "Search device"
//   op % 4 == 2  select a row: 1 byte, row = byte % (rows + 1) - 1
//   op % 4 == 3  a report: 2-byte length, then the request text
#include "tavrin/widget.h"
#include "tests/tavrin/search_network.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QNetworkInterface>
#include <QPlainTextEdit>
#include <QPushButton>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace
{

struct Reader {
    const uint8_t *p;
    size_t left;
    bool take(size_t n, const uint8_t *&out)
    {
        if (left < n)
            return false;
        out = p;
        p += n;
        left -= n;
        return true;
    }
    bool u8(unsigned &v)
    {
        const uint8_t *b;
        if (!take(1, b))
            return false;
        v = b[0];
        return true;
    }
    bool u16(size_t &v)
    {
        const uint8_t *b;
        if (!take(2, b))
            return false;
        v = size_t(b[0]) | size_t(b[1]) << 8;
        return true;
    }
    bool u32(uint32_t &v)
    {
        const uint8_t *b;
        if (!take(4, b))
            return false;
        v = uint32_t(b[0]) << 24 | uint32_t(b[1]) << 16 | uint32_t(b[2]) << 8 | b[3];
        return true;
    }
};

// What the setting tab's controls hold in a new window, put back before each
// input through the controls themselves.
class FormState
{
public:
    explicit FormState(QWidget *tab)
    {
        for (QLineEdit *e : tab->findChildren<QLineEdit *>())
            edits.append({e, e->text(), e->maxLength()});
        for (QComboBox *c : tab->findChildren<QComboBox *>())
            combos.append({c, c->currentIndex()});
        for (QCheckBox *c : tab->findChildren<QCheckBox *>())
            checks.append({c, c->isChecked()});
        for (QWidget *w : tab->findChildren<QWidget *>())
            enabled.append({w, !w->testAttribute(Qt::WA_Disabled)});
    }
    void restore() const
    {
        // Boxes first: the output type's box enables and disables others.
        for (const Combo &c : combos)
            if (c.widget->currentIndex() != c.index)
                c.widget->setCurrentIndex(c.index);
        for (const Edit &e : edits) {
            if (e.widget->maxLength() != e.maxLength)
                e.widget->setMaxLength(e.maxLength);
            if (e.widget->text() != e.text)
                e.widget->setText(e.text);
        }
        for (const auto &c : checks)
            if (c.first->isChecked() != c.second)
                c.first->setChecked(c.second);
        for (const auto &w : enabled)
            if (w.first->testAttribute(Qt::WA_Disabled) == w.second)
                w.first->setEnabled(w.second);
    }

private:
    struct Edit {
        QLineEdit *widget;
        QString text;
        int maxLength;
    };
    struct Combo {
        QComboBox *widget;
        int index;
    };
    QList<Edit> edits;
    QList<Combo> combos;
    QList<QPair<QCheckBox *, bool>> checks;
    QList<QPair<QWidget *, bool>> enabled;
};

struct Window {
    Widget widget;
    QListWidget *list = widget.findChild<QListWidget *>(QStringLiteral("listWidget_device"));
    QPushButton *search =
        widget.findChild<QPushButton *>(QStringLiteral("pushButton_search_device"));
    QPushButton *clear = widget.findChild<QPushButton *>(QStringLiteral("pushButton_clear"));
    QPushButton *read = widget.findChild<QPushButton *>(QStringLiteral("pushButton_get_parameter"));
    QPlainTextEdit *log =
        widget.findChild<QPlainTextEdit *>(QStringLiteral("plainTextEdit_result"));
    FormState form{widget.findChild<QWidget *>(QStringLiteral("setting"))};

    // Back to the window as built: readers and searches forgotten, the form
    // as it was, the report labels cleared (Clear), the log pane emptied once
    // the lines still gathered for it are in (a read with no reader selected
    // logs at once, and so brings them).
    void reset()
    {
        widget.forgetReaders();
        form.restore();
        clear->click();
        read->click();
        log->clear();
    }
};

Window *window = nullptr;
constexpr int MAX_SEARCHES = 3;

} // namespace

// The toolkit's font and platform caches live until the process ends; they are
// not this harness's leaks.
extern "C" const char *__asan_default_options()
{
    return "detect_leaks=0";
}

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    for (const QNetworkInterface &nif : QNetworkInterface::allInterfaces()) {
        if (nif.flags().testFlag(QNetworkInterface::IsLoopBack) ||
            nif.name().startsWith(QLatin1String("rdsearch")))
            continue;
        std::fprintf(stderr,
                     "fuzz_window_replies: interface %s is not ours; run it through "
                     "tests/fuzz/in_namespace\n",
                     qPrintable(nif.name()));
        std::exit(2);
    }
    // A search reaches only running networks: every input sees it running.
    SearchNetwork::running();
    qputenv("QT_QPA_PLATFORM", "offscreen");
    new QApplication(*argc, *argv);
    window = new Window;
    return 0;
}

// Plays one input's steps on the window.
static void play(const uint8_t *data, size_t size)
{
    Widget *w = &window->widget;
    QListWidget *list = window->list;
    Reader in{data, size};
    int searches = 0;
    unsigned op;
    while (in.u8(op)) {
        switch (op % 4) {
        case 0: {
            size_t n;
            uint32_t sender;
            const uint8_t *bytes;
            if (!in.u16(n) || !in.u32(sender))
                return;
            n = std::min(n, in.left); // the last datagram may be cut short
            in.take(n, bytes);
            if (op & 0x80)
                sender = 0x7F000000u | (sender & 0x00FFFFFFu);
            w->handleDatagram(bytes, n, QHostAddress(sender));
            break;
        }
        case 1:
            // Each press lists the interfaces and sends a datagram: past a few
            // an input reaches no new state, only costs a system call or two.
            if (searches++ < MAX_SEARCHES)
                window->search->click();
            break;
        case 2: {
            unsigned b;
            if (!in.u8(b))
                return;
            list->setCurrentRow(int(b % unsigned(list->count() + 1)) - 1);
            break;
        }
        case 3: {
            size_t n;
            const uint8_t *bytes;
            if (!in.u16(n))
                return;
            n = std::min(n, in.left);
            in.take(n, bytes);
            QStringList values;
            w->parse_report_request(
                QString::fromUtf8(reinterpret_cast<const char *>(bytes), int(n)), values);
            break;
        }
        }
    }
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    window->reset();
    play(data, size);
    // What the input's steps left for the event loop (queued calls, paced
    // updates) is done as part of the input. Nothing else runs the loop here:
    // undelivered, those events piled up, about 0.6 KB per run.
    QCoreApplication::sendPostedEvents();
    return 0;
}
