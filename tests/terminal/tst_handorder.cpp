// The queue processor window: start-up, listing, processing passes, stop and close, the
// filing of posted orders and the automatic printing through its print form.
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTest>

#include <QListWidget>
#include <QProcess>

#include "HandorderFixture.h"
#include "base/Workstation.h"
#include "server/clsServer.h"
#include "terminal/common/TerminalDatabase.h"
#include "terminal/handorder/HandorderStart.h"
#include "terminal/handorder/QueueClaim.h"
#include "terminal/handorder/QueuedOrderPosting.h"
#include "terminal/handorder/SoRecordsets.h"
#include "terminal/handorder/frmTerminalMain.h"
#include "terminal/handorder/mm_prtinv.h"
#include "ui/Dialogs.h"
#include "ui/grid/SpreadGrid.h"
#include "ui/page/PrintSink.h"
#include "ui/page/PrinterCatalog.h"

using namespace Qt::StringLiterals;

class TestHandorder : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<HandorderFixture> m_fx;
    std::unique_ptr<Dialogs::Script> m_script;
    std::unique_ptr<frmTerminalMain> m_w;
    page::RecordingPrintSink m_sink;

    // The window loaded; its timers are left to the test.
    void open() {
        m_w = std::make_unique<frmTerminalMain>(m_fx->program);
        m_w->setPrintFormHook([this](handorder::mm_prtinv& f) { f.setPrintSink(&m_sink); });
        QVERIFY(m_w->Form_Load());
        m_w->timer1().stop();
        m_w->timer2().stop();
    }
    SpreadGrid* grid(const char* name) { return m_w->findChild<SpreadGrid*>(name); }
    QString que(int col, int row) { return grid("fQue")->getText(col, row); }
    QString done(int col, int row) { return grid("fDone")->getText(col, row); }
    QString panel() { return m_w->findChild<QLabel*>("statusMsgPanel")->text(); }
    void list() { m_w->listQueuedOrders(m_w->queueFolder(), u"*.ord"_s); }
    void setQty(const QString& q) { m_w->findChild<QLineEdit*>("txtDefQty")->setText(q); }
    int orders() { return m_fx->db.count(u"so"_s); }
    // The built program started from the program folder, as the desktop starts it.
    void startProgram(QProcess& p) {
        const QString program = m_fx->program + u"/handorder"_s;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
        // A print server that is not there: the program finds no printer on any machine, so
        // that its automatic prints fail (and say so on its error channel) instead of printing.
        env.insert(u"CUPS_SERVER"_s, m_fx->program + u"/no-print-server"_s);
        p.setProcessEnvironment(env);
        p.setStandardOutputFile(QProcess::nullDevice());
        p.setStandardErrorFile(QProcess::nullDevice());
        p.start(program, {});
        QVERIFY2(p.waitForStarted(), qPrintable(p.errorString()));
    }
    static void endProgram(QProcess& p) {
        p.kill();
        QVERIFY(p.waitForFinished(60000));
    }
    QByteArray claimFile(const QString& stem) {
        QFile f(m_fx->queueFolder() + u'/' + handorder::QueueClaim::fileName(stem));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

private slots:
    void initTestCase() {
        if (TestDatabase::onServer())
            QSKIP("the window works on the file engine here; the posting runs on both");
    }
    void init() {
        m_fx = std::make_unique<HandorderFixture>();
        m_script = std::make_unique<Dialogs::Script>();
        m_sink.clear();
    }
    void cleanup() {
        m_w.reset();
        terminaldb::release();
        m_script.reset();
        m_fx.reset();
    }

    void startUp();
    void startUpModes_data();
    void startUpModes();
    void databaseThatDoesNotOpen();
    void rightCheck_data();
    void rightCheck();
    void withoutAdmodule();
    void firstStartWithoutConfiguration();
    void databaseNotNamed();
    void listing();
    void printQuantityAtListing_data();
    void printQuantityAtListing();
    void threeOrdersInOnePass();
    void skippedOrders();
    void stopAndRestart();
    void closing();
    void postedPairWithoutSavedFolder();
    void postedPairThatCannotLeave();
    void printing_data();
    void printing();
    void noPrintAtZero();
    void printButtonReloadsTheForm();
    void unattendedPassWithoutPrinter_data();
    void unattendedPassWithoutPrinter();
    void grownFileWaits();
    void claimedByAnotherProgram();
    void claimLeftBehind_data();
    void claimLeftBehind();
    void twoProgramsOnOneQueue();
    void programEndedBeforeFiling();
    void render();
};

void TestHandorder::startUp() {
    open();
    QCOMPARE(m_w->windowTitle(), u"Sales Order Terminal   *** In House Mode ***"_s);
    QCOMPARE(panel(), u"Running .."_s);
    QCOMPARE(m_w->findChild<QPushButton*>("btnRun")->text(),
             u"Click Here to Stop Processing Order Queues"_s);
    QCOMPARE(m_w->findChild<QLineEdit*>("txtDefQty")->text(), u"2"_s);
    auto* tabs = m_w->findChild<QTabWidget*>("SSTab1");
    QCOMPARE(tabs->count(), 8);
    QCOMPARE(tabs->tabText(0), u"Order Que"_s);
    QCOMPARE(tabs->tabText(1), u"Done Order"_s);
    QCOMPARE(tabs->tabText(7), u"Terminal 6"_s);
    QCOMPARE(grid("fGrid_5")->maxCols(), 22);
    QCOMPARE(grid("fGrid_0")->getText(22, 0), u"Min. Price"_s);
    QCOMPARE(grid("fQue")->getText(2, 0), u"Order To Process"_s);
    QCOMPARE(grid("fDone")->getText(6, 0), u"Print Status"_s);
    QCOMPARE(m_w->timer1().interval(), 3125);
    QCOMPARE(m_w->timer2().interval(), 5000);
    QVERIFY(m_w->printForm()->isVisible());
    QVERIFY(m_script->messages().isEmpty());
}

void TestHandorder::startUpModes_data() {
    QTest::addColumn<bool>("showFile");
    QTest::addColumn<QString>("caption");
    QTest::newRow("trade show") << true << u"   *** Trade Show Mode ***"_s;
    QTest::newRow("show file missing") << false << u"   *** In House Mode ***"_s;
}

void TestHandorder::startUpModes() {
    QFETCH(bool, showFile);
    QFETCH(QString, caption);
    // The trade-show file: a copy of the company with its own numbers.
    const QString show = m_fx->db.folder() + u"/show.tdb"_s;
    if (showFile) {
        m_fx->db.db().execute(u"VACUUM INTO ?"_s, {show});
        auto c = Connection::forDataSource(show);
        c->execute(u"UPDATE no_setup SET nnextno = 700 WHERE sourcename = 'no_salesorder'"_s);
    }
    m_fx->setAccess(u"DBNameShow"_s, show);
    m_fx->queueOrder(3, 30, "B200\t1\r\n");
    open();
    QVERIFY(m_w->windowTitle().endsWith(caption));
    QCOMPARE(m_w->tradeShow(), showFile);
    list();
    setQty(u"0"_s);
    m_w->Timer2_Timer();
    QCOMPARE(done(2, 1), showFile ? u"20240315_142530T3.ord ( 000700S )"_s
                                  : u"20240315_142530T3.ord ( 000123 )"_s);
    QCOMPARE(orders(), showFile ? 0 : 1);
}

void TestHandorder::databaseThatDoesNotOpen() {
    m_fx->setAccess(u"DBName"_s, m_fx->db.folder() + u"/nofile.tdb"_s);
    m_script->answer(MsgAnswer::Ok);
    frmTerminalMain w(m_fx->program);
    QVERIFY(!w.Form_Load());
    QCOMPARE(m_script->messages().size(), 1);
    QVERIFY2(m_script->messages().at(0).contains(u'|'), qPrintable(m_script->messages().at(0)));
    QVERIFY(!w.timer1().isActive());
    QVERIFY(!w.timer2().isActive());
}

void TestHandorder::rightCheck_data() {
    QTest::addColumn<QString>("level");
    QTest::addColumn<int>("view");
    QTest::addColumn<bool>("starts");
    QTest::newRow("nobody signed on") << QString() << 0 << false;
    QTest::newRow("ADMIN") << u"ADMIN"_s << 0 << true;
    QTest::newRow("level with the right") << u"CLERK"_s << 1 << true;
    QTest::newRow("level without it") << u"CLERK"_s << 0 << false;
}

void TestHandorder::rightCheck() {
    QFETCH(QString, level);
    QFETCH(int, view);
    QFETCH(bool, starts);
    if (!level.isEmpty()) {
        Connection& c = m_fx->db.db();
        c.execute(u"INSERT INTO loginuser (computername, userid) VALUES (?, 'ANN')"_s,
                  {Workstation::name()});
        c.execute(u"INSERT INTO userinfo (uid, uname, slevel) VALUES ('ANN', 'Ann', ?)"_s, {level});
        c.execute(u"INSERT INTO userright (uid, slevel, vwr, pwr) VALUES ('handorder', ?, ?, 0)"_s,
                  {level, view});
    }
    if (!starts)
        m_script->answer(MsgAnswer::Ok);
    auto w = handorder::startHandorder(m_fx->program);
    QCOMPARE(bool(w), starts);
    if (!starts)
        QCOMPARE(m_script->messages(), QStringList{u"Access Denied! Need Permission!"_s});
    else
        QVERIFY(w->timer1().isActive());
}

void TestHandorder::withoutAdmodule() {
    const QString folder = m_fx->db.folder() + u"/Apps/Host"_s;
    QVERIFY(QDir().mkpath(folder));
    m_script->answer(MsgAnswer::Ok);
    QVERIFY(!handorder::startHandorder(folder));
    QCOMPARE(m_script->messages().size(), 1);
    QVERIFY(m_script->messages().at(0).contains(u"veskacc.ini"_s));
}

// No configuration yet: the message names the file and the key it read, and what to set.
void TestHandorder::firstStartWithoutConfiguration() {
    QVERIFY(QFile::remove(m_fx->configPath()));
    m_script->answer(MsgAnswer::Ok);
    QVERIFY(!handorder::startHandorder(m_fx->program));
    QCOMPARE(m_script->messages().size(), 1);
    const QString message = m_script->messages().at(0);
    QVERIFY2(message.startsWith(u"Type mismatch: DBType of section Access in "_s +
                                m_fx->configPath() + u" is '', not a number."_s),
             qPrintable(message));
    QVERIFY2(message.contains(u"Set DBType to 0"_s) && message.contains(u"DBName"_s),
             qPrintable(message));
    QVERIFY2(message.contains(u"does not exist yet"_s), qPrintable(message));
}

void TestHandorder::databaseNotNamed() {
    m_fx->setAccess(u"DBName"_s, QString());
    m_script->answer(MsgAnswer::Ok);
    QVERIFY(!handorder::startHandorder(m_fx->program));
    QCOMPARE(
        m_script->messages(),
        QStringList{u"No database file has been named. (DBName of section Access in "_s +
                    m_fx->configPath() + u" is empty: set it to the company database file.)"_s});
}

void TestHandorder::listing() {
    const QString a = m_fx->queueOrder(3, 30, "A100\t1\r\n");
    m_fx->queueOrder(4, 31, "A100\t1\r\n", QString());
    open();
    list();
    QCOMPARE(grid("fQue")->maxRows(), 2);
    const int r3 = que(1, 1) == u"3" ? 1 : 2;
    QCOMPARE(que(2, r3), a);
    QCOMPARE(que(3, r3), u"C1"_s);
    QCOMPARE(que(4, r3), u"Harbor Supply"_s);
    QCOMPARE(que(5, r3), u"2"_s);
    // Without its customer file the order has no customer, no print quantity.
    QCOMPARE(que(3, 3 - r3), QString());
    QCOMPARE(que(5, 3 - r3), QString());
    // A name listed once is not listed again in another letter case, nor a second time.
    QVERIFY(QFile::rename(m_fx->queueFolder() + u'/' + a,
                          m_fx->queueFolder() + u"/20240315_142530T3.ORD"_s));
    list();
    list();
    QCOMPARE(grid("fQue")->maxRows(), 2);
    // The customer file turning up later is not read again.
    queue::writeCustomer(m_fx->queueFolder() + u"/20240315_142531T4info.crd"_s,
                         {u"C1"_s, u"late"_s});
    list();
    QCOMPARE(que(3, 3 - r3), QString());
}

void TestHandorder::printQuantityAtListing_data() {
    QTest::addColumn<QString>("qty");
    QTest::addColumn<QString>("shown");
    QTest::newRow("2") << u"2"_s << u"2"_s;
    QTest::newRow("2.5") << u"2.5"_s << u"2.5"_s;
    QTest::newRow("0") << u"0"_s << QString();
    QTest::newRow("x") << u"x"_s << QString();
}

void TestHandorder::printQuantityAtListing() {
    QFETCH(QString, qty);
    QFETCH(QString, shown);
    m_fx->queueOrder(3, 30, "A100\t1\r\n");
    open();
    setQty(qty);
    list();
    QCOMPARE(que(5, 1), shown);
}

void TestHandorder::threeOrdersInOnePass() {
    const QStringList names = {m_fx->queueOrder(1, 10, "A100\t1\r\n"),
                               m_fx->queueOrder(2, 11, "B200\t2\r\n"),
                               m_fx->queueOrder(3, 12, "A100\t3\r\nB200\t1\r\n")};
    open();
    setQty(u"0"_s);
    list();
    QStringList listed;
    for (int r = 1; r <= 3; ++r)
        listed << que(2, r);
    m_w->Timer2_Timer();
    QCOMPARE(grid("fQue")->maxRows(), 0);
    QCOMPARE(grid("fDone")->maxRows(), 3);
    for (int r = 1; r <= 3; ++r) {
        QVERIFY2(done(2, r).startsWith(listed[r - 1] + u" ( "_s), qPrintable(done(2, r)));
        QCOMPARE(done(6, r), QString());
    }
    QCOMPARE(orders(), 3);
    QCOMPARE(m_fx->files(u"ordqueue"_s), QStringList());
    QCOMPARE(m_fx->files(u"ordsaved"_s).size(), 6);
    QVERIFY(m_fx->files(u"ordsaved"_s).contains(u"20240315_142512T3info.txt"_s));
    // The third terminal's tab shows its order.
    const int row = listed.indexOf(names[2]) + 1;
    QCOMPARE(m_w->findChild<QLabel*>("lblInvNo_2")->text(), done(2, row).section(u' ', 2, 2));
    QCOMPARE(m_w->findChild<QLabel*>("lblOrderTotal_2")->text(), u"28.22"_s);
    QCOMPARE(grid("fGrid_2")->maxRows(), 2);
    QVERIFY(m_w->timer1().isActive() && m_w->timer2().isActive());
}

void TestHandorder::skippedOrders() {
    m_fx->queueOrder(1, 10, "A100\t1\r\n", QString());
    m_fx->queueOrder(2, 11, "A100\t1\r\n", u"NOBODY"_s);
    m_fx->queueOrder(9, 12, "A100\t1\r\n");
    open();
    list();
    for (int pass = 0; pass < 2; ++pass) {
        m_w->Timer2_Timer();
        QCOMPARE(grid("fQue")->maxRows(), 3);
        for (int r = 1; r <= 3; ++r) {
            const QString status = que(6, r);
            if (que(1, r) == u"1")
                QCOMPARE(status, u"** SKIPPED ** Error:Customer # Required"_s);
            else if (que(1, r) == u"2")
                QCOMPARE(status, u"** SKIPPED ** "_s);
            else
                QVERIFY2(status.startsWith(u"** SKIPPED ** Terminal 9"_s), qPrintable(status));
        }
    }
    QCOMPARE(orders(), 0);
    QCOMPARE(m_fx->files(u"ordqueue"_s).size(), 5);
}

void TestHandorder::stopAndRestart() {
    open();
    m_w->timer1().start();
    m_w->timer2().start();
    auto* run = m_w->findChild<QPushButton*>("btnRun");
    run->click();
    QCOMPARE(panel(), u"STOPPED"_s);
    QCOMPARE(run->text(), u"Click Here to Start Processing Order Queues"_s);
    QVERIFY(!m_w->timer1().isActive());
    QVERIFY(!m_w->timer2().isActive());
    QVERIFY(m_w->stopped());
    // A pass while stopped leaves the timers off.
    m_fx->queueOrder(3, 30, "A100\t1\r\n");
    list();
    setQty(u"0"_s);
    m_w->Timer2_Timer();
    QVERIFY(!m_w->timer1().isActive());
    run->click();
    QCOMPARE(panel(), u"RUNNING .."_s);
    QVERIFY(m_w->timer1().isActive() && m_w->timer2().isActive());
    QVERIFY(!m_w->stopped());
}

void TestHandorder::closing() {
    m_fx->queueOrder(3, 30, "A100\t1\r\n", QString());
    open();
    QSignalSpy ends(m_w.get(), &frmTerminalMain::programEnds);
    list();
    m_script->answer(MsgAnswer::Ok);
    QVERIFY(!m_w->close());
    QCOMPARE(m_script->messages(), QStringList{u"Stop the Order Queue Processings first .."_s});
    QCOMPARE(m_script->log().last().title, u"Tovan"_s);
    QCOMPARE(ends.count(), 0);
    m_w->findChild<QPushButton*>("btnRun")->click();
    QVERIFY(m_w->close());
    QCOMPARE(ends.count(), 1);

    // An empty grid closes while processing runs.
    frmTerminalMain w(m_fx->program);
    QVERIFY(w.Form_Load());
    QSignalSpy ends2(&w, &frmTerminalMain::programEnds);
    QVERIFY(w.close());
    QCOMPARE(ends2.count(), 1);
}

void TestHandorder::postedPairWithoutSavedFolder() {
    QVERIFY(QDir(m_fx->program).rmdir(u"ordsaved"_s));
    m_fx->queueOrder(3, 30, "A100\t1\r\n");
    open();
    setQty(u"0"_s);
    list();
    m_w->Timer2_Timer();
    QCOMPARE(orders(), 1);
    QCOMPARE(m_fx->files(u"ordqueue"_s),
             (QStringList{u"20240315_142530T3.bak"_s, u"20240315_142530T3info.bak"_s}));
    list();
    m_w->Timer2_Timer();
    QCOMPARE(grid("fQue")->maxRows(), 0);
    QCOMPARE(orders(), 1);
    QCOMPARE(panel(), u"Running .."_s);
}

void TestHandorder::postedPairThatCannotLeave() {
    // The saved name and the backup name are both taken.
    const QString name = m_fx->queueOrder(3, 30, "A100\t1\r\n");
    m_fx->orderFileIn(m_fx->program + u"/ordsaved"_s, u"20240315_142530T3.txt"_s, "older");
    m_fx->orderFileIn(m_fx->queueFolder(), u"20240315_142530T3.bak"_s, "older");
    open();
    setQty(u"0"_s);
    list();
    m_w->Timer2_Timer();
    QCOMPARE(orders(), 1);
    QVERIFY2(panel().startsWith(u"STOPPED"_s) && panel().contains(u"20240315_142530T3"_s),
             qPrintable(panel()));
    QVERIFY(!m_w->timer1().isActive() && !m_w->timer2().isActive());
    // The stuck one is never listed again in this run; the next order is.
    QCOMPARE(grid("fQue")->maxRows(), 0);
    m_fx->queueOrder(4, 31, "A100\t1\r\n");
    m_w->findChild<QPushButton*>("btnRun")->click();
    list();
    QCOMPARE(grid("fQue")->maxRows(), 1);
    QCOMPARE(que(1, 1), u"4"_s);
    m_w->Timer2_Timer();
    QCOMPARE(orders(), 2);
    QVERIFY(m_fx->files(u"ordqueue"_s).contains(name));
}

void TestHandorder::printing_data() {
    QTest::addColumn<QString>("qty");
    QTest::addColumn<int>("copies");
    QTest::newRow("2") << u"2"_s << 2;
    QTest::newRow("2.5: two") << u"2.5"_s << 2;
    QTest::newRow("3.5: four") << u"3.5"_s << 4;
}

void TestHandorder::printing() {
    QFETCH(QString, qty);
    QFETCH(int, copies);
    m_fx->queueOrder(3, 30, "A100\t1\r\n");
    open();
    setQty(qty);
    list();
    m_w->Timer2_Timer();
    QCOMPARE(done(6, 1), u"Processed"_s);
    QCOMPARE(IniFile::read(m_fx->program + u"/veskprt.ini"_s, u"AutoSoPrint"_s, u"List"_s),
             u"000123|"_s + qty + u'|');
    QCOMPARE(int(m_sink.jobs().size()), copies);
    for (const auto& job : m_sink.jobs()) {
        QVERIFY(job.document.contains(1, u"000123"_s));
        QVERIFY(job.document.contains(1, u"PICKING SHEET"_s));
    }
    QVERIFY(m_w->printForm()->isMinimized());
    QVERIFY2(m_script->messages().isEmpty(), qPrintable(m_script->messages().join(u'\n')));
}

void TestHandorder::noPrintAtZero() {
    m_fx->queueOrder(3, 30, "A100\t1\r\n");
    open();
    list();
    QCOMPARE(que(5, 1), u"2"_s);
    setQty(u"0"_s);
    m_w->Timer2_Timer();
    QCOMPARE(done(6, 1), u"Processed"_s);
    QCOMPARE(int(m_sink.jobs().size()), 0);
}

void TestHandorder::printButtonReloadsTheForm() {
    open();
    QPointer<handorder::mm_prtinv> first = m_w->printForm();
    first->findChild<QLineEdit*>("txtHeader")->setText(u"TYPED"_s);
    m_w->findChild<QPushButton*>("btnPrint")->click();
    // Closed (its settings written) and loaded afresh from them.
    QVERIFY(!first);
    handorder::mm_prtinv* again = m_w->printForm();
    QVERIFY(again->isVisible());
    QCOMPARE(again->findChild<QLineEdit*>("txtHeader")->text(), u"TYPED"_s);
    QCOMPARE(m_fx->config(u"PICKINGSHEET"_s, u"PICKINGSHEETTITLE"_s), u"TYPED"_s);
}

void TestHandorder::unattendedPassWithoutPrinter_data() {
    QTest::addColumn<bool>("printerRefuses");
    QTest::newRow("printer refuses") << true;
    QTest::newRow("no such printer") << false;
}

// Every order posts and files; each failed print is listed in the window, no box waits.
void TestHandorder::unattendedPassWithoutPrinter() {
    QFETCH(bool, printerRefuses);
    if (printerRefuses)
        m_sink.setFailing(true);
    else
        page::PrinterCatalog::setForTesting(QStringList{u"No Such Printer 7f3"_s});
    for (int i = 0; i < 3; ++i)
        m_fx->queueOrder(i + 1, 10 + i, "A100\t1\r\n");
    m_w = std::make_unique<frmTerminalMain>(m_fx->program);
    // The system's printers, which have none of that name.
    if (printerRefuses)
        m_w->setPrintFormHook([this](handorder::mm_prtinv& f) { f.setPrintSink(&m_sink); });
    QVERIFY(m_w->Form_Load());
    m_w->timer1().stop();
    m_w->timer2().stop();
    list();
    m_w->Timer2_Timer();
    QCOMPARE(orders(), 3);
    QCOMPARE(grid("fQue")->maxRows(), 0);
    QCOMPARE(m_fx->files(u"ordqueue"_s), QStringList());
    QCOMPARE(m_fx->files(u"ordsaved"_s).size(), 6);
    QVERIFY(m_sink.jobs().empty());
    // One line an order: its first copy failed, the second is not tried.
    const QStringList messages = m_w->messages();
    QCOMPARE(messages.size(), 3);
    for (const QString& number : {u"000123"_s, u"000124"_s, u"000125"_s})
        QVERIFY2(messages.filter(u"Sales Order "_s + number + u": the document did not print"_s)
                         .size() == 1,
                 qPrintable(messages.join(u'\n')));
    QVERIFY(m_w->timer1().isActive() && m_w->timer2().isActive());
    QVERIFY(m_script->log().isEmpty());
}

// An order file that changed since it was listed waits, and posts whole on a later pass.
void TestHandorder::grownFileWaits() {
    const QString name = m_fx->queueOrder(3, 30, "A100\t1\r\n");
    open();
    setQty(u"0"_s);
    list();
    QFile f(m_fx->queueFolder() + u'/' + name);
    QVERIFY(f.open(QIODevice::Append));
    f.write("B200\t2\r\n");
    f.close();
    m_w->Timer2_Timer();
    QCOMPARE(orders(), 0);
    QCOMPARE(que(6, 1),
             u"** SKIPPED ** The order file is still being written: it waits for the next pass."_s);
    QVERIFY(m_fx->files(u"ordqueue"_s).contains(name));
    m_w->Timer2_Timer();
    QCOMPARE(orders(), 1);
    QCOMPARE(m_fx->db.count(u"sodetail"_s), 2);
    QCOMPARE(m_fx->files(u"ordsaved"_s),
             (QStringList{u"20240315_142530T3.txt"_s, u"20240315_142530T3info.txt"_s}));
}

// An order another program has claimed is neither listed nor posted here; once that program
// lets it go, it posts.
void TestHandorder::claimedByAnotherProgram() {
    const QString first = m_fx->queueOrder(3, 30, "A100\t1\r\n");
    m_fx->queueOrder(4, 31, "A100\t1\r\n");
    open();
    setQty(u"0"_s);
    list();
    QCOMPARE(grid("fQue")->maxRows(), 2);
    // Claimed by the other program after this one listed it.
    QString error;
    auto claim = handorder::QueueClaim::make(m_fx->queueFolder(), queue::stemOf(first), &error);
    QVERIFY2(claim, qPrintable(error));
    m_w->Timer2_Timer();
    QCOMPARE(orders(), 1);
    QCOMPARE(grid("fQue")->maxRows(), 1);
    QCOMPARE(que(2, 1), first);
    QCOMPARE(que(6, 1), u"** SKIPPED ** Another Sales Order Terminal is posting this order."_s);
    // A second claim of it fails too, and a listing leaves the held claim alone.
    QVERIFY(!handorder::QueueClaim::make(m_fx->queueFolder(), queue::stemOf(first), &error));
    QVERIFY(error.isEmpty());
    list();
    QVERIFY(handorder::QueueClaim::exists(m_fx->queueFolder(), queue::stemOf(first)));
    claim->finish();
    m_w->Timer2_Timer();
    QCOMPARE(orders(), 2);
    QCOMPARE(m_fx->files(u"ordqueue"_s), QStringList());
    QVERIFY(m_w->messages().isEmpty());
}

void TestHandorder::claimLeftBehind_data() {
    QTest::addColumn<int>("reached");  // 0 claimed, 1 posting, 2 posted
    QTest::addColumn<bool>("committed");
    QTest::addColumn<QString>("message");
    QTest::newRow("claimed") << 0 << false << u"left unposted"_s;
    QTest::newRow("posting, not stored") << 1 << false << u"left unposted"_s;
    QTest::newRow("posting, stored") << 1 << true << u"was posted as 000123"_s;
    QTest::newRow("posted") << 2 << true << u"was posted as 000123"_s;
}

// A claim whose program ended: taken over by the next listing; an order it posted is filed,
// never posted again, one it did not post is queued again and posted once.
void TestHandorder::claimLeftBehind() {
    QFETCH(int, reached);
    QFETCH(bool, committed);
    QFETCH(QString, message);
    const QString name = m_fx->queueOrder(3, 30, "A100\t1\r\n");
    {
        QString error;
        auto claim = handorder::QueueClaim::make(m_fx->queueFolder(), queue::stemOf(name), &error);
        QVERIFY2(claim, qPrintable(error));
        clsServer server;
        server.setDataSource(m_fx->db.dataSource());
        SpreadGrid lineGrid;
        linegrid::setUp(&lineGrid);
        QLabel number, customer, total;
        TerminalTab tab{&lineGrid, &number, &customer, &total};
        Recordset header, lines;
        QVERIFY(mf_CreateNewFieldSoHeader(header) && mf_CreateNewFieldSoDetail(lines));
        QString refusal = committed ? QString() : u"ended"_s;
        const PostingOutcome out =
            QueuedOrderPosting(server, false, {})
                .postQueuedOrder(
                    header, lines, tab, {3, u"C1"_s, m_fx->queueFolder() + u'/' + name},
                    [&](const Recordset& h) {
                        if (reached >= 1)
                            claim->recordPosting({h.text(u"CustNo"), h.text(u"userid"),
                                                  h.date(u"inputdate"), h.time(u"inputtime"),
                                                  h.money(u"total").toPlainString()});
                        return refusal;
                    });
        QCOMPARE(out.posted, committed);
        if (reached == 2)
            QVERIFY(claim->recordPosted(out.number));
        // The program ends here: its lock goes, the claim file stays.
    }
    QCOMPARE(orders(), committed ? 1 : 0);
    open();
    setQty(u"0"_s);
    list();
    QVERIFY(!handorder::QueueClaim::exists(m_fx->queueFolder(), queue::stemOf(name)));
    QCOMPARE(m_w->messages().size(), 1);
    QVERIFY2(m_w->messages().at(0).contains(message), qPrintable(m_w->messages().at(0)));
    if (committed) {
        QCOMPARE(grid("fQue")->maxRows(), 0);
        QCOMPARE(m_fx->files(u"ordsaved"_s),
                 (QStringList{u"20240315_142530T3.txt"_s, u"20240315_142530T3info.txt"_s}));
    } else {
        QCOMPARE(grid("fQue")->maxRows(), 1);
        m_w->Timer2_Timer();
    }
    QCOMPARE(orders(), 1);
    QCOMPARE(m_fx->files(u"ordqueue"_s), QStringList());
}

// Two programs started together on one queue of 40 orders: each order is posted once and
// filed, whichever program took it.
void TestHandorder::twoProgramsOnOneQueue() {
    constexpr int kOrders = 40;
    for (int i = 0; i < kOrders; ++i)
        m_fx->queueOrder(1 + i % 6, i, "A100\t" + QByteArray::number(i + 1) + "\r\n");
    m_fx->installProgram(QStringLiteral(HANDORDER_PATH));
    QProcess first, second;
    startProgram(first);
    startProgram(second);
    QTRY_COMPARE_WITH_TIMEOUT(m_fx->files(u"ordsaved"_s).size(), 2 * kOrders, 60000);
    QTRY_COMPARE_WITH_TIMEOUT(m_fx->files(u"ordqueue"_s), QStringList(), 60000);
    // Both ran to here, neither held up by a box (their prints find no printer).
    QCOMPARE(first.state(), QProcess::Running);
    QCOMPARE(second.state(), QProcess::Running);
    endProgram(first);
    endProgram(second);
    QCOMPARE(orders(), kOrders);
    // Order i asked for i + 1 pieces: every quantity once.
    Recordset lines = m_fx->rows(u"SELECT qord FROM sodetail ORDER BY qord"_s);
    QCOMPARE(lines.recordCount(), kOrders);
    for (int i = 1; !lines.eof(); ++i, lines.moveNext())
        QCOMPARE(lines.toInt(u"qord"), i);
}

// A program ended after it posted an order that it could not file: the order's claim keeps the
// number, and the next start files the order without posting it again.
void TestHandorder::programEndedBeforeFiling() {
    const QString name = m_fx->queueOrder(3, 30, "A100\t1\r\n");
    const QString stem = queue::stemOf(name);
    m_fx->installProgram(QStringLiteral(HANDORDER_PATH));
    // Both the saved name and the name inside the queue are taken.
    m_fx->orderFileIn(m_fx->program + u"/ordsaved"_s, u"20240315_142530T3.txt"_s, "older");
    m_fx->orderFileIn(m_fx->queueFolder(), u"20240315_142530T3.bak"_s, "older");
    QProcess run;
    startProgram(run);
    QTRY_VERIFY_WITH_TIMEOUT(claimFile(stem).contains("\nposted\t000123\n"), 60000);
    QCOMPARE(orders(), 1);
    endProgram(run);
    QVERIFY(m_fx->files(u"ordqueue"_s).contains(name));
    QVERIFY(QFile::remove(m_fx->program + u"/ordsaved/20240315_142530T3.txt"_s));
    QVERIFY(QFile::remove(m_fx->queueFolder() + u"/20240315_142530T3.bak"_s));

    QProcess again;
    startProgram(again);
    QTRY_COMPARE_WITH_TIMEOUT(m_fx->files(u"ordqueue"_s), QStringList(), 60000);
    QCOMPARE(m_fx->files(u"ordsaved"_s),
             (QStringList{u"20240315_142530T3.txt"_s, u"20240315_142530T3info.txt"_s}));
    endProgram(again);
    QCOMPARE(orders(), 1);
    QCOMPARE(m_fx->db.count(u"sodetail"_s), 1);
}

void TestHandorder::render() {
    m_fx->queueOrder(1, 10, "A100\t1\r\n", QString());
    m_fx->queueOrder(3, 12, "A100\t10\r\nB200\t3\r\n");
    open();
    list();
    // A print the printer refuses, listed in the messages.
    setQty(u"1"_s);
    m_sink.setFailing(true);
    m_w->Timer2_Timer();
    QCOMPARE(m_w->messages().size(), 1);
    list();
    m_w->show();
    auto* tabs = m_w->findChild<QTabWidget*>("SSTab1");
    for (int t : {0, 1, 4}) {
        tabs->setCurrentIndex(t);
        HandorderFixture::render(*m_w, u"handorder-tab%1"_s.arg(t + 1));
    }
    handorder::mm_prtinv* form = m_w->printForm();
    form->showNormal();
    QVERIFY(QTest::qWaitForWindowExposed(form));
    HandorderFixture::render(*form, u"handorder-mm_prtinv"_s);
    // Nothing of the queue tab is cut off at its size.
    for (QWidget* w : {static_cast<QWidget*>(m_w->findChild<QPushButton*>("btnRun")),
                       static_cast<QWidget*>(m_w->findChild<QPushButton*>("btnExit"))})
        QVERIFY(w->width() >= w->sizeHint().width());
}

QTEST_MAIN(TestHandorder)
#include "tst_handorder.moc"
