// Construction and destruction of the main window, the interface list and the
// log line.
#include "widget.h"

#include "commands.h"
#include "language.h"
#include "receive_buffer.h"
#include "ui_widget.h"

#include <QDateTime>
#include <QFileDialog>
#include <QHostAddress>
#include <QLabel>
#include <QMenu>
#include <QSaveFile>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QTranslator>
#include <QUdpSocket>

Widget::Widget(QWidget *parent) : QWidget(parent), ui(new Ui::Widget)
{
    // The catalog is installed before the form exists, so its first texts are
    // already translated.
    translator = new QTranslator(this);
    const int language = init_language(translator);
    const QStringList names = language_names();
    ui->setupUi(this);
    ui->label_ver->setText(QStringLiteral("V1.6.4"));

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

    collect_interfaces();
    clock.start();
    search_window_timer = new QTimer(this);
    search_window_timer->setSingleShot(true);
    // Never early: the line counts the replies ignored up to the search's end.
    search_window_timer->setTimerType(Qt::PreciseTimer);
    connect(search_window_timer, &QTimer::timeout, this, &Widget::log_ignored_replies);

    udp_setting = new QUdpSocket(this);
    bind_setting_socket();
    connect(udp_setting, &QUdpSocket::readyRead, this, &Widget::on_udp_setting_ready_read);
    create_answer_timers();

    // The log is the program's record: read-only, and kept with "Save log…".
    QPlainTextEdit *pane = ui->plainTextEdit_result;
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

    // The report labels take the room the layout gives them and never ask for
    // more: a reader's text, however long, cannot widen the window.
    for (QLabel *l : report_value_labels()) {
        l->setSizePolicy(QSizePolicy::Ignored, l->sizePolicy().verticalPolicy());
        l->installEventFilter(this);
    }

    ui->label_http_language->setVisible(true);
    ui->comboBox_http_language->setVisible(true);

    selected_row = -1;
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

bool Widget::bind_setting_socket()
{
    // The default bind mode shares no address: a second copy of the program
    // fails here, and says so in the log.
    if (udp_setting->bind(QHostAddress::Any, proto::SEARCH_PORT)) {
        grow_receive_buffer(udp_setting, SETTING_RECEIVE_BUFFER);
        return true;
    }
    log_line(tr("%1 UDP port 24582 could not be bound: %2. Close the other copy of this program "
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
    QSaveFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Text)) {
        file.write(ui->plainTextEdit_result->toPlainText().toUtf8() + '\n');
        if (file.commit())
            return;
    }
    log_line(tr("%1 the log could not be saved: %2"), file.errorString());
}

void Widget::collect_interfaces()
{
    interface_list.clear();
    network_interfaces = QNetworkInterface::allInterfaces();
    for (int i = 0; i < network_interfaces.size(); ++i) {
        const QNetworkInterface &nif = network_interfaces.at(i);
        const auto flags = nif.flags();
        if (!nif.isValid() || flags.testFlag(QNetworkInterface::IsLoopBack) ||
            !flags.testFlag(QNetworkInterface::IsUp) ||
            !flags.testFlag(QNetworkInterface::IsRunning))
            continue;
        for (const QNetworkAddressEntry &entry : nif.addressEntries()) {
            const QHostAddress address = entry.ip();
            if (address.isNull() || address.toIPv4Address() == 0)
                continue;
            InterfaceAddress a;
            a.name = nif.name();
            a.ip = address.toIPv4Address();
            a.netmask = entry.netmask().toIPv4Address();
            a.interface_index = i;
            interface_list.append(a);
        }
    }
}

void Widget::log_line(const QString &format, const QString &arg)
{
    const QString now = QDateTime::currentDateTime().toString(Qt::TextDate);
    // Both placeholders are replaced in one pass, so a name holding "%1" stays as it is.
    ui->plainTextEdit_result->appendPlainText(
        format.contains(QLatin1String("%2")) ? format.arg(now, arg) : format.arg(now));
}
