// The test tab: a stand-in server for reader reports.
#include "widget.h"

void Widget::on_pushButton_open_clicked() {}

void Widget::on_pushButton_close_clicked() {}

void Widget::on_tcp_client_connect() {}

void Widget::on_tcp_ready_read() {}

void Widget::on_tcp_disconnected() {}

void Widget::on_tcp_error(QAbstractSocket::SocketError) {}

void Widget::on_udp_ready_read() {}

void Widget::on_pushButton_clear_clicked() {}

// Every request gives false, and the list passed by reference keeps what it held before the call.
bool Widget::parse_report_request(QString, QStringList &)
{
    return false;
}

// The reply string stays as the caller passed it, whatever the list holds.
void Widget::build_report_reply(QString &, const QStringList &) {}
