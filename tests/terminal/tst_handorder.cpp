// The queue processor window: start-up, listing, processing passes, stop and close, the
// filing of posted orders and the automatic printing through its print form.
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTest>

#include "HandorderFixture.h"
#include "base/Workstation.h"
#include "terminal/common/TerminalDatabase.h"
#include "terminal/handorder/HandorderStart.h"
#include "terminal/handorder/frmTerminalMain.h"
#include "terminal/handorder/mm_prtinv.h"
#include "ui/Dialogs.h"
#include "ui/grid/SpreadGrid.h"
#include "ui/page/PrintSink.h"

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

void TestHandorder::render() {
    m_fx->queueOrder(1, 10, "A100\t1\r\n", QString());
    m_fx->queueOrder(3, 12, "A100\t10\r\nB200\t3\r\n");
    open();
    list();
    setQty(u"0"_s);
    m_w->Timer2_Timer();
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
