// The Site tab's inventory as plain data: replies merged into one row per
// reader, rows sharing a name or an address marked, readers not heard greyed,
// the sort keys, the filter over every column and the CSV export.
#include "tavrin/siteinventorymodel.h"
#include "tavrin/sitetableproxy.h"
#include "tavrin/table_time.h"

#include <QtTest>

using namespace proto;

namespace
{

// One reply in short form, so a test can list readers as brace literals. The address stays dotted
// text until record() turns it into a number, and the pointers must outlive the list, which string
// literals do.
struct Heard {
    const char *name;
    const char *ip;
    quint16 port;
    const char *server;
};

uint32_t ip(const char *dotted)
{
    const QStringList o = QString::fromLatin1(dotted).split('.');
    return o[0].toUInt() << 24 | o[1].toUInt() << 16 | o[2].toUInt() << 8 | o[3].toUInt();
}

DISCOVER_DEV_T record(const Heard &h)
{
    ParameterBlock g;
    g.setU32(field::ip, ip(h.ip));
    g.setU32(field::netmask, ip("255.255.255.0"));
    g.setU32(field::gateway, ip("192.0.2.1"));
    g.setText(field::server_addr, h.server);
    g.setU32(field::server_port, h.port);
    return DISCOVER_DEV_T::make(h.name, g);
}

// Base time of the replies, from which the tests count seconds or minutes. The expected Seen texts
// are written out from it, so T0.addSecs(5) must read 08:00:05.
const QDateTime T0(QDate(2026, 12, 15), QTime(8, 0, 0));

// One finished refresh in which `heard` answered, in this order.
void refresh(SiteInventoryModel &m, const QList<Heard> &heard, int minute = 0)
{
    // The begin and end calls bracket one round of replies: a row already in the model that gets
    // no reply between them counts as silent once endRefresh() has run. All replies of a round
    // carry the same time, so minute 1 gives 08:01:00.
    m.beginRefresh();
    for (const Heard &h : heard)
        m.addReply(record(h), T0.addSecs(60 * minute));
    m.endRefresh();
}

// An invalid QVariant turns into an empty string here, so a cell with no tooltip or no text
// compares equal to "".
QString cell(const SiteInventoryModel &m, int row, int column, int role = Qt::DisplayRole)
{
    return m.index(row, column).data(role).toString();
}

// Takes the base model class so that it can read the proxy, giving the texts in the order the view
// would show them, after sorting and filtering.
QStringList texts(const QAbstractItemModel &m, int column)
{
    QStringList out;
    for (int r = 0; r < m.rowCount(); ++r)
        out << m.index(r, column).data().toString();
    return out;
}

} // namespace

// Lets a list of Heard be a test data column for addColumn and QFETCH. The macro has to stand at
// global scope, hence after the unnamed namespace is closed.
Q_DECLARE_METATYPE(QList<Heard>)

class TestSiteInventory : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs each private slot as a test, except that a slot ending in _data supplies the
    // rows for the slot of the same name without the suffix. Rename the two together.
    void merge();
    void duplicates_data();
    void duplicates();
    void duplicateClearedWhenAddressMoves();
    void greyedNotDropped();
    void sortKeys_data();
    void sortKeys();
    void filterMatchesAnyColumn_data();
    void filterMatchesAnyColumn();
    void csv();
    void timesFollowTheLanguage_data();
    void timesFollowTheLanguage();
};

// A reader heard on two networks, or twice, is one row whose values are
// those of its latest reply; the columns show its network group.
void TestSiteInventory::merge()
{
    SiteInventoryModel m;
    m.beginRefresh();
    m.addReply(record({"R1", "192.0.2.11", 80, "10.0.0.5"}), T0);
    m.addReply(record({"R2", "192.0.2.12", 80, "10.0.0.5"}), T0);
    // Same name and address as the first reply, so it lands in row 0 and replaces the port, server
    // and time there. addReply() returns the row it wrote, which is then used to set the firmware.
    const int again = m.addReply(record({"R1", "192.0.2.11", 8080, "srv.example"}), T0.addSecs(5));
    m.endRefresh();
    m.setFirmware(again, "ver_client1_1.1");

    QCOMPARE(m.rowCount(), 2);
    QCOMPARE(again, 0);
    const QStringList row0 = {"R1",
                              "192.0.2.11",
                              "Static",
                              "255.255.255.0",
                              "192.0.2.1",
                              "srv.example",
                              "8080",
                              "ver_client1_1.1",
                              "12/15/2026 08:00:05",
                              "",
                              "",
                              ""}; // no report heard
    // The expected list is indexed by column number, so it needs one entry per column in the
    // model's order. A new column needs a new entry here, or row0[c] runs past the end.
    for (int c = 0; c < SiteInventoryModel::ColumnCount; ++c)
        QCOMPARE(cell(m, 0, c), row0[c]);
    QCOMPARE(m.find("R2", ip("192.0.2.12")), 1);
    // A row is identified by name and address together: both values exist in the model, but in
    // different rows, so nothing is found.
    QCOMPARE(m.find("R2", ip("192.0.2.11")), -1);
}

void TestSiteInventory::duplicates_data()
{
    QTest::addColumn<QList<Heard>>("heard");
    QTest::addColumn<QStringList>("tooltips"); // per row; "" = not marked

    QTest::newRow("distinct") << QList<Heard>{{"R1", "192.0.2.11", 80, ""},
                                              {"R2", "192.0.2.12", 80, ""}}
                              << QStringList{"", ""};
    QTest::newRow("same address") << QList<Heard>{{"R1", "192.0.2.11", 80, ""},
                                                  {"R2", "192.0.2.11", 80, ""},
                                                  {"R3", "192.0.2.13", 80, ""}}
                                  << QStringList{"Address 192.0.2.11 is also held by R2",
                                                 "Address 192.0.2.11 is also held by R1", ""};
    // The same name at two addresses stays two rows; only a reply matching in both is merged.
    QTest::newRow("same name") << QList<Heard>{{"R1", "192.0.2.11", 80, ""},
                                               {"R1", "192.0.2.12", 80, ""}}
                               << QStringList{"Name R1 is also used by the reader at 192.0.2.12",
                                              "Name R1 is also used by the reader at 192.0.2.11"};
    // The first row shares its address with the third and its name with the second, so its tooltip
    // has two lines, address first. The other two rows share just one thing each and get one line.
    QTest::newRow("both, three rows")
        << QList<Heard>{{"R1", "192.0.2.11", 80, ""},
                        {"R1", "192.0.2.12", 80, ""},
                        {"R2", "192.0.2.11", 80, ""}}
        << QStringList{"Address 192.0.2.11 is also held by R2\n"
                       "Name R1 is also used by the reader at 192.0.2.12",
                       "Name R1 is also used by the reader at 192.0.2.11",
                       "Address 192.0.2.11 is also held by R1"};
}

// Every row involved is marked, whichever came first, and says with whom.
void TestSiteInventory::duplicates()
{
    QFETCH(QList<Heard>, heard);
    QFETCH(QStringList, tooltips);
    SiteInventoryModel m;
    // Must be attached before the refresh to catch its signals. Row 0 is added before any row it
    // could clash with, so its mark can only come from a later reply, and a view learns of that
    // through dataChanged.
    QSignalSpy changed(&m, &QAbstractItemModel::dataChanged);
    refresh(m, heard);
    QCOMPARE(m.rowCount(), tooltips.size());
    for (int row = 0; row < m.rowCount(); ++row) {
        const bool marked = !tooltips[row].isEmpty();
        QCOMPARE(m.index(row, SiteInventoryModel::Address)
                     .data(SiteInventoryModel::DuplicateRole)
                     .toBool(),
                 marked);
        QCOMPARE(cell(m, row, SiteInventoryModel::Name, Qt::ToolTipRole), tooltips[row]);
        // A row marked by a later reply was told to the view.
        if (marked && row == 0)
            QVERIFY(!changed.isEmpty());
    }
}

// A reader given a new address no longer shares the old one.
void TestSiteInventory::duplicateClearedWhenAddressMoves()
{
    SiteInventoryModel m;
    refresh(m, {{"R1", "192.0.2.11", 80, ""}, {"R2", "192.0.2.11", 80, ""}});
    QVERIFY(m.index(0, 0).data(SiteInventoryModel::DuplicateRole).toBool());
    const DISCOVER_DEV_T moved = record({"R2", "192.0.2.20", 80, ""});
    // Changes row 1 in place, without a reply or a refresh. The marks must be worked out again for
    // row 0 too, which was not touched itself, and find() must know the row by its new address.
    m.setNetworkGroup(1, moved.networkGroup());
    QCOMPARE(cell(m, 1, SiteInventoryModel::Address), QString("192.0.2.20"));
    QVERIFY(!m.index(0, 0).data(SiteInventoryModel::DuplicateRole).toBool());
    QVERIFY(!m.index(1, 0).data(SiteInventoryModel::DuplicateRole).toBool());
    QCOMPARE(m.find("R2", ip("192.0.2.20")), 1);
}

// A reader silent in the last refresh stays, greyed, with its last values;
// it comes back to normal as soon as it answers again.
void TestSiteInventory::greyedNotDropped()
{
    SiteInventoryModel m;
    SiteTableProxy view;
    view.setSourceModel(&m);
    const auto stale = [&](int row) {
        return m.index(row, SiteInventoryModel::Port).data(SiteInventoryModel::StaleRole).toBool();
    };
    refresh(m, {{"R1", "192.0.2.11", 80, ""}, {"R2", "192.0.2.12", 80, ""}});
    QVERIFY(!stale(0) && !stale(1));
    // Greying is read from the proxy, as a foreground colour that is present just for stale rows.
    // No sort is asked for, so view row 1 is taken to be source row 1.
    QVERIFY(!view.index(1, 0).data(Qt::ForegroundRole).isValid());

    refresh(m, {{"R1", "192.0.2.11", 80, ""}}, 1);
    QCOMPARE(m.rowCount(), 2);
    QVERIFY(!stale(0));
    QVERIFY(stale(1));
    // The second refresh ran at 08:01, but R2 did not answer it, so its row keeps the time of its
    // last reply.
    QCOMPARE(cell(m, 1, SiteInventoryModel::Seen), QString("12/15/2026 08:00:00"));
    QVERIFY(view.index(1, 0).data(Qt::ForegroundRole).isValid());

    m.beginRefresh();
    m.addReply(record({"R2", "192.0.2.12", 80, ""}), T0.addSecs(120));
    QVERIFY(!stale(1)); // already while the refresh runs
    m.endRefresh();
    // R1 did not answer this third round, so it is now the stale one.
    QVERIFY(stale(0) && !stale(1));
}

void TestSiteInventory::sortKeys_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<QStringList>("ascending"); // the column's texts, sorted

    QTest::newRow("address as a number")
        << int(SiteInventoryModel::Address)
        << QStringList{"192.0.2.9", "192.0.2.10", "192.0.2.100", "198.51.100.2"};
    // As text the order would be 443, 65535, 80, 8080.
    QTest::newRow("port as a number")
        << int(SiteInventoryModel::Port) << QStringList{"80", "443", "8080", "65535"};
    // Digits inside a name are not read as numbers: "Door 10" comes before "Door 9" because '1'
    // sorts before '9'.
    QTest::newRow("name as text") << int(SiteInventoryModel::Name)
                                  << QStringList{"Door 10", "Door 9", "Gate", "lobby"};
    QTest::newRow("seen as date and time")
        << int(SiteInventoryModel::Seen)
        << QStringList{"12/15/2026 08:00:00", "12/15/2026 08:01:00", "12/15/2026 08:02:00",
                       "12/15/2026 08:03:00"};
}

void TestSiteInventory::sortKeys()
{
    QFETCH(int, column);
    QFETCH(QStringList, ascending);
    SiteInventoryModel m;
    m.beginRefresh();
    // The replies arrive in an order that is sorted for none of the tested columns, so a sort that
    // does nothing fails.
    m.addReply(record({"lobby", "192.0.2.100", 8080, ""}), T0.addSecs(120));
    m.addReply(record({"Door 9", "198.51.100.2", 80, ""}), T0.addSecs(180));
    m.addReply(record({"Gate", "192.0.2.10", 65535, ""}), T0);
    m.addReply(record({"Door 10", "192.0.2.9", 443, ""}), T0.addSecs(60));
    m.endRefresh();
    SiteTableProxy view;
    view.setSourceModel(&m);
    view.sort(column, Qt::AscendingOrder);
    QCOMPARE(texts(view, column), ascending);
    view.sort(column, Qt::DescendingOrder);
    // The reversed list is the exact descending result because no tested column holds a value
    // twice; with equal values the order among them would also matter.
    std::reverse(ascending.begin(), ascending.end());
    QCOMPARE(texts(view, column), ascending);
}

void TestSiteInventory::filterMatchesAnyColumn_data()
{
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QStringList>("names");

    QTest::newRow("nothing") << "" << QStringList{"Door 1", "Door 2", "Gate"};
    QTest::newRow("name, any case") << "door" << QStringList{"Door 1", "Door 2"};
    // The filter is a fixed string, so the dot matches only a dot.
    QTest::newRow("address part") << "198.51" << QStringList{"Gate"};
    QTest::newRow("port") << "8080" << QStringList{"Door 2"};
    QTest::newRow("server") << "example" << QStringList{"Gate"};
    QTest::newRow("firmware") << "client1" << QStringList{"Door 1"};
    QTest::newRow("result") << "verified" << QStringList{"Door 2"};
    QTest::newRow("no match") << "zzz" << QStringList{};
}

void TestSiteInventory::filterMatchesAnyColumn()
{
    QFETCH(QString, filter);
    QFETCH(QStringList, names);
    SiteInventoryModel m;
    refresh(m, {{"Door 1", "192.0.2.11", 80, "10.0.0.5"},
                {"Door 2", "192.0.2.12", 8080, "10.0.0.5"},
                {"Gate", "198.51.100.2", 80, "srv.example"}});
    // Firmware and result do not come with the replies, so they are set by row number afterwards,
    // row 0 being Door 1 and row 1 Door 2.
    m.setFirmware(0, "ver_client1_1.1");
    m.setOutcome(1, SiteInventoryModel::Outcome::Verified);
    SiteTableProxy view;
    view.setSourceModel(&m);
    view.setFilterFixedString(filter);
    QCOMPARE(texts(view, SiteInventoryModel::Name), names);
}

// The texts shown, in the order asked for; cells holding a comma, a quote or
// a line break are quoted, quotes doubled.
void TestSiteInventory::csv()
{
    SiteInventoryModel m;
    refresh(m, {{"R1", "192.0.2.11", 80, "10.0.0.5"}, {"Hall \"B\", 2", "192.0.2.12", 81, "a,b"}});
    m.setFirmware(0, "ver_client1_1.1");
    m.setOutcome(0, SiteInventoryModel::Outcome::Verified);
    m.setOutcome(1, SiteInventoryModel::Outcome::Failed, "not verified");
    // The list names source rows and sets their order, so row 1 is written first. Its name Hall
    // "B", 2 is wrapped in quotes with the inner ones doubled, its server a,b is quoted for the
    // comma, and its unset firmware leaves an empty field. A given text follows the ✗ mark;
    // without one the verified row reads "✓ verified".
    QCOMPARE(QString::fromUtf8(m.toCsv({1, 0})),
             QString("Name,Address,Mode,Netmask,Gateway,Server,Port,Firmware,Seen,Result\n"
                     "\"Hall \"\"B\"\", 2\",192.0.2.12,Static,255.255.255.0,192.0.2.1,\"a,b\",81,,"
                     "2026-12-15 08:00:00,✗ not verified\n"
                     "R1,192.0.2.11,Static,255.255.255.0,192.0.2.1,10.0.0.5,80,ver_client1_1.1,"
                     "2026-12-15 08:00:00,✓ verified\n"));
}

// Seen and Last report: the language's order of day, month and year, the
// year in full, the 24-hour clock, and the digits 0-9 of the addresses
// beside them, Arabic included; an exported file keeps ISO 8601.
void TestSiteInventory::timesFollowTheLanguage_data()
{
    QTest::addColumn<int>("language");
    QTest::addColumn<QString>("shown");
    const auto row = [](const char *name, QLocale::Language l, const QString &shown) {
        QTest::newRow(name) << int(l) << shown;
    };
    // The 5th of the 12th month shows both the order of day and month and whether single digits
    // are padded: 12/5 here, 05/12 in Portuguese. Hour 17 tells the 24-hour clock from a 12-hour
    // one.
    row("English", QLocale::English, "12/5/2026 17:07:09");
    row("Chinese", QLocale::Chinese, "2026/12/5 17:07:09");
    row("Portuguese", QLocale::Portuguese, "05/12/2026 17:07:09");
    row("Japanese", QLocale::Japanese, "2026/12/05 17:07:09");
    // The right-to-left marks of the Arabic pattern stay; only Western digits.
    row("Arabic", QLocale::Arabic, "5\u200f/12\u200f/2026 17:07:09");
}

void TestSiteInventory::timesFollowTheLanguage()
{
    QFETCH(int, language);
    QFETCH(QString, shown);
    const QDateTime t(QDate(2026, 12, 5), QTime(17, 7, 9));
    set_table_time_language(QLocale::Language(language));
    SiteInventoryModel m;
    m.beginRefresh();
    m.addReply(record({"R1", "192.0.2.11", 80, ""}), t);
    m.endRefresh();
    // The text is read while the language is set and compared only after English is back. QCOMPARE
    // returns from the function on failure, so comparing first could leave the language changed
    // for later tests, and the other tests expect English times.
    const QString seen = cell(m, 0, SiteInventoryModel::Seen);
    set_table_time_language(QLocale::English);
    QCOMPARE(seen, shown);
    QVERIFY(m.toCsv({0}).contains(",2026-12-05 17:07:09,"));
}

// Supplies main(), which creates the application object and runs the slots. The class is declared
// in a .cpp file, so its moc output has to be included below.
QTEST_MAIN(TestSiteInventory)
#include "tst_site_inventory.moc"
