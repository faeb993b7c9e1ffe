// The test tab: a stand-in server for reader reports. The user opens a TCP or
// UDP listener on a port; each report that arrives is shown in the tab's labels
// and answered the way an access-control server would (report.h).
#include "tavrin/widget.h"

#include "site/report.h"
#include "site/reportreceiver.h"
#include "tavrin/local_time_text.h"
#include "tavrin/paced_update.h"
#include "ui_widget.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QEvent>
#include <QHostAddress>
#include <QLabel>
#include <QNetworkDatagram>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUdpSocket>

#include <utility>

namespace
{

constexpr uint highest_port = 65535;

enum ListenerKind { TcpHttp = 0, Tcp = 1, Udp = 2 };

} // namespace

void Widget::on_pushButton_open_clicked()
{
    bool ok = false;
    const uint port = ui->lineEdit_port->text().toUInt(&ok, 10);
    if (ok && port > highest_port) {
        appendLog(tr("port must less then %1").arg(highest_port), true);
        return;
    }
    // Port 0, or text that is no number, would open a port the system picks
    // and that no reader knows.
    if (!ok || port == 0) {
        appendLog(tr("port must be a whole number from 1 to %1").arg(highest_port), true);
        return;
    }

    QString failure;
    switch (ui->comboBox_type->currentIndex()) {
    case TcpHttp:
    case Tcp:
        tcp_server = new QTcpServer(this);
        if (!tcp_server->listen(QHostAddress::Any, quint16(port))) {
            failure = tcp_server->errorString();
            delete tcp_server;
            tcp_server = nullptr;
            break;
        }
        connect(tcp_server, &QTcpServer::newConnection, this, &Widget::on_tcp_client_connect);
        break;
    case Udp:
        udp_server = new QUdpSocket(this);
        if (!udp_server->bind(QHostAddress::Any, quint16(port))) {
            failure = udp_server->errorString();
            delete udp_server;
            udp_server = nullptr;
            break;
        }
        connect(udp_server, &QUdpSocket::readyRead, this, &Widget::on_udp_ready_read);
        break;
    default:
        break;
    }

    // A port that is taken, or one the user may not open, leaves the tab closed
    // and says why, rather than showing a listener that never hears anything.
    if (!failure.isNull()) {
        appendLog(tr("%1 port %2 could not be opened: %3")
                      .arg(local_time_text(), QString::number(port), failure),
                  true);
        return;
    }

    ui->comboBox_type->setEnabled(false);
    ui->lineEdit_port->setEnabled(false);
    ui->pushButton_open->setEnabled(false);
    ui->pushButton_close->setEnabled(true);
}

void Widget::on_pushButton_close_clicked()
{
    ui->comboBox_type->setEnabled(true);
    ui->lineEdit_port->setEnabled(true);
    ui->pushButton_open->setEnabled(true);
    ui->pushButton_close->setEnabled(false);

    // The held connection is a child of the server and goes with it.
    tcp_client = nullptr;
    if (tcp_server) {
        tcp_server->close();
        delete tcp_server;
        tcp_server = nullptr;
    }
    if (udp_server) {
        udp_server->close();
        delete udp_server;
        udp_server = nullptr;
    }
}

void Widget::on_tcp_client_connect()
{
    if (!tcp_server)
        return;
    // One connection at a time: the newest reader wins. What the older one
    // had still to send is lost, and the log says so.
    if (tcp_client) {
        const QString peer =
            QStringLiteral("%1:%2")
                .arg(site::ReportReceiver::plainAddress(tcp_client->peerAddress()).toString())
                .arg(tcp_client->peerPort());
        delete tcp_client;
        tcp_client = nullptr;
        logReceived(tr("%1 connection from %2 closed by a newer one, a report may have been lost"),
                    peer);
    }
    tcp_client = tcp_server->nextPendingConnection();
    if (!tcp_client)
        return;
    tcp_client->setReadBufferSize(TCP_READ_LIMIT);
    connect(tcp_client, &QTcpSocket::readyRead, this, &Widget::on_tcp_ready_read);
    connect(tcp_client, &QTcpSocket::disconnected, tcp_client, &QObject::deleteLater);
    connect(tcp_client, &QAbstractSocket::errorOccurred, this, &Widget::on_tcp_error);
}

void Widget::on_tcp_ready_read()
{
    // The connection that has data; after an error it is no longer the held
    // one, but it is still there until its disconnect is delivered.
    auto *connection = qobject_cast<QTcpSocket *>(sender());
    if (!connection)
        connection = tcp_client;
    if (!connection)
        return;

    // One read is one request: a report split over two reads is two texts.
    // Everything buffered is read; unlike readAll(), this sizes the copy to
    // what is there instead of to a read chunk.
    const Report report =
        Report::parse(Report::decode(connection->read(connection->bytesAvailable())));
    if (!report.recognised)
        return;
    // The reader has its answer before the window shows anything.
    connection->write(Report::wire_reply(report.values, QDateTime::currentSecsSinceEpoch()));
    connection->flush();
    showReport(report);
    appendLog(local_time_text() + QLatin1Char(' ') + report.values.value(Report::Card), false);
}

void Widget::on_tcp_disconnected() {}

void Widget::on_tcp_error(QAbstractSocket::SocketError)
{
    // The connection that failed; a late error of one already let go must not
    // end the one held now.
    auto *connection = qobject_cast<QTcpSocket *>(sender());
    if (!connection)
        connection = tcp_client;
    if (!connection)
        return;
    if (connection == tcp_client)
        tcp_client = nullptr;
    // Freed through its disconnected() -> deleteLater().
    connection->disconnectFromHost();
}

void Widget::on_udp_ready_read()
{
    // Room for the largest datagram, so that each is read whole in one call.
    QByteArray buffer(65536, Qt::Uninitialized);
    QElapsedTimer slice;
    slice.start();
    QHostAddress sender;
    quint16 sender_port = 0;
    if (!udp_server)
        return;
    // The socket signals only once it has seen a datagram waiting, so the
    // first one is read without asking the system again; after each, whether
    // another is left.
    do {
        const qint64 n =
            udp_server->readDatagram(buffer.data(), buffer.size(), &sender, &sender_port);
        if (n < 0)
            continue;
        const Report report =
            Report::parse(Report::decode(QByteArray::fromRawData(buffer.constData(), int(n))));
        if (!report.recognised)
            continue;
        udp_server->writeDatagram(
            Report::wire_reply(report.values, QDateTime::currentSecsSinceEpoch()), sender,
            sender_port);
        udp_server->flush();
        showReport(report);
    } while (udp_server && udp_server->hasPendingDatagrams() && slice.elapsed() < READ_SLICE_MS);
}

void Widget::on_pushButton_clear_clicked()
{
    // Reports that came before the click are shown, then cleared with the rest.
    label_update->flush();
    for (QLabel *l : reportValueLabels())
        showReportValue(l, QString());
    ui->label_status->clear();
    ui->label_in_out->clear();
}

void Widget::showReportValue(QLabel *label, const QString &text)
{
    label->setToolTip(text);
    label->setText(label->fontMetrics().elidedText(text, Qt::ElideRight, label->width()));
}

QList<QLabel *> Widget::reportValueLabels() const
{
    return {ui->label_id, ui->label_machine, ui->label_sn, ui->label_utc_time};
}

bool Widget::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Resize) {
        for (QLabel *l : reportValueLabels())
            if (watched == l)
                l->setText(l->fontMetrics().elidedText(l->toolTip(), Qt::ElideRight, l->width()));
    }
    return QWidget::eventFilter(watched, event);
}

bool Widget::parse_report_request(QString request, QStringList &values)
{
    const Report report = Report::parse(request);
    values = report.values;
    if (!report.recognised)
        return false;
    showReport(report);
    label_update->flush();
    return true;
}

void Widget::showReport(const Report &report)
{
    pending_report.recognised = true;
    pending_report.values = report.values;
    pending_report.time_text = report.time_text;
    if (report.status != Report::Status::Unchanged)
        pending_report.status = report.status;
    if (report.direction != Report::Direction::Unchanged)
        pending_report.direction = report.direction;
    label_update->request();
}

void Widget::applyReportLabels()
{
    if (!pending_report.recognised)
        return;
    const Report report = std::exchange(pending_report, Report());
    const QStringList &values = report.values;
    showReportValue(ui->label_id, values.at(Report::Card));
    showReportValue(ui->label_machine, values.at(Report::Machine));
    showReportValue(ui->label_sn, values.at(Report::Sn));
    switch (report.status) {
    case Report::Status::Success:
        ui->label_status->setText(tr("Success"));
        break;
    case Report::Status::Fail:
        ui->label_status->setText(tr("Fail"));
        break;
    case Report::Status::Unchanged:
        break;
    }
    switch (report.direction) {
    case Report::Direction::In:
        ui->label_in_out->setText(tr("In"));
        break;
    case Report::Direction::Out:
        ui->label_in_out->setText(tr("Out"));
        break;
    case Report::Direction::Unchanged:
        break;
    }
    showReportValue(ui->label_utc_time, report.time_text);
}

void Widget::build_report_reply(QString &reply, const QStringList &values)
{
    reply.clear();
    reply = Report::build_reply(values, QDateTime::currentSecsSinceEpoch());
}
