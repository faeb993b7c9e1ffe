// The main window of tavrin: the setting tab (search, read and write readers'
// parameters), the test tab (a stand-in server for reader reports), the
// language row and the log pane. Its implementation is split by concern:
//   widget.cpp           construction, destruction, log line
//   widget_setting.cpp   search, dispatch, reading and writing parameters
//   widget_testtab.cpp   the test listener and reader reports
//   widget_language.cpp  the language switch
#pragma once

#include "protocol/searchwindow.h"
#include "site/report.h"
#include "site/writeresult.h"
#include "tavrin/device_record.h"
#include "tavrin/setting_form.h"

#include <QAbstractSocket>
#include <QElapsedTimer>
#include <QHash>
#include <QList>
#include <QNetworkInterface>
#include <QPair>
#include <QSet>
#include <QStringList>
#include <QWidget>

QT_BEGIN_NAMESPACE
namespace Ui
{
class Widget;
}
class QTcpServer;
class QTcpSocket;
class QUdpSocket;
class QTranslator;
class QHostAddress;
class QLabel;
class QTimer;
QT_END_NAMESPACE
class PacedUpdate;
class SiteJournal;
class SiteTab;
namespace site
{
class Client;
struct BlockResult;
} // namespace site

class Widget : public QWidget
{
    Q_OBJECT

public:
    explicit Widget(QWidget *parent = nullptr);
    ~Widget() override;

    // Test tab: report parsing and the reply (thin wrappers over the plain
    // functions of report.h; parse_report_request also fills the labels).
    bool parse_report_request(QString request, QStringList &values);
    void build_report_reply(QString &reply, const QStringList &values);

    // One datagram received on the configuration socket, as the ready-read
    // slot hands each one on: checked, then dispatched by command id.
    void handleDatagram(const uint8_t *datagram, size_t len, const QHostAddress &sender);

    // First index of device_list whose name equals `name` byte for byte, or -1.
    int find_device(const QByteArray &name) const;

    // Back to the readers of a new window: none listed or selected, no search
    // under way, no answer awaited. For a window that serves many separate
    // runs (the offscreen fuzzing harness); nothing in the window calls it.
    void forgetReaders();

    // The log pane keeps the newest this many lines, each of at most
    // LOG_LINE_CHARS characters (a longer one is cut and ends in "…").
    static constexpr int LOG_LINE_LIMIT = 4000;
    static constexpr int LOG_LINE_CHARS = 1024;

    // The most readers the list holds; search replies of further readers are
    // not listed (one log line says so).
    static constexpr int MAX_READERS = 10000;

    // The most a report connection buffers before the tab reads it: a peer
    // that sends without pause is held back by the connection itself instead
    // of growing the window's memory, and no read is larger than this. A
    // report, even one with a 64 KB card value, is far smaller.
    static constexpr qint64 TCP_READ_LIMIT = 256 * 1024;

protected:
    // Elides a report label's text again when its width changes.
    bool eventFilter(QObject *watched, QEvent *event) override;

private slots:
    void on_pushButton_open_clicked();
    void on_pushButton_close_clicked();
    void on_tcp_client_connect();
    void on_tcp_ready_read();
    void on_tcp_disconnected();
    void on_tcp_error(QAbstractSocket::SocketError err);
    void on_udp_ready_read();
    void on_language_change(int index);
    void on_pushButton_clear_clicked();
    void on_udp_setting_ready_read();
    void on_pushButton_search_device_clicked();
    void on_pushButton_get_parameter_clicked();
    void on_pushButton_set_network_clicked();
    void on_pushButton_set_format_clicked();
    void on_pushButton_set_exteral_clicked();
    void on_comboBox_output_type_currentIndexChanged(int index);
    void on_listWidget_device_currentRowChanged(int currentRow);

private:
    // ---- widget_language.cpp
    // In a right-to-left language, the choice items written left to right
    // ("C#", "8H10D") keep their order: a trailing "#" would otherwise be
    // laid out on the item's left. Called after each translation of the form.
    void keepChoiceItemsLeftToRight();

    // ---- widget.cpp: lifecycle and log line
    // Appends one line to the log pane: `format` is an already translated text
    // whose %1 becomes the local date and time (Qt::TextDate) and whose %2, when
    // present, becomes `arg`.
    void logLine(const QString &format, const QString &arg = QString());
    // The same for what arrives from the network: the lines of one burst
    // reach the pane together (PacedUpdate).
    void logReceived(const QString &format, const QString &arg = QString());
    // Every line of the log pane goes through here, `at_once` (the answer to a
    // user's action) or with its burst; the pane keeps the newest LOG_LINE_LIMIT.
    void appendLog(const QString &whole, bool at_once);
    // Appends the oldest waiting lines to the pane, at most LOG_APPEND_PART of
    // them; the rest follow on the next passes (log_update).
    void show_pending_log();
    void collectInterfaces();
    void addSiteTab();
    // Binds udp_setting to the search port; false (and the log line saying
    // what to do) when another program holds it.
    bool bindSettingSocket();
    // Writes the log pane's text to a file the user picks.
    void save_log();
    // Logs how many search replies were ignored since the last such line.
    void logIgnoredReplies();

    // Log lines and report labels are shown at most once per this interval
    // while events keep coming.
    static constexpr int UI_UPDATE_INTERVAL_MS = 25;
    // The most log lines one pass appends (about a millisecond's work).
    static constexpr int LOG_APPEND_PART = 500;
    // A ready-read pass reads datagrams for at most this long, then lets the
    // event loop paint and serve the rest; the socket signals again for what
    // is left.
    static constexpr int READ_SLICE_MS = 10;

    // ---- widget_testtab.cpp
    // The labels follow `report` (values as received, status and direction
    // only when the report sets them), together with the reports of its burst.
    void showReport(const Report &report);
    void applyReportLabels();

    // ---- widget_setting.cpp
    void send_cmd(uint32_t cmdAux, uint32_t cmdId, const uint8_t *data, size_t len, uint32_t ip,
                  uint16_t port);
    void handleSearchReply(const uint8_t *data, size_t len, uint32_t cmdAux);
    void handleParameterReply(const uint8_t *data, size_t len, const QHostAddress &sender);
    // Sets selected_row from the list; false (and the log line) when no row is selected.
    bool selectRow();
    // The form's controls, by the table of setting_form.h.
    FormValues readForm() const;
    void showForm(const FormValues &form);
    void applyOutputControls(int output_type_index);
    // Sends a group's requests to the reader at `ip`, each to its command's
    // port; false (and the log line naming the field) when a field stopped them.
    bool sendGroup(const GroupRequests &group, uint32_t ip);
    // The caption of the control that shows `field`.
    QString fieldCaption(const QString &field) const;
    // Before a Set sends `commands` to `record` (its image as it was before
    // this Set): a log line when its values were read more than a minute ago,
    // and one when a read on a socket of its own shows that the reader's
    // values of those commands had changed since they were read. The Set
    // sends what it always sends either way.
    void warnBeforeSet(const DeviceRecord &record, const std::vector<Command> &commands);
    // ---- widget_journal.cpp: the journal of the setting tab's writes
    // Records a Set's intent (each field of the group's slices, before →
    // after) before anything of it is sent. When the journal cannot take it,
    // asks whether to write without recording it; false when the answer is
    // Cancel (nothing may be sent then).
    bool journalSet(const DeviceRecord &read, const std::vector<Command> &commands);
    // A reply on the configuration socket: an acknowledgement of a journaled
    // Set's command from its reader.
    void noteSetReply(uint32_t cmdId, const QHostAddress &sender);
    // The journaled Set's outcome: once the last command is acknowledged the
    // reader's block is read back on check_client and compared; a Set whose
    // acknowledgement never came ends when its answer wait does.
    void readBackJournaledSet();
    void finishJournaledSet(const site::BlockResult *readBack);
    bool openCheckClient();

    // One single-shot timer per request kind: a search, a read and a write
    // that get no answer within two seconds say so in the log. A late answer
    // is still taken.
    void createAnswerTimers();

    // ---- widget_testtab.cpp
    // Shows a value a reader sent in one of the report labels: cut to the
    // label's width, whole in its tooltip, so no report can widen the window.
    void showReportValue(QLabel *label, const QString &text);
    // The labels that show a report's values (ID, Machine, SN, Time).
    QList<QLabel *> reportValueLabels() const;

    Ui::Widget *ui = nullptr;
    QTcpServer *tcp_server = nullptr;
    QTcpSocket *tcp_client = nullptr;
    QUdpSocket *udp_server = nullptr;
    QUdpSocket *udp_setting = nullptr;
    QList<DeviceRecord> device_list;
    int32_t selected_row = -1;
    QTranslator *translator = nullptr;
    QList<InterfaceAddress> interface_list;
    QList<QNetworkInterface> network_interfaces;

    // Index of each name in device_list (entries are only appended or replaced).
    QHash<QByteArray, int> device_index;
    QStringList pending_log;
    PacedUpdate *log_update = nullptr;
    // The labels' values not yet shown, merged over a burst.
    Report pending_report;
    PacedUpdate *label_update = nullptr;

    // The third tab, a window on the site library (sitetab.h).
    SiteTab *site_tab = nullptr;
    QTimer *search_timer = nullptr;
    QTimer *read_timer = nullptr;
    QTimer *write_timer = nullptr;
    QByteArray read_reader, write_reader; // names of the readers awaited
    // When each reader's values were last read into the form (clock's time).
    QHash<QByteArray, qint64> read_at;
    // Reads blocks for warnBeforeSet, apart from udp_setting.
    site::Client *check_client = nullptr;
    // The site's journal, shared with the Site tab.
    SiteJournal *journal = nullptr;
    // The journaled Set whose outcome is awaited (attempt 0: none).
    struct JournaledSet {
        qint64 attempt = 0;
        site::WriteOutcome outcome;
    } journaled_set;

    // Search replies are taken only for a few seconds after a search and from
    // the networks it went to; search_window_timer writes the count of those
    // ignored when the time is up.
    proto::SearchWindow search_window;
    QElapsedTimer clock;
    QTimer *search_window_timer = nullptr;
    bool list_full_logged = false;
    // Replies to the last search per name and address. A reader answers once
    // per broadcast that reaches it; more replies than that are two readers
    // with one name at one address, which the list shows as one row.
    QHash<QPair<QByteArray, uint32_t>, int> search_replies;
    QSet<QByteArray> twin_names;
};
