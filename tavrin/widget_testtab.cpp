// The test tab: a stand-in server for reader reports. The user opens a TCP or
// UDP listener on a port; each report that arrives is shown in the tab's labels
// and answered the way an access-control server would (report.h).
#include "widget.h"

#include "report.h"
#include "ui_widget.h"

#include <QDateTime>
#include <QEvent>
#include <QHostAddress>
#include <QLabel>
#include <QNetworkDatagram>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUdpSocket>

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
        ui->plainTextEdit_result->appendPlainText(tr("port must less then %1").arg(highest_port));
        return;
    }
    // Port 0, or text that is no number, would open a port the system picks
    // and that no reader knows.
    if (!ok || port == 0) {
        ui->plainTextEdit_result->appendPlainText(
            tr("port must be a whole number from 1 to %1").arg(highest_port));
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
        const QString now = QDateTime::currentDateTime().toString(Qt::TextDate);
        ui->plainTextEdit_result->appendPlainText(
            tr("%1 port %2 could not be opened: %3").arg(now, QString::number(port), failure));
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
    // One connection at a time: the newest reader wins.
    if (tcp_client) {
        delete tcp_client;
        tcp_client = nullptr;
    }
    tcp_client = tcp_server->nextPendingConnection();
    if (!tcp_client)
        return;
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
    QStringList values;
    if (!parse_report_request(Report::decode(connection->readAll()), values))
        return;
    QString reply;
    build_report_reply(reply, values);
    connection->write(Report::encode_reply(reply));
    connection->flush();
    ui->plainTextEdit_result->appendPlainText(QDateTime::currentDateTime().toString(Qt::TextDate) +
                                              QLatin1Char(' ') + values.value(Report::Card));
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
    while (udp_server && udp_server->hasPendingDatagrams()) {
        const QNetworkDatagram datagram = udp_server->receiveDatagram();
        QStringList values;
        if (!parse_report_request(Report::decode(datagram.data()), values))
            continue;
        QString reply;
        build_report_reply(reply, values);
        udp_server->writeDatagram(Report::encode_reply(reply), datagram.senderAddress(),
                                  quint16(datagram.senderPort()));
        udp_server->flush();
    }
}

void Widget::on_pushButton_clear_clicked()
{
    for (QLabel *l : report_value_labels())
        show_report_value(l, QString());
    ui->label_status->clear();
    ui->label_in_out->clear();
}

void Widget::show_report_value(QLabel *label, const QString &text)
{
    label->setToolTip(text);
    label->setText(label->fontMetrics().elidedText(text, Qt::ElideRight, label->width()));
}

QList<QLabel *> Widget::report_value_labels() const
{
    return {ui->label_id, ui->label_machine, ui->label_sn, ui->label_utc_time};
}

bool Widget::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Resize) {
        for (QLabel *l : report_value_labels())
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

    show_report_value(ui->label_id, values.at(Report::Card));
    show_report_value(ui->label_machine, values.at(Report::Machine));
    show_report_value(ui->label_sn, values.at(Report::Sn));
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
    show_report_value(ui->label_utc_time, report.time_text);
    return true;
}

void Widget::build_report_reply(QString &reply, const QStringList &values)
{
    reply.clear();
    const qint64 now = QDateTime::currentDateTime().toMSecsSinceEpoch() / 1000;
    reply = Report::build_reply(values, now);
}
