// The queue processor window: start-up, listing, processing passes, stop and close, the
// filing of posted orders and the automatic printing through its print form.
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>
#include <QListWidget>
#include <QProcess>
#include <QScopeGuard>
#include <algorithm>
#include <csignal>
#include <cstdio>
#include <optional>

#include "FreshTab.h"
#include "HandorderFixture.h"
#include "base/Clock.h"
#include "base/FileMoves.h"
#include "base/Workstation.h"
#include "server/clsServer.h"
#include "terminal/common/TerminalDatabase.h"
#include "terminal/handorder/HandorderStart.h"
#include "terminal/handorder/QueueClaim.h"
#include "terminal/handorder/QueuedOrderPosting.h"
#include "terminal/handorder/SoRecordsets.h"
#include "terminal/handorder/frmTerminalMain.h"
#include "terminal/handorder/mm_prtinv.h"
#include "tests/support/DiskSyncs.h"
#include "tests/support/FolderSnapshot.h"
#include "tests/support/SmallDisk.h"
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
    // The queued order name posted under claim as the earlier version posted it, on a
    // connection of its own: its posting record, written when recorded says so, has no token,
    // and its order no row under one. refusal, when not empty, stops it before the posting.
    PostingOutcome postAsEarlierVersion(handorder::QueueClaim& claim, const QString& name,
                                        bool recorded, const QString& refusal = {}) {
        clsServer server;
        server.setDataSource(m_fx->db.dataSource());
        m_fx->signIn(server);
        FreshTab tab;
        Recordset header, lines;
        if (!mf_CreateNewFieldSoHeader(header) || !mf_CreateNewFieldSoDetail(lines))
            return {};
        return QueuedOrderPosting(server, false, {})
            .postQueuedOrder(
                header, lines, tab.tab, {3, u"C1"_s, m_fx->queueFolder() + u'/' + name},
                [&](const Recordset& h) {
                    if (recorded)
                        claim.recordPosting({h.text(u"CustNo"), h.text(u"userid"),
                                             h.date(u"inputdate"), h.time(u"inputtime"),
                                             h.money(u"total").toPlainString()});
                    return refusal;
                });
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
    void nameThatIsNotText();
    void listingFindsItsRows_data();
    void listingFindsItsRows();
    void printQuantityAtListing_data();
    void printQuantityAtListing();
    void threeOrdersInOnePass();
    void eventTurnsDrawWhatThePassPosted();
    void orderPrintsWithThePassDrawn();
    void skippedOrders();
    void stopAndRestart();
    void closing();
    void postedPairWithoutSavedFolder();
    void postedPairThatCannotLeave();
    void fullDisk_data();
    void fullDisk();
    void onTheFullDisk_data() { fullDisk_data(); }
    void onTheFullDisk();
    void companyOnAFullDisk();
    void onTheFullCompanyDisk();
    void printing_data();
    void printing();
    void noPrintAtZero();
    void printButtonReloadsTheForm();
    void unattendedPassWithoutPrinter_data();
    void unattendedPassWithoutPrinter();
    void grownFileWaits();
    void filesChangedSinceListing_data();
    void filesChangedSinceListing();
    void postsAsTheDesktopUser();
    void claimedByAnotherProgram();
    void claimLeftBehind_data();
    void claimLeftBehind();
    void killedAtAStep_data();
    void killedAtAStep();
    void filingKilledAtAStep();
    void startSettlesEarlierFilings_data();
    void startSettlesEarlierFilings();
    void filingKilledOnTheDisk();
    void earlierClaimAmongAlikeOrders();
    void postingAnsweredAFailure_data();
    void postingAnsweredAFailure();
    void passSyncsOncePerOrder();
    void rowsGoOnceTheFilingIsSynced();
    void powerCutAtAStep_data();
    void powerCutAtAStep();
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

// A refusal says what the computer lacks: a user signed in to the desktop here ("%1" stands
// for this computer's name), or that user's right.
void TestHandorder::rightCheck_data() {
    QTest::addColumn<QString>("signedInAt");  // empty: nobody; "here": this computer
    QTest::addColumn<QString>("level");       // empty: the user is not in userinfo
    QTest::addColumn<int>("view");            // -1: the level has no row for the right
    QTest::addColumn<QString>("refusal");     // empty: the program starts
    const QString nobody =
        u"No user is signed in to the desktop on this computer (%1): sign in to the desktop "
        "with a user whose level has the right 'Sales Order Terminal', then start this "
        "program again."_s;
    const QString clerkLacks =
        u"The user ANN signed in to the desktop on this computer (%1) lacks the right "
        "'Sales Order Terminal' (level CLERK): sign in to the desktop with a user whose level "
        "has that right, or give it to level CLERK in Company > 1. Security Setup, then start "
        "this program again."_s;
    QTest::newRow("nobody signed on") << QString() << QString() << -1 << nobody;
    QTest::newRow("signed on at another computer") << u"WS9"_s << u"ADMIN"_s << 0 << nobody;
    QTest::newRow("ADMIN") << u"here"_s << u"ADMIN"_s << -1 << QString();
    QTest::newRow("level with the right") << u"here"_s << u"CLERK"_s << 1 << QString();
    QTest::newRow("level without it") << u"here"_s << u"CLERK"_s << 0 << clerkLacks;
    QTest::newRow("level without a row for it") << u"here"_s << u"CLERK"_s << -1 << clerkLacks;
    QTest::newRow("user unknown")
        << u"here"_s << QString() << -1
        << u"The user ANN signed in to the desktop on this computer (%1) lacks the right "
           "'Sales Order Terminal': sign in to the desktop with a user whose level has that "
           "right, then start this program again."_s;
}

void TestHandorder::rightCheck() {
    QFETCH(QString, signedInAt);
    QFETCH(QString, level);
    QFETCH(int, view);
    QFETCH(QString, refusal);
    Connection& c = m_fx->db.db();
    c.execute(u"DELETE FROM loginuser"_s);
    c.execute(u"DELETE FROM userinfo"_s);
    if (!signedInAt.isEmpty())
        c.execute(u"INSERT INTO loginuser (computername, userid) VALUES (?, 'ANN')"_s,
                  {signedInAt == u"here" ? Workstation::name() : signedInAt});
    if (!level.isEmpty())
        c.execute(u"INSERT INTO userinfo (uid, uname, slevel) VALUES ('ANN', 'Ann', ?)"_s, {level});
    if (view >= 0)
        c.execute(u"INSERT INTO userright (uid, slevel, vwr, pwr) VALUES ('handorder', ?, ?, 0)"_s,
                  {level, view});
    const bool starts = refusal.isEmpty();
    if (!starts)
        m_script->answer(MsgAnswer::Ok);
    auto w = handorder::startHandorder(m_fx->program);
    QCOMPARE(bool(w), starts);
    if (!starts)
        QCOMPARE(m_script->messages(), QStringList{refusal.arg(Workstation::name())});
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

// An order file whose name is not UTF-8 text: listed by its readable name, left and named (in its
// row and once in the messages), never posted; the order beside it posts.
void TestHandorder::nameThatIsNotText() {
    m_fx->queueOrder(4, 31, "A100\t1\r\n");
    const QByteArray odd = QFile::encodeName(m_fx->queueFolder()) + "/20240315_142530T3M\xfc.ord";
    const auto removed = qScopeGuard([&] { ::unlink(odd.constData()); });
    FILE* out = std::fopen(odd.constData(), "wb");
    QVERIFY(out);
    std::fputs("A100\t1\r\n", out);
    std::fclose(out);
    open();
    setQty(u"0"_s);
    list();
    list();
    QCOMPARE(grid("fQue")->maxRows(), 2);
    const int r = que(2, 1).startsWith(u"20240315_142530T3"_s) ? 1 : 2;
    const QString readable = u"20240315_142530T3M\\xFC.ord"_s;
    QCOMPARE(que(2, r), readable);
    const QString left =
        u"20240315_142530T3M\\xFC.ord is left in the queue: its name is not "
        "UTF-8 text (\\x and two digits stand for each byte that is not), so its "
        "order cannot be posted; renamed, it is."_s;
    QCOMPARE(que(6, r), left);
    m_w->Timer2_Timer();
    QCOMPARE(orders(), 1);
    QCOMPARE(grid("fQue")->maxRows(), 1);
    QCOMPARE(que(6, 1), u"** SKIPPED ** "_s + left);
    const QStringList said = m_w->messages();
    QCOMPARE(
        std::count_if(said.begin(), said.end(), [&](const QString& m) { return m.endsWith(left); }),
        1);
    QCOMPARE(::access(odd.constData(), F_OK), 0);
}

void TestHandorder::listingFindsItsRows_data() {
    // Files listed at first, how many of them then turn up in another letter case, files new
    // at the second listing, and whether each new file has a twin in another letter case.
    QTest::addColumn<int>("listed");
    QTest::addColumn<int>("renamed");
    QTest::addColumn<int>("added");
    QTest::addColumn<bool>("twins");
    QTest::newRow("listed again in other cases") << 4 << 4 << 0 << false;
    QTest::newRow("some renamed, some new") << 5 << 2 << 3 << false;
    QTest::newRow("new twins beside renamed ones") << 3 << 2 << 3 << true;
    QTest::newRow("twins at the first listing") << 0 << 0 << 4 << true;
}

void TestHandorder::listingFindsItsRows() {
    QFETCH(int, listed);
    QFETCH(int, renamed);
    QFETCH(int, added);
    QFETCH(bool, twins);
    const QString q = m_fx->queueFolder() + u'/';
    QStringList names;
    for (int i = 0; i < listed; ++i)
        names << m_fx->queueOrder(3, 10 + i, "A100\t1\r\n");
    open();
    list();
    QCOMPARE(grid("fQue")->maxRows(), listed);
    QStringList rows;
    for (int r = 1; r <= listed; ++r)
        rows << que(2, r);
    for (int i = 0; i < renamed; ++i) {
        // All upper case, or only the terminal's letter.
        QString other = names[i].toUpper();
        if (i % 2)
            other = names[i].left(15) + names[i].mid(15).replace(u'T', u't');
        QVERIFY(other != names[i]);
        QVERIFY(QFile::rename(q + names[i], q + other));
    }
    for (int i = 0; i < added; ++i) {
        names << m_fx->queueOrder(4, 40 + i, "A100\t2\r\n");
        if (twins)
            QVERIFY(QFile::copy(q + names.last(), q + names.last().toUpper()));
    }
    for (int pass = 0; pass < 2; ++pass) {
        list();
        // Every file once: none doubled in another letter case, none lost.
        QCOMPARE(grid("fQue")->maxRows(), listed + added);
        QSet<QString> shown;
        for (int r = 1; r <= grid("fQue")->maxRows(); ++r)
            shown << que(2, r).toUpper();
        QCOMPARE(shown.size(), listed + added);
        for (const QString& name : std::as_const(names))
            QVERIFY2(shown.contains(name.toUpper()), qPrintable(name));
    }
    // The rows listed first kept their places and texts.
    for (int r = 1; r <= listed; ++r)
        QCOMPARE(que(2, r), rows[r - 1]);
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

// The events that run during a pass (a repaint, a click) meet the window drawn as far as the
// pass has come: the orders posted so far in the grid of posted orders, their tabs showing them.
void TestHandorder::eventTurnsDrawWhatThePassPosted() {
    m_fx->queueOrder(1, 10, "A100\t1\r\n");
    m_fx->queueOrder(2, 11, "B200\t2\r\n");
    open();
    setQty(u"0"_s);
    list();
    std::optional<int> doneRows;
    QStringList numbers;  // of the two terminals' tabs
    bool first = true;
    m_w->setPostingStepHook([&](frmTerminalMain::PostingStep step) {
        if (step != frmTerminalMain::PostingStep::Finished || !first)
            return;
        first = false;
        // Long enough that the pass lets the events run before its next order.
        QThread::msleep(frmTerminalMain::kEventTurnMs + 20);
        QTimer::singleShot(0, m_w.get(), [&] {
            doneRows = grid("fDone")->maxRows();
            for (const char* name : {"lblInvNo_0", "lblInvNo_1"})
                numbers << m_w->findChild<QLabel*>(QLatin1String(name))->text();
        });
    });
    m_w->Timer2_Timer();
    m_w->setPostingStepHook({});
    QVERIFY(doneRows.has_value());
    QCOMPARE(*doneRows, 1);
    QCOMPARE(grid("fDone")->maxRows(), 2);
    // The first order's tab showed it, the second's nothing yet.
    const int firstTab = done(1, 1).toInt() - 1;
    QCOMPARE(numbers.value(firstTab), done(2, 1).section(u' ', 2, 2));
    QCOMPARE(numbers.value(1 - firstTab), QString());
    const QString secondLabel = u"lblInvNo_"_s + QString::number(done(1, 2).toInt() - 1);
    QCOMPARE(m_w->findChild<QLabel*>(secondLabel)->text(), done(2, 2).section(u' ', 2, 2));
}

// The print's progress lets the window's events run: the order it prints is drawn by then, in the
// grid of posted orders and on its tab.
void TestHandorder::orderPrintsWithThePassDrawn() {
    m_fx->queueOrder(3, 30, "A100\t1\r\n");
    open();
    setQty(u"1"_s);
    list();
    struct WatchingSink : page::PrintSink {
        std::function<void()> watch;
        bool print(const page::Document&, const page::PrintRequest&) override {
            watch();
            return true;
        }
    } sink;
    std::optional<int> doneRows;
    QString number;
    sink.watch = [&] {
        doneRows = grid("fDone")->maxRows();
        number = m_w->findChild<QLabel*>("lblInvNo_2")->text();
    };
    m_w->printForm()->setPrintSink(&sink);
    m_w->Timer2_Timer();
    QCOMPARE(doneRows, std::optional(1));
    QCOMPARE(number, u"000123"_s);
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
                QCOMPARE(status,
                         u"** SKIPPED ** 20240315_142512T9.ord is left in the queue: its "
                         "name gives no terminal 1 to 6 after its first \"T\", so its "
                         "order cannot be posted."_s);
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

void TestHandorder::fullDisk_data() {
    QTest::addColumn<bool>("oneDisk");     // else the saved folder on a disk of its own
    QTest::addColumn<bool>("roomForOne");  // else full: a disk with room for one file only
    QTest::newRow("saved folder on a full disk of its own") << false << false;
    QTest::newRow("saved folder on a disk with room for one file") << false << true;
    QTest::newRow("one full disk for all") << true << false;
}

// The parent: the row run in a mount namespace of its own, where it mounts its small disk.
void TestHandorder::fullDisk() {
    if (smalldisk::inside())
        QSKIP("The row itself runs in onTheFullDisk.");
    QString why;
    const auto run =
        smalldisk::run(u"onTheFullDisk:"_s + QString::fromLatin1(QTest::currentDataTag()), {}, 0,
                       QProcessEnvironment::systemEnvironment(), &why);
    if (!run)
        QSKIP(qPrintable(u"No small disk of the test's own can be mounted here: "_s + why));
    QVERIFY2(run->exitCode == 0, qPrintable(run->output));
    QVERIFY2(run->output.contains(u"PASS   : TestHandorder::onTheFullDisk("_s),
             qPrintable(run->output));
}

// A full disk names itself: a posted order whose saved folder is full, or has room for one of
// its two files only, is kept in the queue under its backup names, whole (nothing of it in the
// saved folder), and posted once; on one full disk for all the claim cannot be written, which
// each pass says (never that another program posts it), and once the disk has room the order
// posts.
void TestHandorder::onTheFullDisk() {
    if (!smalldisk::inside())
        QSKIP("Runs on the small disk of fullDisk only.");
    QFETCH(bool, oneDisk);
    QFETCH(bool, roomForOne);
    const QString mount = oneDisk ? m_fx->program : m_fx->program + u"/ordsaved"_s;
    // One page of the disk holds one small file.
    QVERIFY(smalldisk::mountAt(mount, roomForOne ? 4 : 64));
    // Gone before the fixture's folder is removed.
    const auto unmount = qScopeGuard([&] {
        m_w.reset();
        smalldisk::unmountAt(mount);
    });
    for (const char* f : {"ordqueue", "ordsaved", "ordvoid"})
        QVERIFY(QDir(m_fx->program).exists(QLatin1String(f)) ||
                QDir(m_fx->program).mkdir(QLatin1String(f)));
    const QString name = m_fx->queueOrder(3, 30, "A100\t1\r\n");
    open();
    setQty(u"0"_s);
    list();
    QCOMPARE(grid("fQue")->maxRows(), 1);
    QVERIFY(roomForOne || smalldisk::fill(mount));
    const QString fullDisk = FileMoves::causeText(ENOSPC, oneDisk ? m_fx->queueFolder() : mount);
    if (!oneDisk) {
        m_w->Timer2_Timer();
        QCOMPARE(orders(), 1);
        QCOMPARE(m_fx->files(u"ordqueue"_s),
                 (QStringList{u"20240315_142530T3.bak"_s, u"20240315_142530T3info.bak"_s}));
        QFile kept(m_fx->queueFolder() + u"/20240315_142530T3.bak"_s);
        QVERIFY(kept.open(QIODevice::ReadOnly));
        QCOMPARE(kept.readAll(), QByteArray("A100\t1\r\n"));
        QCOMPARE(m_fx->files(u"ordsaved"_s), roomForOne ? QStringList() : QStringList{u"filler"_s});
        const QStringList said = m_w->messages();
        QVERIFY2(
            std::any_of(said.begin(), said.end(),
                        [&](const QString& m) {
                            return m.contains(u"kept in the queue as 20240315_142530T3.bak"_s) &&
                                   m.contains(fullDisk);
                        }),
            qPrintable(said.join(u'\n')));
        list();
        m_w->Timer2_Timer();
        QCOMPARE(orders(), 1);
        QCOMPARE(panel(), u"Running .."_s);
        return;
    }
    for (int pass = 0; pass < 2; ++pass) {
        m_w->Timer2_Timer();
        QCOMPARE(orders(), 0);
        QCOMPARE(grid("fQue")->maxRows(), 1);
        const QString status = que(6, 1);
        QVERIFY2(status.contains(fullDisk) && !status.contains(u"Another"_s), qPrintable(status));
    }
    QVERIFY(m_fx->files(u"ordqueue"_s).contains(name));
    // Room again: posted and filed.
    QVERIFY(QFile::remove(mount + u"/filler"_s));
    m_w->Timer2_Timer();
    QCOMPARE(orders(), 1);
    QCOMPARE(grid("fQue")->maxRows(), 0);
    QCOMPARE(m_fx->files(u"ordsaved"_s),
             (QStringList{u"20240315_142530T3.txt"_s, u"20240315_142530T3info.txt"_s}));
}

// The parent: the company database on a small disk of its own, mounted by the row itself.
void TestHandorder::companyOnAFullDisk() {
    if (smalldisk::inside())
        QSKIP("The test itself runs in onTheFullCompanyDisk.");
    QString why;
    const auto run = smalldisk::run(u"onTheFullCompanyDisk"_s, {}, 0,
                                    QProcessEnvironment::systemEnvironment(), &why);
    if (!run)
        QSKIP(qPrintable(u"No small disk of the test's own can be mounted here: "_s + why));
    QVERIFY2(run->exitCode == 0, qPrintable(run->output));
    QVERIFY2(run->output.contains(u"PASS   : TestHandorder::onTheFullCompanyDisk()"_s),
             qPrintable(run->output));
}

// The company database on a full disk, the queue on a disk with room: every pass says of every
// order it could not post that the company database's disk is full, never that another program
// posts it (the claims it meets are its own, left while the disk was full), and once the disk
// has room every order is posted once and filed, nothing of the claims left in the queue.
void TestHandorder::onTheFullCompanyDisk() {
    if (!smalldisk::inside())
        QSKIP("Runs on the small disk of companyOnAFullDisk only.");
    constexpr int kOrders = 12;
    const QString mount = m_fx->db.folder() + u"/company"_s;
    QVERIFY(QDir().mkpath(mount));
    // The database as the fixture made it, whole in its file, copied onto a disk with room for
    // it and its journal.
    m_fx->db.db().close();
    const qint64 size = QFileInfo(m_fx->db.dataSource()).size();
    QVERIFY(size > 0);
    QVERIFY(smalldisk::mountAt(mount, int(size / 1024) + 4096));
    const auto unmount = qScopeGuard([&] {
        m_w.reset();
        terminaldb::release();
        smalldisk::unmountAt(mount);
    });
    const QString company = mount + u"/company.tdb"_s;
    QVERIFY(QFile::copy(m_fx->db.dataSource(), company));
    m_fx->setAccess(u"DBName"_s, company);
    for (int i = 0; i < kOrders; ++i)
        m_fx->queueOrder(1 + i % 6, i, "A100\t1\r\n");
    open();
    setQty(u"0"_s);
    list();
    QCOMPARE(grid("fQue")->maxRows(), kOrders);
    QVERIFY(smalldisk::fill(mount));
    const QString fullDisk = u"The disk that holds the company database %1 is full"_s.arg(company);
    int refused = 0;
    for (int pass = 0; pass < 3; ++pass) {
        list();
        m_w->Timer2_Timer();
        for (int r = 1; r <= grid("fQue")->maxRows(); ++r) {
            const QString status = que(6, r);
            QVERIFY2(status.contains(fullDisk) && !status.contains(u"Another"_s),
                     qPrintable(u"pass %1, %2: %3"_s.arg(pass).arg(que(2, r), status)));
        }
        refused += grid("fQue")->maxRows();
    }
    QVERIFY(refused > 0);
    // Room again: every order posted, once.
    QVERIFY(QFile::remove(mount + u"/filler"_s));
    for (int pass = 0; pass < 3 && grid("fQue")->maxRows() > 0; ++pass) {
        list();
        m_w->Timer2_Timer();
    }
    QCOMPARE(grid("fQue")->maxRows(), 0);
    m_w.reset();
    terminaldb::release();
    const std::unique_ptr<Connection> db = Connection::sqliteFile(company);
    QCOMPARE(db->query(u"SELECT COUNT(*) AS n FROM so"_s).toInt(u"n"), kOrders);
    QCOMPARE(db->query(u"SELECT COUNT(*) AS n FROM sodetail"_s).toInt(u"n"), kOrders);
    QCOMPARE(m_fx->files(u"ordqueue"_s), QStringList());
    QCOMPARE(m_fx->files(u"ordsaved"_s).size(), 2 * kOrders);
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

void TestHandorder::filesChangedSinceListing_data() {
    QTest::addColumn<QString>("change");
    QTest::addColumn<int>("posted");
    QTest::addColumn<QStringList>("queued");  // what the queue holds after the pass
    QTest::addColumn<QStringList>("saved");
    QTest::addColumn<QString>("status");  // the row's Status after the pass; none: no row
    const QString order = u"20240315_142530T3.ord"_s;
    const QString customer = u"20240315_142530T3info.crd"_s;
    const QStringList both = {u"20240315_142530T3.txt"_s, u"20240315_142530T3info.txt"_s};
    QTest::newRow("order file gone")
        << u"order gone"_s << 0 << QStringList{customer} << QStringList() << QString();
    QTest::newRow("order file gone, then one more listing")
        << u"order gone, listed"_s << 0 << QStringList{customer} << QStringList() << QString();
    QTest::newRow("order file grown past what is read")
        << u"order huge"_s << 0 << QStringList{order, customer} << QStringList()
        << u"** SKIPPED ** 20240315_142530T3.ord is left in the queue: at 1048584 bytes it is "
           "larger than any order a terminal saves, so it is not read."_s;
    QTest::newRow("order file a folder now")
        << u"order folder"_s << 0 << QStringList{customer} << QStringList()
        << u"** SKIPPED ** The order file is still being written: it waits for the next pass."_s;
    QTest::newRow("customer file gone") << u"customer gone"_s << 1 << QStringList()
                                        << QStringList{u"20240315_142530T3.txt"_s} << QString();
    QTest::newRow("customer file in other letters")
        << u"customer renamed"_s << 1 << QStringList() << both << QString();
}

// What the listing found of an order's files may change before the pass reads them: an order
// file gone or no longer readable is not posted and leaves nothing behind, one posted is filed
// with whatever customer file is there under any case of its letters.
void TestHandorder::filesChangedSinceListing() {
    QFETCH(QString, change);
    QFETCH(int, posted);
    QFETCH(QStringList, queued);
    QFETCH(QStringList, saved);
    QFETCH(QString, status);
    const QString name = m_fx->queueOrder(3, 30, "A100\t1\r\n");
    const QString order = m_fx->queueFolder() + u'/' + name;
    const QString customer = m_fx->queueFolder() + u"/20240315_142530T3info.crd"_s;
    open();
    setQty(u"0"_s);
    list();
    QCOMPARE(grid("fQue")->maxRows(), 1);
    if (change.startsWith(u"order"_s))
        QVERIFY(QFile::remove(order));
    if (change == u"order gone, listed"_s)
        list();
    if (change == u"order huge"_s)
        m_fx->orderFileIn(m_fx->queueFolder(), name,
                          "A100\t1\r\n" + QByteArray(int(queue::kMaxOrderFileSize), 'x'));
    if (change == u"order folder"_s)
        QVERIFY(QDir(m_fx->queueFolder()).mkdir(name));
    if (change == u"customer gone"_s)
        QVERIFY(QFile::remove(customer));
    if (change == u"customer renamed"_s)
        QVERIFY(QFile::rename(customer, m_fx->queueFolder() + u"/20240315_142530T3INFO.CRD"_s));
    m_w->Timer2_Timer();
    QCOMPARE(orders(), posted);
    QStringList files = m_fx->files(u"ordqueue"_s);
    if (change == u"order folder"_s)
        files.removeAll(name);
    QCOMPARE(files, queued);
    QCOMPARE(m_fx->files(u"ordsaved"_s), saved);
    QCOMPARE(grid("fQue")->maxRows(), status.isEmpty() ? 0 : 1);
    if (!status.isEmpty())
        QCOMPARE(que(6, 1), status);
    QVERIFY(m_w->messages().isEmpty());
}

// An order another program has claimed is neither listed nor posted here; once that program
// lets it go, it posts.
// The orders are posted as the user signed in to the desktop on this computer: while that
// user's level may not add sales orders none is posted, and each waits in the queue with the
// refusal; once it may, the next pass posts it.
void TestHandorder::postsAsTheDesktopUser() {
    Connection& c = m_fx->db.db();
    c.execute(u"UPDATE userinfo SET slevel = 'CLERK' WHERE uid = 'ANN'"_s);
    c.execute(u"INSERT INTO userright (uid, slevel, vwr, adr) VALUES ('13', 'CLERK', 1, 0)"_s);
    const QString name = m_fx->queueOrder(3, 30, "A100\t1\r\n");
    open();
    setQty(u"0"_s);
    list();
    m_w->Timer2_Timer();
    QCOMPARE(orders(), 0);
    QCOMPARE(que(6, 1),
             u"** SKIPPED ** Access Denied! Need Permission! ANN (security level CLERK) "
             "has no add right for Sales Order (right 13): nothing was saved."_s);
    QVERIFY(m_fx->files(u"ordqueue"_s).contains(name));
    c.execute(u"UPDATE userright SET adr = 1 WHERE uid = '13' AND slevel = 'CLERK'"_s);
    m_w->Timer2_Timer();
    QCOMPARE(orders(), 1);
    QVERIFY(!m_fx->files(u"ordqueue"_s).contains(name));
}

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
// never posted again, one it did not post is queued again and posted once. The claim here is as
// the earlier version left it, its posting record without a token: the one stored order alike
// it is the one it posted.
void TestHandorder::claimLeftBehind() {
    QFETCH(int, reached);
    QFETCH(bool, committed);
    QFETCH(QString, message);
    const QString name = m_fx->queueOrder(3, 30, "A100\t1\r\n");
    {
        QString error;
        auto claim = handorder::QueueClaim::make(m_fx->queueFolder(), queue::stemOf(name), &error);
        QVERIFY2(claim, qPrintable(error));
        const PostingOutcome out =
            postAsEarlierVersion(*claim, name, reached >= 1, committed ? QString() : u"ended"_s);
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

namespace {

using Step = frmTerminalMain::PostingStep;

// Whether a byte (or, asked for none, the end) arrives on fd; the deadline only catches a hang.
bool arrives(int fd, bool byte) {
    pollfd p{fd, POLLIN, 0};
    char c;
    return ::poll(&p, 1, 60000) == 1 && ::read(fd, &c, 1) == (byte ? 1 : 0);
}

// The window in a child process: it lists the queue and says so on ready, posts the order name
// once a byte comes on go, and ends itself with SIGKILL at step, as a program killed there.
// Nothing of it is drawn: painting uses threads, which a child process does not have.
[[noreturn]] void programKilledAt(const QString& program, const QString& name, Step step, int ready,
                                  int go) {
    frmTerminalMain w(program);
    w.setPostingStepHook([step](Step reached) {
        if (reached == step)
            ::raise(SIGKILL);
    });
    if (w.Form_Load()) {
        w.printForm()->hide();
        w.timer1().stop();
        w.timer2().stop();
        w.findChild<QLineEdit*>("txtDefQty")->setText(u"0"_s);
        w.listQueuedOrders(w.queueFolder(), u"*.ord"_s);
        char c = 'x';
        if (::write(ready, &c, 1) == 1 && ::read(go, &c, 1) == 1) {
            const SpreadGrid* queue = w.findChild<SpreadGrid*>("fQue");
            for (int r = 1; r <= queue->maxRows(); ++r)
                if (queue->getText(2, r) == name)
                    w.processQueuedOrder(r);
        }
    }
    ::_exit(1);  // the step was never reached
}

}  // namespace

void TestHandorder::killedAtAStep_data() {
    QTest::addColumn<int>("first");   // the step that ends the program posting B200 x 3
    QTest::addColumn<int>("second");  // the one posting C300 x 2
    QTest::newRow("committed, posting recorded") << int(Step::Posted) << int(Step::Recorded);
    QTest::newRow("both committed") << int(Step::Posted) << int(Step::Posted);
    QTest::newRow("both posting recorded") << int(Step::Recorded) << int(Step::Recorded);
    QTest::newRow("number recorded, filed") << int(Step::NumberRecorded) << int(Step::Filed);
    QTest::newRow("finished, committed") << int(Step::Finished) << int(Step::Posted);
}

// Two programs on one queue, each killed at a step of posting its order, both orders alike in
// all that a claim recorded before (customer, terminal, input date, time to the second, total)
// and both listed before either was claimed: the next start posts each order exactly once and
// files both.
void TestHandorder::killedAtAStep() {
    QFETCH(int, first);
    QFETCH(int, second);
    const Step steps[2] = {Step(first), Step(second)};
    const QStringList names{m_fx->queueOrder(3, 30, "B200\t3\r\n"),
                            m_fx->queueOrder(3, 31, "C300\t2\r\n")};
    Clock::setForTesting(QDateTime(QDate(2024, 3, 15), QTime(14, 26, 5)));
    const auto clockBack = qScopeGuard([] { Clock::setForTesting(std::nullopt); });
    // No connection to the company goes into the programs.
    m_fx->db.db().close();
    struct Program {
        pid_t pid = -1;
        int ready = -1;  // a byte once it listed; the end once it ended
        int go = -1;
    } programs[2];
    const auto endAll = qScopeGuard([&] {
        for (Program& p : programs) {
            ::close(p.ready);
            ::close(p.go);
            if (p.pid > 0) {
                ::kill(p.pid, SIGKILL);
                ::waitpid(p.pid, nullptr, 0);
            }
        }
    });
    for (int p = 0; p < 2; ++p) {
        int ready[2], go[2];
        QVERIFY(::pipe(ready) == 0 && ::pipe(go) == 0);
        programs[p] = {::fork(), ready[0], go[1]};
        QVERIFY(programs[p].pid >= 0);
        if (programs[p].pid == 0) {
            // The other programs' pipes are this side's only.
            for (int q = 0; q <= p; ++q) {
                ::close(programs[q].ready);
                ::close(programs[q].go);
            }
            programKilledAt(m_fx->program, names[p], steps[p], ready[1], go[0]);
        }
        ::close(ready[1]);
        ::close(go[0]);
    }
    for (const Program& p : programs)
        QVERIFY(arrives(p.ready, true));
    for (int p = 0; p < 2; ++p) {
        const char c = 'x';
        QCOMPARE(::write(programs[p].go, &c, 1), ssize_t(1));
        QVERIFY(arrives(programs[p].ready, false));
        int status = 0;
        QCOMPARE(::waitpid(programs[p].pid, &status, 0), programs[p].pid);
        programs[p].pid = -1;
        QVERIFY2(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL, qPrintable(names[p]));
    }
    int committed = 0;
    for (Step s : steps)
        committed += s == Step::Recorded ? 0 : 1;
    QCOMPARE(orders(), committed);

    open();
    setQty(u"0"_s);
    list();
    m_w->Timer2_Timer();
    list();
    // Each order once, under a number of its own, and the two alike in all the old look read.
    QCOMPARE(orders(), 2);
    const Recordset alike = m_fx->rows(
        u"SELECT COUNT(*) AS n FROM so GROUP BY custno, userid, inputdate, inputtime, total"_s);
    QCOMPARE(alike.recordCount(), 1);
    QCOMPARE(alike.toInt(u"n"), 2);
    const Recordset lines = m_fx->rows(
        u"SELECT itemno, COUNT(*) AS n, COUNT(DISTINCT invno) AS orders FROM sodetail GROUP BY "
        "itemno ORDER BY itemno"_s);
    QCOMPARE(lines.recordCount(), 2);
    for (Recordset l = lines; !l.eof(); l.moveNext()) {
        QCOMPARE(l.toInt(u"n"), 1);
        QCOMPARE(l.toInt(u"orders"), 1);
    }
    QCOMPARE(m_fx->db.count(u"so"_s, u"invno IN (SELECT invno FROM sodetail)"_s), 2);
    QCOMPARE(m_fx->files(u"ordsaved"_s),
             (QStringList{u"20240315_142530T3.txt"_s, u"20240315_142530T3info.txt"_s,
                          u"20240315_142531T3.txt"_s, u"20240315_142531T3info.txt"_s}));
    QCOMPARE(m_fx->files(u"ordqueue"_s), QStringList());
    for (const QString& m : m_w->messages())
        QVERIFY2(!m.contains(u"cannot be told"_s), qPrintable(m));
    // The rows of the orders this window filed go as it ends; a token row is left only by a
    // program ended once its claim was finished, and does no harm.
    m_w.reset();
    QCOMPARE(m_fx->db.count(u"queueclaim"_s), int(std::count(steps, steps + 2, Step::Finished)));
}

// The parent: the saved folder on a small disk of its own, another file system than the queue's.
void TestHandorder::filingKilledAtAStep() {
    if (smalldisk::inside())
        QSKIP("The test itself runs in filingKilledOnTheDisk.");
    QString why;
    const auto run = smalldisk::run(u"filingKilledOnTheDisk"_s, {}, 0,
                                    QProcessEnvironment::systemEnvironment(), &why);
    if (!run)
        QSKIP(qPrintable(u"No small disk of the test's own can be mounted here: "_s + why));
    QVERIFY2(run->exitCode == 0, qPrintable(run->output));
    QVERIFY2(run->output.contains(u"PASS   : TestHandorder::filingKilledOnTheDisk()"_s),
             qPrintable(run->output));
}

// A program killed while it files a posted order into a saved folder on another file system, at
// each call of the filing's file moves in turn: the next start posts nothing twice and files the
// order whole (both files in the saved folder, neither in the queue), and leaves nothing of the
// moves (their marks, their copies' temporaries) in either folder, nor a claim.
void TestHandorder::filingKilledOnTheDisk() {
    if (!smalldisk::inside())
        QSKIP("Runs on the small disk of filingKilledAtAStep only.");
    const QString saved = m_fx->program + u"/ordsaved"_s;
    QVERIFY(smalldisk::mountAt(saved, 1024));
    const auto unmount = qScopeGuard([&] {
        m_w.reset();
        terminaldb::release();
        smalldisk::unmountAt(saved);
    });
    QStringList filed;
    int killed = 0;
    for (int at = 1;; ++at) {
        const QString name = m_fx->queueOrder(3, at, "A100\t1\r\n");
        const QString stem = queue::stemOf(name);
        m_fx->db.db().close();
        const pid_t pid = ::fork();
        QVERIFY(pid >= 0);
        if (pid == 0) {
            frmTerminalMain w(m_fx->program);
            if (w.Form_Load()) {
                w.printForm()->hide();
                w.timer1().stop();
                w.timer2().stop();
                w.findChild<QLineEdit*>("txtDefQty")->setText(u"0"_s);
                w.listQueuedOrders(w.queueFolder(), u"*.ord"_s);
                int reached = 0;
                FileMoves::setMoveStepForTesting([&reached, at](const char*) {
                    if (++reached == at)
                        ::raise(SIGKILL);
                });
                w.Timer2_Timer();
                ::_exit(0);  // filed without reaching the step
            }
            ::_exit(1);
        }
        int status = 0;
        QCOMPARE(::waitpid(pid, &status, 0), pid);
        filed << queue::savedOrderName(stem) << queue::savedCustomerName(stem);
        if (WIFEXITED(status)) {
            QCOMPARE(WEXITSTATUS(status), 0);
            break;
        }
        QVERIFY2(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL, qPrintable(name));
        ++killed;
        const QString where = u"killed at step %1: "_s.arg(at);
        open();
        setQty(u"0"_s);
        list();
        m_w->Timer2_Timer();
        list();
        QCOMPARE(orders(), at);
        QVERIFY2(m_fx->files(u"ordqueue"_s).isEmpty(),
                 qPrintable(where + m_fx->files(u"ordqueue"_s).join(u", ")));
        QStringList inSaved = m_fx->files(u"ordsaved"_s);
        filed.sort();
        QVERIFY2(inSaved == filed, qPrintable(where + inSaved.join(u", ")));
        for (const QString& m : m_w->messages())
            QVERIFY2(!m.contains(u"could not be moved"_s), qPrintable(where + m));
        m_w.reset();
        terminaldb::release();
    }
    // Every step was reached: the customer file's copy (3), the order lines file's move (4) and
    // the pair's own (4).
    QCOMPARE(killed, 11);
    QCOMPARE(m_fx->files(u"ordqueue"_s), QStringList());
    filed.sort();
    QCOMPARE(m_fx->files(u"ordsaved"_s), filed);
}

void TestHandorder::startSettlesEarlierFilings_data() {
    QTest::addColumn<int>("left");  // 0 customer file alone, 1 its copy cut short, 2 its source
    QTest::newRow("customer file left behind") << 0;
    QTest::newRow("customer file's copy cut short") << 1;
    QTest::newRow("customer file's source left") << 2;
}

// What a filing of the earlier version (the order lines file first, then the customer file)
// left when it failed or its program was killed between the two: the start sends the customer
// file after its order lines file and takes away the marks and temporaries of its move, so that
// the pair lies whole in the saved folder; nothing is posted.
void TestHandorder::startSettlesEarlierFilings() {
    QFETCH(int, left);
    const QString stem = u"20240315_142530T3"_s;
    const QString saved = m_fx->program + u"/ordsaved"_s;
    const QString queued = m_fx->queueFolder();
    m_fx->orderFileIn(saved, queue::savedOrderName(stem), "A100\t1\r\n");
    const QString customer = queued + u'/' + queue::queuedCustomerName(stem);
    QVERIFY(queue::writeCustomer(customer, {u"C1"_s, u"Harbor Supply"_s}));
    QFile f(customer);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray customerBytes = f.readAll();
    f.close();
    const QString target = saved + u'/' + queue::savedCustomerName(stem);
    const QString temporary = saved + u"/."_s + queue::savedCustomerName(stem) + u".5a5a.part"_s;
    if (left > 0)
        writeFile(queued + u"/."_s + queue::queuedCustomerName(stem) + u".moving"_s,
                  QFile::encodeName(temporary) + '\n' + QFile::encodeName(target) + '\n');
    if (left == 1)
        writeFile(temporary, customerBytes.left(5));
    if (left == 2)
        writeFile(target, customerBytes);
    open();
    QCOMPARE(m_fx->files(u"ordqueue"_s), QStringList());
    QCOMPARE(m_fx->files(u"ordsaved"_s),
             (QStringList{queue::savedOrderName(stem), queue::savedCustomerName(stem)}));
    QFile kept(target);
    QVERIFY(kept.open(QIODevice::ReadOnly));
    QCOMPARE(kept.readAll(), customerBytes);
    QCOMPARE(orders(), 0);
}

// A claim the earlier version left at its posting record, with two stored orders alike what it
// recorded: the order stays claimed and unposted, and the message names the orders to compare
// and what each way out does; nothing posts it, in this run or the next.
void TestHandorder::earlierClaimAmongAlikeOrders() {
    const QString name = m_fx->queueOrder(3, 30, "A100\t1\r\n");
    const QString stem = queue::stemOf(name);
    Clock::setForTesting(QDateTime(QDate(2024, 3, 15), QTime(14, 26, 5)));
    const auto clockBack = qScopeGuard([] { Clock::setForTesting(std::nullopt); });
    {
        QString error;
        auto claim = handorder::QueueClaim::make(m_fx->queueFolder(), stem, &error);
        QVERIFY2(claim, qPrintable(error));
        const PostingOutcome out = postAsEarlierVersion(*claim, name, true);
        QVERIFY2(out.posted, qPrintable(out.status));
    }
    // Another order alike it, posted otherwise.
    m_fx->db.db().execute(
        u"INSERT INTO so (invno, custno, userid, inputdate, inputtime, total) SELECT '000200', "
        "custno, userid, inputdate, inputtime, total FROM so"_s);
    const QByteArray claimBefore = claimFile(stem);
    QVERIFY(claimBefore.contains("\nposting\t"));

    for (int run = 0; run < 2; ++run) {
        open();
        setQty(u"0"_s);
        list();
        QCOMPARE(grid("fQue")->maxRows(), 0);
        m_w->Timer2_Timer();
        list();
        QCOMPARE(m_w->messages().size(), 1);
        const QString message = m_w->messages().at(0);
        for (const QString& part :
             {u"The order 20240315_142530T3.ord was being posted"_s, u"orders 000123, 000200"_s,
              u"cannot be told"_s, u"If one of them is this order, move"_s,
              u"20240315_142530T3info.crd"_s, m_fx->queueFolder(), m_fx->program + u"/ordsaved"_s,
              m_fx->queueFolder() + u"/20240315_142530T3.claim"_s,
              u"while one of them is this order posts it a second time"_s})
            QVERIFY2(message.contains(part), qPrintable(part + u" not in: "_s + message));
        QCOMPARE(orders(), 2);
        QCOMPARE(claimFile(stem), claimBefore);
        QVERIFY(m_fx->files(u"ordqueue"_s).contains(name));
        QCOMPARE(m_fx->files(u"ordsaved"_s), QStringList());
        m_w.reset();
        terminaldb::release();
    }
}

void TestHandorder::postingAnsweredAFailure_data() {
    QTest::addColumn<bool>("saved");
    QTest::newRow("saved all the same") << true;
    QTest::newRow("not saved") << false;
}

// A posting that answers a failure after the claim recorded it: a commit whose answer was lost
// with the connection saved the order all the same, and the row under the claim's token says
// so; then the order is filed as that order and not posted again. A refusal saved nothing, and
// the order stays queued.
void TestHandorder::postingAnsweredAFailure() {
    QFETCH(bool, saved);
    const QString name = m_fx->queueOrder(3, 30, "A100\t1\r\n");
    const QString stem = queue::stemOf(name);
    open();
    setQty(u"0"_s);
    m_w->setPostingStepHook([&](Step step) {
        if (step != Step::Recorded)
            return;
        if (saved) {
            // As if this posting had been saved: its token holds an order's number, and the
            // posting under it is refused.
            const QList<QByteArray> record = claimFile(stem).split('\n').value(1).split('\t');
            QCOMPARE(record.value(0), QByteArray("posting"));
            m_fx->db.db().execute(u"INSERT INTO queueclaim (token, invno) VALUES (?, ?)"_s,
                                  {QString::fromLatin1(record.value(6)), u"000777"_s});
        } else {
            m_fx->db.db().execute(u"DELETE FROM item WHERE uid = 'A100'"_s);
        }
    });
    list();
    m_w->Timer2_Timer();
    QCOMPARE(orders(), 0);
    // The row of the order filed stays until the window ends (or its next posting).
    QCOMPARE(m_fx->db.count(u"queueclaim"_s), saved ? 1 : 0);
    QVERIFY(!handorder::QueueClaim::exists(m_fx->queueFolder(), stem));
    if (saved) {
        QCOMPARE(m_fx->files(u"ordqueue"_s), QStringList());
        QCOMPARE(done(2, 1), name + u" ( 000777 )"_s);
        QCOMPARE(m_w->messages().size(), 1);
        QVERIFY2(m_w->messages().at(0).contains(u"was saved as 000777"_s),
                 qPrintable(m_w->messages().at(0)));
    } else {
        QVERIFY(m_fx->files(u"ordqueue"_s).contains(name));
        QCOMPARE(grid("fDone")->maxRows(), 0);
    }
    m_w.reset();
    QCOMPARE(m_fx->db.count(u"queueclaim"_s), 0);
}

// A pass waits for the disk once per order, at the posting's commit, and twice more at its end,
// when the filings of the pass are synced (the queue and the saved folder); nothing else in it
// is forced to the disk. Every sync of the program is counted, the database engine's too.
void TestHandorder::passSyncsOncePerOrder() {
    open();
    setQty(u"0"_s);
    // The counting sees the engine's syncs: a commit of its own waits for the disk.
    disksyncs::Counts before = disksyncs::counts();
    m_fx->db.db().execute(u"UPDATE item SET cost = cost + 1 WHERE uid = 'A100'"_s);
    QVERIFY(disksyncs::counts().files > before.files);
    // A pass first, so that what a connection does once (its journal made) is behind.
    m_fx->queueOrder(1, 1, "A100\t1\r\n");
    list();
    m_w->Timer2_Timer();
    QCOMPARE(orders(), 1);
    const auto syncsOfAPass = [&](int orderCount, int firstSecond) {
        for (int o = 0; o < orderCount; ++o)
            m_fx->queueOrder(1 + o % 6, firstSecond + o, "A100\t2\r\nB200\t1\r\n");
        list();
        const disksyncs::Counts start = disksyncs::counts();
        m_w->Timer2_Timer();
        const disksyncs::Counts end = disksyncs::counts();
        return disksyncs::Counts{end.files - start.files, end.folders - start.folders};
    };
    const disksyncs::Counts one = syncsOfAPass(1, 10);
    const disksyncs::Counts five = syncsOfAPass(5, 20);
    QCOMPARE(orders(), 7);
    QCOMPARE(m_fx->files(u"ordqueue"_s), QStringList());
    QCOMPARE(one.files, quint64(1));
    QCOMPARE(five.files, quint64(5));
    QCOMPARE(one.folders, quint64(2));
    QCOMPARE(five.folders, quint64(2));
    // A pass with nothing to post waits for nothing.
    const disksyncs::Counts none = syncsOfAPass(0, 0);
    QCOMPARE(none.files + none.folders, quint64(0));
}

// The row that tells a filed order posted goes only once the filing is on the disk for good:
// while the folders cannot be synced the rows stay, also through later commits, and once a
// sync succeeds (the next look at the queue tries again) they go with the next posting.
void TestHandorder::rowsGoOnceTheFilingIsSynced() {
    open();
    setQty(u"0"_s);
    const auto syncsBack = qScopeGuard([] { disksyncs::failFolderSyncs(false); });
    disksyncs::failFolderSyncs(true);
    for (int second : {10, 11}) {
        m_fx->queueOrder(3, second, "A100\t1\r\n");
        list();
        m_w->Timer2_Timer();
    }
    QCOMPARE(orders(), 2);
    QCOMPARE(m_fx->files(u"ordsaved"_s).size(), 4);
    QCOMPARE(m_fx->db.count(u"queueclaim"_s), 2);
    // The next look at the queue syncs them: their rows go with the next commit.
    disksyncs::failFolderSyncs(false);
    m_fx->queueOrder(3, 12, "A100\t1\r\n");
    list();
    QCOMPARE(m_fx->db.count(u"queueclaim"_s), 2);
    m_w->Timer2_Timer();
    QCOMPARE(orders(), 3);
    QCOMPARE(m_fx->db.count(u"queueclaim"_s), 1);
    m_w.reset();
    QCOMPARE(m_fx->db.count(u"queueclaim"_s), 0);
}

namespace {

// Puts a folder back as a snapshot of it holds it: what is not in it goes, what is comes back
// with its contents.
void restoreFolder(const QString& folder, const QMap<QString, QByteArray>& kept) {
    for (const QString& name : QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        const QString path = QDir(folder).filePath(name);
        if (!kept.contains(path))
            QVERIFY2(QFile::remove(path), qPrintable(path));
    }
    for (auto it = kept.begin(); it != kept.end(); ++it)
        writeFile(it.key(), it.value());
}

// A line from fd; empty at its end, nullopt when none came before the deadline, which only
// catches a hang.
std::optional<QByteArray> lineFrom(int fd) {
    QByteArray line;
    char c;
    pollfd p{fd, POLLIN, 0};
    for (;;) {
        if (::poll(&p, 1, 60000) != 1)
            return std::nullopt;
        if (::read(fd, &c, 1) != 1)
            return QByteArray();
        if (c == '\n')
            return line;
        line += c;
    }
}

// The window in a child process, as programKilledAt but telling each folder sync it makes on
// events ("sync <folder>") and waiting for an answer on go before it goes on. With a first
// order it posts that one in a pass of its own and then says "pass"; after the answer it posts
// the order name, ending itself with SIGKILL at step.
[[noreturn]] void programCutAt(const QString& program, bool firstPass, const QString& name,
                               Step step, int events, int go) {
    const auto tell = [events, go](const QByteArray& what) {
        char c;
        if (::write(events, what.constData(), size_t(what.size())) != what.size() ||
            ::read(go, &c, 1) != 1)
            ::_exit(1);
    };
    disksyncs::setFolderSyncHook(
        [&](const QString& folder) { tell("sync " + QFile::encodeName(folder) + '\n'); });
    frmTerminalMain w(program);
    bool armed = !firstPass;
    w.setPostingStepHook([step, &armed](Step reached) {
        if (armed && reached == step)
            ::raise(SIGKILL);
    });
    if (w.Form_Load()) {
        w.printForm()->hide();
        w.timer1().stop();
        w.timer2().stop();
        w.findChild<QLineEdit*>("txtDefQty")->setText(u"0"_s);
        if (firstPass) {
            w.listQueuedOrders(w.queueFolder(), u"*.ord"_s);
            w.Timer2_Timer();
            w.timer1().stop();
            w.timer2().stop();
            tell("pass\n");
            armed = true;
        }
        w.listQueuedOrders(w.queueFolder(), u"*.ord"_s);
        const SpreadGrid* queue = w.findChild<SpreadGrid*>("fQue");
        for (int r = 1; r <= queue->maxRows(); ++r)
            if (queue->getText(2, r) == name)
                w.processQueuedOrder(r);
    }
    ::_exit(1);  // the step was never reached
}

}  // namespace

void TestHandorder::powerCutAtAStep_data() {
    QTest::addColumn<int>("step");
    QTest::addColumn<bool>("firstPass");
    for (bool first : {false, true})
        for (Step step :
             {Step::Recorded, Step::Posted, Step::NumberRecorded, Step::Filed, Step::Finished})
            QTest::addRow("%s, at step %d", first ? "after a pass" : "first order", int(step))
                << int(step) << first;
}

// The machine loses its power at a step of posting an order: of the queue folders only what
// their last sync put on the disk is left (each folder as it was at its last sync, its files'
// contents too), of the database all that was committed. The next start posts every order
// exactly once and files it; an order filed and synced in a pass before stays filed, although
// the posting that was cut removed the row that told it posted.
void TestHandorder::powerCutAtAStep() {
    QFETCH(int, step);
    QFETCH(bool, firstPass);
    const QString saved = m_fx->program + u"/ordsaved"_s;
    const QString voided = m_fx->program + u"/ordvoid"_s;
    const QStringList folders{m_fx->queueFolder(), saved, voided};
    if (firstPass)
        m_fx->queueOrder(3, 30, "B200\t3\r\n");
    const QString name = firstPass ? queue::queuedOrderName(u"20240315_142531T3"_s)
                                   : m_fx->queueOrder(3, 31, "C300\t2\r\n");
    // What the terminal host queued is on the disk.
    QHash<QString, QMap<QString, QByteArray>> onDisk;
    for (const QString& f : folders)
        onDisk[f] = snapshot(f);
    m_fx->db.db().close();
    int events[2], go[2];
    QVERIFY(::pipe(events) == 0 && ::pipe(go) == 0);
    const pid_t pid = ::fork();
    QVERIFY(pid >= 0);
    if (pid == 0) {
        ::close(events[0]);
        ::close(go[1]);
        programCutAt(m_fx->program, firstPass, name, Step(step), events[1], go[0]);
    }
    ::close(events[1]);
    ::close(go[0]);
    const auto ended = qScopeGuard([&] {
        ::close(events[0]);
        ::close(go[1]);
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
    });
    bool passed = false;
    for (;;) {
        const std::optional<QByteArray> event = lineFrom(events[0]);
        QVERIFY2(event, "the program hangs");
        if (event->isEmpty())
            break;
        if (event->startsWith("sync ")) {
            const QString folder = QFile::decodeName(event->mid(5));
            for (const QString& f : folders)
                if (QFileInfo(f).canonicalFilePath() == folder)
                    onDisk[f] = snapshot(f);
        } else if (*event == "pass") {
            passed = true;
            m_fx->queueOrder(3, 31, "C300\t2\r\n");
            onDisk[m_fx->queueFolder()] = snapshot(m_fx->queueFolder());
        }
        const char c = 'x';
        QCOMPARE(::write(go[1], &c, 1), ssize_t(1));
    }
    int status = 0;
    QCOMPARE(::waitpid(pid, &status, 0), pid);
    QVERIFY(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
    QCOMPARE(passed, firstPass);
    const int before = firstPass ? 1 : 0;
    QCOMPARE(orders(), before + (Step(step) == Step::Recorded ? 0 : 1));
    for (const QString& f : folders)
        restoreFolder(f, onDisk[f]);

    open();
    setQty(u"0"_s);
    list();
    m_w->Timer2_Timer();
    list();
    QCOMPARE(orders(), before + 1);
    const Recordset lines = m_fx->rows(
        u"SELECT itemno, COUNT(*) AS n, COUNT(DISTINCT invno) AS orders FROM sodetail GROUP BY "
        "itemno ORDER BY itemno"_s);
    QCOMPARE(lines.recordCount(), before + 1);
    for (Recordset l = lines; !l.eof(); l.moveNext())
        QCOMPARE(l.toInt(u"n"), 1);
    QCOMPARE(m_fx->files(u"ordqueue"_s), QStringList());
    QStringList filed{u"20240315_142531T3.txt"_s, u"20240315_142531T3info.txt"_s};
    if (firstPass)
        filed = QStringList{u"20240315_142530T3.txt"_s, u"20240315_142530T3info.txt"_s} + filed;
    QCOMPARE(m_fx->files(u"ordsaved"_s), filed);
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
