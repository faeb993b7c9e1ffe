// The setting tab: finding readers, reading and writing their parameters. The
// slots only move values between the widgets and the plain functions of
// setting_form.h and reply_dispatch.h, and put the results on the wire.
#include "tavrin/widget.h"

#include "protocol/commands.h"
#include "protocol/discovery.h"
#include "protocol/fields.h"
#include "protocol/packet.h"
#include "site/client.h"
#include "site/fieldvalues.h"
#include "site/readerjob.h"
#include "tavrin/reply_dispatch.h"
#include "tavrin/sitetab.h"
#include "ui_widget.h"

#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QHostAddress>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>
#include <QUdpSocket>
#include <algorithm>
#include <climits>
#include <functional>

using namespace proto;

namespace
{

// How long a request waits for its answer before the log says so.
constexpr int ANSWER_WAIT_MS = 2000;

} // namespace

// ---- sending and receiving

void Widget::send_cmd(uint32_t cmdAux, uint32_t cmdId, const uint8_t *data, size_t len, uint32_t ip,
                      uint16_t port)
{
    const std::optional<FramedRequest> r = frameRequest(cmdId, data, len, cmdAux);
    if (!r)
        return;
    const QHostAddress to(ip);
    udp_setting->writeDatagram(reinterpret_cast<const char *>(r->header.data()),
                               qint64(r->header.size()), to, port);
    if (!r->data.empty())
        udp_setting->writeDatagram(reinterpret_cast<const char *>(r->data.data()),
                                   qint64(r->data.size()), to, port);
}

void Widget::on_udp_setting_ready_read()
{
    QElapsedTimer slice;
    slice.start();
    while (udp_setting->hasPendingDatagrams() && slice.elapsed() < READ_SLICE_MS) {
        QByteArray datagram(int(qMax<qint64>(udp_setting->pendingDatagramSize(), 0)),
                            Qt::Uninitialized);
        QHostAddress sender;
        const qint64 n = udp_setting->readDatagram(datagram.data(), datagram.size(), &sender);
        if (n < 0)
            continue;
        handleDatagram(reinterpret_cast<const uint8_t *>(datagram.constData()), size_t(n), sender);
    }
}

void Widget::handleDatagram(const uint8_t *datagram, size_t len, const QHostAddress &sender)
{
    const Received r = validateTavrin(datagram, len);
    if (r.status != RecvStatus::Ok)
        return;
    noteSetReply(r.header.cmdId, sender);
    switch (dispatchReply(r.header.cmdId, r.dataLen, selected_row != -1)) {
    case ReplyAction::SearchReply:
        // A reply nobody asked for is not listed: anyone on the network
        // could otherwise fill the list with made-up readers.
        if (search_window.accept(clock.elapsed(), sender.toIPv4Address()))
            handleSearchReply(r.data, r.dataLen, r.header.cmdAux);
        break;
    case ReplyAction::ParameterReply:
        handleParameterReply(r.data, r.dataLen, sender);
        break;
    case ReplyAction::ExternalSetOk:
        write_timer->stop();
        logReceived(tr("%1 set exteral parameter success!"));
        break;
    case ReplyAction::FormatSetOk:
        write_timer->stop();
        logReceived(tr("%1 set format parameter success!"));
        break;
    case ReplyAction::NetworkSetOk:
        write_timer->stop();
        logReceived(tr("%1 set network parameter success!"));
        break;
    case ReplyAction::Ignore:
        break;
    }
}

// ---- finding readers

void Widget::createAnswerTimers()
{
    // The line is put together when the wait ends, in the language shown then.
    const auto unanswered = [this](const QString &what, const QByteArray &reader) {
        logLine(what + QLatin1Char(' ') +
                    tr("Check the cable, that this computer and the readers are on the same "
                       "network, that the firewall lets UDP ports 24582 and 24680 through, and "
                       "that no other program uses UDP port 24582."),
                QString::fromUtf8(reader));
    };
    const auto make = [this](const std::function<void()> &expired) {
        auto *timer = new QTimer(this);
        timer->setSingleShot(true);
        timer->setInterval(ANSWER_WAIT_MS);
        connect(timer, &QTimer::timeout, this, expired);
        return timer;
    };
    search_timer = make([this, unanswered] {
        unanswered(tr("%1 No reader answered the search within 2 s."), QByteArray());
    });
    read_timer = make(
        [this, unanswered] { unanswered(tr("%1 %2 did not answer within 2 s."), read_reader); });
    write_timer = make([this, unanswered] {
        unanswered(tr("%1 %2 did not answer within 2 s."), write_reader);
        // A journaled Set without its last acknowledgement ends here.
        if (journaled_set.attempt &&
            journaled_set.outcome.commands.back() != site::CommandState::Acknowledged)
            finishJournaledSet(nullptr);
    });
}

void Widget::on_pushButton_search_device_clicked()
{
    // Without the search port no answer can arrive: try again (the program
    // holding it may have ended), or say again why not.
    if (udp_setting->state() != QAbstractSocket::BoundState && !bindSettingSocket())
        return;
    // Networks joined since the last search are searched too.
    collectInterfaces();
    if (interface_list.isEmpty()) {
        // Deliberately in English in every language.
        logLine(QStringLiteral("%1 Computer no ethernet card!"));
        return;
    }
    std::vector<SearchWindow::Network> networks;
    for (const InterfaceAddress &a : interface_list) {
        const uint32_t broadcast = ~a.netmask | a.ip;
        send_cmd(0, CMD_SEARCH, nullptr, 0, broadcast, portOf(CMD_SEARCH));
        networks.push_back({a.ip, a.netmask, broadcast});
    }
    search_window.opened(clock.elapsed(), std::move(networks));
    search_replies.clear();
    twin_names.clear();
    search_timer->start();
    search_window_timer->start(int(SEARCH_REPLY_WINDOW_MS) + 1);
}

void Widget::logIgnoredReplies()
{
    const uint64_t ignored = search_window.takeIgnored();
    if (ignored > 0)
        logLine(tr("%1 %n search replies were ignored: no search of this window asked for them",
                   nullptr, int(qMin<uint64_t>(ignored, INT_MAX))));
}

void Widget::handleSearchReply(const uint8_t *data, size_t len, uint32_t cmdAux)
{
    if (len != DISCOVER_DEV_LEN)
        return;
    search_timer->stop();
    const int rows = ui->listWidget_device->count();
    const DISCOVER_DEV_T reply = DISCOVER_DEV_T::fromBytes(data, len);
    DeviceRecord record;
    record.name = QByteArray::fromStdString(reply.name());
    record.ip = reply.ip();
    record.cmdAux = cmdAux;
    const QString name = QString::fromUtf8(record.name);
    int broadcasts = 0;
    for (const InterfaceAddress &a : qAsConst(interface_list))
        if ((a.ip & a.netmask) == (record.ip & a.netmask))
            ++broadcasts;
    if (++search_replies[qMakePair(record.name, record.ip)] > qMax(broadcasts, 1))
        twin_names.insert(record.name);

    const int i = find_device(record.name);
    if (i < 0) {
        if (device_list.size() >= MAX_READERS) {
            if (!list_full_logged)
                logLine(tr("%1 the list holds %n readers; further readers are not listed", nullptr,
                           MAX_READERS));
            list_full_logged = true;
            return;
        }
        device_list.insert(rows, record);
        device_index.insert(record.name, rows);
        ui->listWidget_device->addItem(name);
        logReceived(tr("%1 new device %2"), name);
        return;
    }
    record.loaded = device_list.at(i).loaded;
    record.parameters = device_list.at(i).parameters;
    device_list[i] = record;
    logReceived(tr("%1 device %2"), name);
}

int Widget::find_device(const QByteArray &name) const
{
    return device_index.value(name, -1);
}

void Widget::forgetReaders()
{
    for (QTimer *timer : {search_timer, read_timer, write_timer, search_window_timer})
        timer->stop();
    search_window = SearchWindow();
    device_list.clear();
    device_index.clear();
    // Emits a row change to -1, which clears selected_row.
    ui->listWidget_device->clear();
    selected_row = -1;
    list_full_logged = false;
    search_replies.clear();
    twin_names.clear();
    read_reader.clear();
    write_reader.clear();
    read_at.clear();
}

// ---- reading parameters

bool Widget::selectRow()
{
    selected_row = ui->listWidget_device->currentRow();
    if (selected_row < 0 || selected_row >= device_list.size()) {
        logLine(tr("%1 Please select device!"));
        return false;
    }
    // A unicast to an address two readers hold reaches whichever one the
    // neighbour table names: neither can be read or written for sure.
    const DeviceRecord &selected = device_list.at(selected_row);
    QStringList sharing;
    for (const DeviceRecord &r : qAsConst(device_list)) {
        if (r.ip != selected.ip)
            continue;
        sharing << QString::fromUtf8(r.name);
        // One row, two readers.
        if (twin_names.contains(r.name))
            sharing << QString::fromUtf8(r.name);
    }
    if (sharing.size() > 1) {
        sharing.sort();
        logLine(tr("%1 Two readers hold one address: %2. Nothing was sent; unplug one, give the "
                   "other a new address, then plug the first back in."),
                QStringLiteral("%1 (%2)").arg(sharing.join(QStringLiteral(", ")),
                                              QHostAddress(selected.ip).toString()));
        return false;
    }
    return true;
}

void Widget::on_listWidget_device_currentRowChanged(int currentRow)
{
    selected_row = currentRow;
    if (currentRow < 0 || currentRow >= device_list.size())
        return;
    // A reader read once is not asked again on later selections; the form
    // shows its values as they were read and set, so that a Set never sends
    // another reader's values to it.
    if (device_list.at(currentRow).loaded != 1)
        on_pushButton_get_parameter_clicked();
    else
        showForm(formFromImage(device_list.at(currentRow).parameters));
}

void Widget::on_pushButton_get_parameter_clicked()
{
    if (!selectRow())
        return;
    const uint32_t ip = device_list.at(selected_row).ip;
    send_cmd(0, CMD_GET_VERSION, nullptr, 0, ip, portOf(CMD_GET_VERSION));
    send_cmd(0, CMD_GET_PARAMETERS, nullptr, 0, ip, portOf(CMD_GET_PARAMETERS));
    read_reader = device_list.at(selected_row).name;
    read_timer->start();
    logLine(tr("%1 get parameter"));
}

void Widget::handleParameterReply(const uint8_t *data, size_t len, const QHostAddress &sender)
{
    if (selected_row < 0 || selected_row >= device_list.size() || len < PARAMETER_BLOCK_LEN)
        return;
    DeviceRecord record = device_list.at(selected_row);
    // Only the selected reader's block may fill the form: a late reply of a
    // reader selected before, or a stray sender, is not applied to this one.
    bool ipv4 = false;
    if (sender.toIPv4Address(&ipv4) != record.ip || !ipv4)
        return;

    const ParameterBlock block = ParameterBlock::fromBytes(data, len);
    read_timer->stop();
    storeParameterReply(record.parameters, block);
    showForm(formFromBlock(block));
    record.loaded = 1;
    device_list[selected_row] = record;
    read_at.insert(record.name, clock.elapsed());
    logReceived(tr("%1 get parameter success!"));
}

namespace
{

// A value read from a reader is shown whole, even when it is longer than the
// form lets the user type (a pulse of 10 ms or more, a long hexadecimal affix,
// a port above 65535): cutting it would silently send another value back with
// the next Set. Values that fit get the form's own limit again.
void showWhole(QLineEdit *edit, const QString &text)
{
    const char *const key = "formMaxLength";
    if (!edit->property(key).isValid())
        edit->setProperty(key, edit->maxLength());
    edit->setMaxLength(qMax(edit->property(key).toInt(), int(text.size())));
    edit->setText(text);
}

} // namespace

namespace
{

// The widget of control `c` in `parent`; it is there as long as widget.ui
// names it as the table does (the window test walks the whole table).
template <class T> T *controlWidget(const QWidget *parent, const FormControl &c)
{
    return parent->findChild<T *>(QLatin1String(c.widget));
}

} // namespace

void Widget::showForm(const FormValues &form)
{
    for (const FormControl &c : formControls()) {
        const ControlValue v = form.value(QLatin1String(c.field));
        if (auto *box = controlWidget<QComboBox>(this, c))
            box->setCurrentIndex(v.index);
        else if (auto *check = controlWidget<QCheckBox>(this, c))
            check->setChecked(v.checked);
        else if (auto *edit = controlWidget<QLineEdit>(this, c))
            showWhole(edit, v.text);
    }
    // The box does not signal when the reply repeats the type it shows already;
    // the controls follow the reader's type all the same.
    applyOutputControls(ui->comboBox_output_type->currentIndex());
    // The Site tab sends only what is edited from here on.
    if (site_tab)
        site_tab->setFilledForm(readForm(), true);
}

void Widget::on_comboBox_output_type_currentIndexChanged(int index)
{
    applyOutputControls(index);
}

void Widget::applyOutputControls(int output_type_index)
{
    const std::optional<OutputControls> enabled = outputControls(output_type_index);
    if (!enabled)
        return;
    for (const FormControl &c : formControls())
        if (c.use != OutputUse::Any)
            if (QWidget *w = controlWidget<QWidget>(this, c))
                w->setEnabled(enabled->enables(c.use));
}

// ---- writing parameters

FormValues Widget::readForm() const
{
    FormValues form;
    for (const FormControl &c : formControls()) {
        ControlValue v;
        if (auto *box = controlWidget<QComboBox>(this, c)) {
            v.index = box->currentIndex();
            v.text = box->currentText();
        } else if (auto *check = controlWidget<QCheckBox>(this, c)) {
            v.checked = check->isChecked();
        } else if (auto *edit = controlWidget<QLineEdit>(this, c)) {
            v.text = edit->text();
        }
        form.insert(QLatin1String(c.field), v);
    }
    return form;
}

QString Widget::fieldCaption(const QString &field) const
{
    const FormControl *c = formControl(field);
    const QLabel *label = c ? findChild<QLabel *>(QLatin1String(c->caption)) : nullptr;
    return label ? label->text() : QString();
}

namespace
{

// A reader's values older than this make a Set warn.
constexpr qint64 FORM_AGE_WARNING_MS = 60 * 1000;

} // namespace

void Widget::warnBeforeSet(const DeviceRecord &record, const std::vector<Command> &commands)
{
    if (record.loaded != 1)
        return;
    const auto readAt = read_at.constFind(record.name);
    if (readAt != read_at.constEnd() && clock.elapsed() - *readAt > FORM_AGE_WARNING_MS)
        logLine(tr("%1 Warning: the values of %2 were read more than a minute ago; another "
                   "tool may have changed them since. Get parameter reads them again."),
                QString::fromUtf8(record.name));
    if (!openCheckClient())
        return;
    // Asked before the Set's own requests go out, so that the reader answers
    // with what it held before them.
    const ParameterBlock before = blockOf(record.parameters);
    const ParameterBlock sent = afterCommands(before, commands);
    QPointer<Widget> self(this);
    const QString name = QString::fromUtf8(record.name);
    site::readBlock(
        check_client, record.ip, [self, before, sent, commands, name](const site::BlockResult &r) {
            if (!self || !r.ok)
                return;
            const QStringList changed = changedSince(before, sent, r.block, commands);
            if (!changed.isEmpty())
                self->logLine(tr("%1 Warning: %2 had changed since it was read, and the Set "
                                 "wrote the form's values over it"),
                              name + QStringLiteral(" (") + changed.join(QStringLiteral(", ")) +
                                  QLatin1Char(')'));
        });
}

bool Widget::sendGroup(const GroupRequests &group, uint32_t ip)
{
    if (!group.invalid.isEmpty()) {
        logLine(tr("%1 %2 is not valid, nothing of this group was sent!"),
                fieldCaption(group.invalid));
        return false;
    }
    for (const Command &c : group.commands)
        send_cmd(0, c.cmdId, c.data.data(), c.data.size(), ip, portOf(c.cmdId));
    write_reader = device_list.at(selected_row).name;
    write_timer->start();
    return true;
}

void Widget::on_pushButton_set_network_clicked()
{
    if (!selectRow())
        return;
    DeviceRecord record = device_list.at(selected_row);
    const DeviceRecord read = record;
    // The record's own name bytes, exactly as the reader sent them.
    const GroupRequests group =
        groupRequests(FormGroup::Network, readForm(), record.parameters, record.name);
    if (group.invalid.isEmpty()) {
        if (!journalSet(read, group.commands))
            return;
        warnBeforeSet(read, group.commands);
    }
    if (!sendGroup(group, record.ip))
        return;
    // A reader given a fixed address answers there from now on: the record
    // follows it, so later reads and writes reach the same reader.
    const uint32_t sent = record.parameters.u32(field::ip);
    const bool moved = ui->comboBox_dhcp->currentIndex() == 0 && sent != 0 && sent != record.ip;
    if (moved)
        record.ip = sent;
    device_list[selected_row] = record;
    logLine(tr("%1 set network"));
    if (moved)
        logLine(tr("%1 The reader now has the address %2; later requests go there."),
                QHostAddress(sent).toString());
}

void Widget::on_pushButton_set_format_clicked()
{
    if (!selectRow())
        return;
    DeviceRecord record = device_list.at(selected_row);
    const DeviceRecord read = record;
    const GroupRequests group = groupRequests(FormGroup::Format, readForm(), record.parameters);
    if (group.invalid.isEmpty()) {
        if (!journalSet(read, group.commands))
            return;
        warnBeforeSet(read, group.commands);
    }
    if (!sendGroup(group, record.ip))
        return;
    device_list[selected_row] = record;
    logLine(tr("%1 set format"));
}

void Widget::on_pushButton_set_exteral_clicked()
{
    if (!selectRow())
        return;
    DeviceRecord record = device_list.at(selected_row);
    const DeviceRecord read = record;
    const GroupRequests group = groupRequests(FormGroup::External, readForm(), record.parameters);
    if (group.invalid.isEmpty()) {
        if (!journalSet(read, group.commands))
            return;
        warnBeforeSet(read, group.commands);
    }
    if (!sendGroup(group, record.ip))
        return;
    device_list[selected_row] = record;
    logLine(tr("%1 set exteral parameter"));
}
