// Construction and destruction of the main window, the interface list and the
// log line.
#include "tavrin/widget.h"

#include "protocol/commands.h"
#include "site/localnetworks.h"
#include "tavrin/language.h"
#include "tavrin/local_time_text.h"
#include "tavrin/log_lines.h"
#include "tavrin/paced_update.h"
#include "tavrin/receive_buffer.h"
#include "tavrin/sitetab.h"
#include "tavrin/steady_label.h"
#include "ui_widget.h"

#include <QFileDialog>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHostAddress>
#include <QLabel>
#include <QMenu>
#include <QSaveFile>
#include <QScrollArea>
#include <QScrollBar>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QTranslator>
#include <QUdpSocket>

namespace
{

QtMessageHandler handler_before_form = nullptr;

// The window's socket and language slots are named on_<name>_<signal> like the
// form's own but connected by hand, so the form's connection by name finds no
// signal for them and says so on the terminal. While the form is set up, those
// warnings, and only they, are dropped.
void drop_unmatched_slot_warnings(QtMsgType type, const QMessageLogContext &context,
                                  const QString &message)
{
    if (type == QtWarningMsg && message.startsWith(QLatin1String(
                                    "QMetaObject::connectSlotsByName: No matching signal for on_")))
        return;
    handler_before_form(type, context, message);
}

// The setting tab's three groups scroll when the window is lower than they
// are (on a laptop's screen), so that the window keeps a laptop's height with
// the log pane in sight. The area is as wide as the groups need, and on a
// screen that is tall enough it shows them whole, as they always were.
class GroupsScrollArea : public QScrollArea
{
public:
    using QScrollArea::QScrollArea;

    QSize minimumSizeHint() const override
    {
        const int width = widget() ? widget()->minimumSizeHint().width() : 0;
        return QSize(width + verticalScrollBar()->sizeHint().width() + 2 * frameWidth(),
                     QScrollArea::minimumSizeHint().height());
    }
    QSize sizeHint() const override
    {
        if (!widget())
            return QScrollArea::sizeHint();
        return widget()->sizeHint() + QSize(2 * frameWidth(), 2 * frameWidth());
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Texts of another language change what the groups need.
        if (watched == widget() && event->type() == QEvent::LayoutRequest)
            updateGeometry();
        return QScrollArea::eventFilter(watched, event);
    }
};

// Lines of the log pane always in sight.
constexpr int LOG_LINES_IN_SIGHT = 6;

// Fits the setting groups to a laptop's screen in every language.
// The style draws a group's title in bold but gives it the room of the
// group's own font, so the last letters of a long title were cut: the groups
// take the bold font themselves, and what they hold keeps the window's font.
// A caption longer than its column has room for (Portuguese, Japanese) wraps
// onto a second line instead of widening the window.
void fit_setting_groups(const QList<QGroupBox *> &groups)
{
    for (QGroupBox *group : groups) {
        QFont title = group->font();
        title.setBold(true);
        group->setFont(title);
        for (QWidget *child : group->findChildren<QWidget *>()) {
            if (!child->testAttribute(Qt::WA_SetFont)) {
                QFont plain = child->font();
                plain.setBold(false);
                child->setFont(plain);
            }
            if (auto *caption = qobject_cast<QLabel *>(child))
                caption->setWordWrap(true);
        }
    }
}

void put_groups_in_scroll_area(Ui::Widget *ui)
{
    QVBoxLayout *column = ui->verticalLayout_3;
    ui->horizontalLayout_6->removeItem(column);
    column->setParent(nullptr);
    auto *groups = new QWidget;
    groups->setObjectName(QStringLiteral("widget_setting_groups"));
    groups->setLayout(column);
    column->setContentsMargins(0, 0, 0, 0);
    auto *scroll = new GroupsScrollArea(ui->setting);
    scroll->setObjectName(QStringLiteral("scrollArea_setting_groups"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidgetResizable(true);
    scroll->setWidget(groups);
    ui->horizontalLayout_6->addWidget(scroll, 10000);
}

} // namespace

Widget::Widget(QWidget *parent) : QWidget(parent), ui(new Ui::Widget)
{
    // The catalog is installed before the form exists, so its first texts are
    // already translated.
    translator = new QTranslator(this);
    const int language = init_language(translator);
    const QStringList names = language_names();
    handler_before_form = qInstallMessageHandler(drop_unmatched_slot_warnings);
    ui->setupUi(this);
    qInstallMessageHandler(handler_before_form);
    keepChoiceItemsLeftToRight();
    put_groups_in_scroll_area(ui);
    fit_setting_groups({ui->groupBox, ui->groupBox_2, ui->groupBox_3});
    // The sizes the form worked out while it was built are worked out again
    // for the wrapping captions, before the window takes its first size.
    for (QWidget *w : findChildren<QWidget *>())
        w->updateGeometry();
    for (QLayout *l : findChildren<QLayout *>())
        l->invalidate();
    ui->label_ver->setText(QStringLiteral("V1.6.4"));

    // The log pane keeps the newest lines only (this also drops its undo
    // history), and takes a burst's lines in a few appends.
    ui->plainTextEdit_result->setMaximumBlockCount(LOG_LINE_LIMIT);
    log_update = new PacedUpdate(
        UI_UPDATE_INTERVAL_MS, [this] { show_pending_log(); }, this);
    // A report's values change the labels' texts but never the page's layout.
    for (QLabel *label : {ui->label_id, ui->label_machine, ui->label_sn, ui->label_status,
                          ui->label_in_out, ui->label_utc_time})
        keep_label_size(label);
    label_update = new PacedUpdate(
        UI_UPDATE_INTERVAL_MS, [this] { applyReportLabels(); }, this);

    // Filled and selected while the box is idle, so no switch is emitted; only
    // then is the box's signal connected.
    ui->comboBox_language->addItems(names);
    ui->comboBox_language->setCurrentIndex(language);
    connect(ui->comboBox_language, &QLanguageComboBox::do_language_change, this,
            &Widget::on_language_change, Qt::DirectConnection);

    ui->pushButton_open->setEnabled(true);
    ui->pushButton_close->setEnabled(false);

    tcp_server = nullptr;
    tcp_client = nullptr;
    udp_server = nullptr;
    udp_setting = nullptr;

    collectInterfaces();
    clock.start();
    search_window_timer = new QTimer(this);
    search_window_timer->setSingleShot(true);
    // Never early: the line counts the replies ignored up to the search's end.
    search_window_timer->setTimerType(Qt::PreciseTimer);
    connect(search_window_timer, &QTimer::timeout, this, &Widget::logIgnoredReplies);

    udp_setting = new QUdpSocket(this);
    bindSettingSocket();
    connect(udp_setting, &QUdpSocket::readyRead, this, &Widget::on_udp_setting_ready_read);
    createAnswerTimers();

    // The log is the program's record: read-only, and kept with "Save log…".
    // A few of its lines stay in sight however low the window is (the tabs
    // give way first: the setting groups scroll).
    QPlainTextEdit *pane = ui->plainTextEdit_result;
    pane->setMinimumHeight(LOG_LINES_IN_SIGHT * pane->fontMetrics().lineSpacing() +
                           2 * pane->frameWidth() + int(pane->document()->documentMargin() * 2));
    pane->setReadOnly(true);
    pane->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(pane, &QWidget::customContextMenuRequested, this, [this, pane](const QPoint &at) {
        QMenu *menu = pane->createStandardContextMenu(at);
        menu->addSeparator();
        menu->addAction(tr("Save log…"), this, &Widget::save_log);
        menu->exec(pane->viewport()->mapToGlobal(at));
        delete menu;
    });

    // Output-type dependent controls stay disabled until an output type is
    // chosen or read from a reader.
    for (QWidget *w : std::initializer_list<QWidget *>{
             ui->checkBox_usbhid_last_add_enter, ui->checkBox_usbhid_last_add_newline,
             ui->comboBox_uart_baudrate, ui->comboBox_uart_databits, ui->comboBox_uart_stopbits,
             ui->comboBox_uart_parity, ui->comboBox_uart_tavrin_format,
             ui->comboBox_uart_card_format, ui->lineEdit_wg_low_pulse, ui->lineEdit_wg_high_pulse})
        w->setEnabled(false);

    // The report values are cut to the width their holder gives them (whole in
    // the tooltip) and cut again when that width changes: a reader's text,
    // however long, cannot widen the window.
    for (QLabel *l : reportValueLabels()) {
        l->setSizePolicy(QSizePolicy::Ignored, l->sizePolicy().verticalPolicy());
        l->installEventFilter(this);
    }

    ui->label_http_language->setVisible(true);
    ui->comboBox_http_language->setVisible(true);

    selected_row = -1;

    addSiteTab();
}

void Widget::addSiteTab()
{
    site_tab = new SiteTab(this);
    ui->tabWidget->addTab(site_tab, SiteTab::title());
    // Both tabs write one journal through one connection.
    journal = site_tab->journal();
    // A batch takes the form's groups as they are when it starts.
    site_tab->setFormSource([this] { return readForm(); },
                            [this](const QString &field) { return fieldCaption(field); });
    // Until the form is filled, an apply sends what was typed since start.
    site_tab->setFilledForm(readForm(), false);
    connect(site_tab, &SiteTab::logMessage, this,
            [this](const QString &text) { logLine(QStringLiteral("%1 %2"), text); });
    connect(site_tab, &SiteTab::formLoaded, this, [this](const proto::ParameterBlock &block) {
        showForm(formFromBlock(block));
        ui->tabWidget->setCurrentWidget(ui->setting);
    });
}

Widget::~Widget()
{
    on_pushButton_close_clicked();
    if (udp_setting) {
        udp_setting->close();
        delete udp_setting;
        udp_setting = nullptr;
    }
    delete translator;
    translator = nullptr;
    delete ui;
    interface_list.clear();
    network_interfaces.clear();
    device_list.clear();
}

bool Widget::bindSettingSocket()
{
    // The default bind mode shares no address: a second copy of the program
    // fails here, and says so in the log.
    if (udp_setting->bind(QHostAddress::Any, proto::SEARCH_PORT)) {
        grow_receive_buffer(udp_setting, SETTING_RECEIVE_BUFFER);
        return true;
    }
    logLine(tr("%1 UDP port 24582 could not be bound: %2. Close the other copy of this program "
               "or the program that holds the port, then press Search device again."),
            udp_setting->errorString());
    return false;
}

void Widget::save_log()
{
    const QString path = QFileDialog::getSaveFileName(this, tr("Save log…"), QString(), QString(),
                                                      nullptr, QFileDialog::DontUseNativeDialog);
    if (path.isEmpty())
        return;
    // Lines of a burst still waiting for the pane are saved with the rest.
    log_update->flush();
    QSaveFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Text)) {
        file.write(ui->plainTextEdit_result->toPlainText().toUtf8() + '\n');
        if (file.commit())
            return;
    }
    logLine(tr("%1 the log could not be saved: %2"), file.errorString());
}

void Widget::collectInterfaces()
{
    interface_list.clear();
    network_interfaces = QNetworkInterface::allInterfaces();
    for (const site::LocalAddress &local : site::localIpv4Addresses(network_interfaces)) {
        InterfaceAddress a;
        a.name = local.interfaceName;
        a.ip = local.ip;
        a.netmask = local.netmask;
        a.interface_index = local.interfaceIndex;
        interface_list.append(a);
    }
}

namespace
{

QString timed_line(const QString &format, const QString &arg)
{
    const QString now = local_time_text();
    // Both placeholders are replaced in one pass, so a name holding "%1" stays as it is.
    return format.contains(QLatin1String("%2")) ? format.arg(now, arg) : format.arg(now);
}

} // namespace

void Widget::logLine(const QString &format, const QString &arg)
{
    appendLog(timed_line(format, arg), true);
}

void Widget::logReceived(const QString &format, const QString &arg)
{
    appendLog(timed_line(format, arg), false);
}

void Widget::show_pending_log()
{
    if (pending_log.isEmpty())
        return;
    // Each line costs the pane its own block: a long burst goes in parts, one
    // per pass of the event loop, so that no append holds the window up.
    const int n = qMin(int(pending_log.size()), LOG_APPEND_PART);
    append_log_lines(ui->plainTextEdit_result, pending_log.mid(0, n));
    pending_log.erase(pending_log.begin(), pending_log.begin() + n);
    if (!pending_log.isEmpty())
        log_update->again();
}

void Widget::appendLog(const QString &whole, bool at_once)
{
    // A peer decides the length of some lines (a reader's card value): the
    // pane keeps the start of a longer line, marked as cut. Its memory stays
    // bounded, and a line that long would take the pane longer to lay out
    // than the window may stall.
    QString line =
        whole.size() <= LOG_LINE_CHARS ? whole : whole.left(LOG_LINE_CHARS - 1) + QChar(0x2026);
    // A line begins with the time in Latin letters and digits, which would lay
    // a right-to-left language's line out from the left: a right-to-left mark
    // first gives the line the window's direction.
    if (QGuiApplication::isRightToLeft())
        line.prepend(QChar(0x200F));
    if (at_once) {
        // After the lines that came before it.
        log_update->flush();
        append_log_lines(ui->plainTextEdit_result, {line});
        return;
    }
    // A burst longer than the pane keeps only what the pane would.
    if (pending_log.size() >= LOG_LINE_LIMIT)
        pending_log.removeFirst();
    pending_log.append(line);
    log_update->request();
}
