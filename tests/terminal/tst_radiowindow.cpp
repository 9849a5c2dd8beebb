// The radio terminal host's window: its start from the configuration above admodule, the
// mode, the link on port 2, the resize rule, closing, and its picture.
#include <QDir>
#include <QLabel>
#include <QMenuBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include "../support/RenderPath.h"
#include "../support/TestDatabase.h"
#include "RadioTestClock.h"
#include "base/IniFile.h"
#include "base/serial/FakeSerialLink.h"
#include "terminal/common/QueueFiles.h"
#include "terminal/common/TerminalDatabase.h"
#include "terminal/radiolink/MDIMain.h"
#include "terminal/radiolink/RadioHost.h"
#include "ui/Dialogs.h"

using namespace Qt::StringLiterals;

// Drives the host window through a scripted serial line instead of a real port. Each test starts
// from a fresh database, an ini file above the program folder and a dialog script. Form_Load()
// then reads that set-up, opens the database and only after that makes the link, so a test
// arranges ini keys, busy ports and dialog answers before it loads the window. Bytes fed to the
// line pass through the link to the dialogue, and what comes of them is read back from the written
// bytes, the labels or the files in the program folder.
class TestRadioWindow : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<TestDatabase> m_db;
    // Takes the message boxes of the window under test: a test queues an answer before the step
    // that raises one and afterwards reads the recorded texts.
    std::unique_ptr<Dialogs::Script> m_script;
    QString m_apps;
    QString m_program;
    // Borrowed: the window's factory hands the line itself over. Null until Form_Load() gets as
    // far as making the link, and not to be used once the host is gone.
    FakeSerialLink* m_line = nullptr;
    QStringList m_busy;

    // Call it before window(), so that the value is in the file when Form_Load() looks for it.
    void setAccess(const QString& key, const QString& value) {
        IniFile::write(m_apps + u"/veskacc.ini"_s, u"Access"_s, key, value);
    }
    // The factory runs during Form_Load(), not here, so m_busy counts as it stands then and m_line
    // stays null after a load that fails earlier.
    std::unique_ptr<MDIMain> window() {
        return std::make_unique<MDIMain>(m_program, [this] {
            auto line = std::make_unique<FakeSerialLink>();
            line->setBusyPorts(m_busy);
            m_line = line.get();
            return line;
        });
    }
    QLabel* label(QWidget& w, const char* name) {
        return w.findChild<QLabel*>(QLatin1String(name));
    }

private slots:
    // The database comes first because its folder holds all the rest: Apps has the ini file, and
    // Apps/AdModule/Host is the program folder two levels below it. No ordqueue folder is made,
    // which orderNotSavedOnTheStatusLine() relies on.
    void init() {
        m_db = std::make_unique<TestDatabase>();
        m_script = std::make_unique<Dialogs::Script>();
        m_apps = m_db->folder() + u"/Apps"_s;
        m_program = m_apps + u"/AdModule/Host"_s;
        QVERIFY(QDir().mkpath(m_program));
        setAccess(u"DBName"_s, m_db->dataSource());
        setAccess(u"DBType"_s, u"0"_s);
        m_busy.clear();
        m_line = nullptr;
    }
    void cleanup() {
        m_script.reset();
        // Comes before m_db goes, so that the terminals' database is let go while the test
        // database still exists.
        terminaldb::release();
        m_db.reset();
    }

    void startsOnPortTwo();
    void tradeShowTitle_data();
    void tradeShowTitle();
    void busyPortTwo();
    void databaseThatDoesNotOpen();
    void databaseNotNamed();
    void withoutAdmodule();
    void resizeRule();
    void closingReleasesTheLink();
    void picture();
    void baseHangUpOnTheStatusLine();
    void orderNotSavedOnTheStatusLine();
};

void TestRadioWindow::startsOnPortTwo() {
    auto w = window();
    QCOMPARE(w->windowTitle(), u"RF Terminal Host"_s);
    QCOMPARE(label(*w, "Label1")->text(), u"  RF Terminal Ready .."_s);
    QVERIFY(w->Form_Load());
    QCOMPARE(m_line->openedPort(), u"COM2"_s);
    QVERIFY(m_line->isOpen());
    QCOMPARE(label(*w, "Label1")->text(), u"  RF Terminal Ready .. (Port : 2)"_s);
    // The same factor that the pseudo-terminal tests pass to Initialize(), where it sets the line
    // to 19200 baud.
    QCOMPARE(w->host()->link().speedFactor(), 8);
    QStringList menus;
    for (QAction* a : w->menuBar()->actions())
        menus << a->text();
    QCOMPARE(menus, (QStringList{u"File"_s, u"Main"_s, u"Window"_s}));
    QVERIFY(w->findChild<QAction*>(u"subFile"_s));
    QCOMPARE(w->findChild<QAction*>(u"subFile"_s)->text(), u"E&xit"_s);
    QCOMPARE(w->findChild<QAction*>(u"subMain"_s)->text(), u"Sales Order Terminal"_s);
    // A log-in through the window's link reaches the dialogue: the start menu goes out.
    m_line->clearWritten();
    // A log-in of terminal 1, laid out as the base sends it: "1", A0, the length 2 with its high
    // bit set (82), the body "P#" (50 23), the check byte F5, then "U" and a carriage return. In
    // the reply CF is likewise a length, 79 with the high bit set, and 2E is the prompt id ".".
    const QByteArray login = QByteArray::fromHex("31A0825023F5550D");
    m_line->feed(login);
    QVERIFY(m_line->written().startsWith(QByteArray::fromHex("31A0CF2E30")));
    QVERIFY(m_script->messages().isEmpty());
}

void TestRadioWindow::tradeShowTitle_data() {
    QTest::addColumn<bool>("showFile");
    QTest::addColumn<QString>("title");
    QTest::newRow("existing file") << true << u"Show RF-Terminal Host"_s;
    QTest::newRow("no such file") << false << u"In House RF-Terminal Host"_s;
}

// The key DBNameShow is set in both rows, so the title and tradeShow() depend on whether the file
// exists, and a missing show file does not stop the load.
void TestRadioWindow::tradeShowTitle() {
    QFETCH(bool, showFile);
    QFETCH(QString, title);
    const QString show = m_db->folder() + u"/show.tdb"_s;
    if (showFile)
        m_db->db().execute(u"VACUUM INTO ?"_s, {show});
    setAccess(u"DBNameShow"_s, show);
    auto w = window();
    QVERIFY(w->Form_Load());
    QCOMPARE(label(*w, "Label2")->text(), title);
    QCOMPARE(w->tradeShow(), showFile);
}

// With COM2 refused the same line is tried on COM1, and the status line must name the port that
// opened, not the one asked for first.
void TestRadioWindow::busyPortTwo() {
    m_busy = QStringList{u"COM2"_s};
    auto w = window();
    QVERIFY(w->Form_Load());
    QCOMPARE(m_line->openedPort(), u"COM1"_s);
    QVERIFY(label(*w, "Label1")->text().endsWith(u" (Port : 1)"_s));
}

void TestRadioWindow::databaseThatDoesNotOpen() {
    setAccess(u"DBName"_s, m_db->folder() + u"/nofile.tdb"_s);
    m_script->answer(MsgAnswer::Ok);
    auto w = window();
    QVERIFY(!w->Form_Load());
    QCOMPARE(m_script->messages().size(), 1);
    QVERIFY(m_script->messages().at(0).contains(u'|'));
    // No link was made.
    QVERIFY(!m_line);
    QVERIFY(!w->host());
}

// No database file named yet: the message names the file and the key read, and what to set.
void TestRadioWindow::databaseNotNamed() {
    setAccess(u"DBName"_s, QString());
    m_script->answer(MsgAnswer::Ok);
    auto w = window();
    QVERIFY(!w->Form_Load());
    QCOMPARE(m_script->messages().size(), 1);
    const QString message = m_script->messages().at(0);
    QVERIFY2(message.contains(u"No database file has been named"_s), qPrintable(message));
    QVERIFY2(message.contains(u"DBName of section Access in "_s + m_apps + u"/veskacc.ini"_s),
             qPrintable(message));
    QVERIFY2(message.contains(u"set it to the company database file"_s), qPrintable(message));
}

void TestRadioWindow::withoutAdmodule() {
    m_script->answer(MsgAnswer::Ok);
    // Built without the fake line's factory and in a folder with no AdModule above it, so the ini
    // file cannot be located; the load ends with one message that names it.
    MDIMain w(m_db->folder() + u"/Apps/Host"_s);
    QVERIFY(!w.Form_Load());
    QCOMPARE(m_script->messages().size(), 1);
    QVERIFY(m_script->messages().at(0).contains(u"veskacc.ini"_s));
}

void TestRadioWindow::resizeRule() {
    auto w = window();
    QVERIFY(w->Form_Load());
    w->show();
    // 3000 twips: 200 pixels; the labels 2970 twips, 198 pixels.
    w->resize(200, 300);
    QTest::qWait(0);
    QCOMPARE(label(*w, "Label1")->width(), w->width() - 2);
    QCOMPARE(label(*w, "Label2")->width(), w->width() - 2);
    w->resize(700, 300);
    QCOMPARE(label(*w, "Label1")->width(), 698);
}

void TestRadioWindow::closingReleasesTheLink() {
    auto w = window();
    QVERIFY(w->Form_Load());
    QVERIFY(m_line->isOpen());
    w->show();
    // The spy has to be in place before close(), which emits the signal while it runs.
    QSignalSpy ends(w.get(), &MDIMain::programEnds);
    QVERIFY(w->close());
    QVERIFY(!w->host());
    QCOMPARE(ends.count(), 1);
}

void TestRadioWindow::picture() {
    auto w = window();
    QVERIFY(w->Form_Load());
    w->show();
    // Text widths and the picture mean something only once the window is laid out and shown.
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    const QString path = renderPath(u"radiolink_MDIMain.png"_s);
    QVERIFY(w->grab().save(path));
    // The title and status line are whole in the window.
    QLabel* l1 = label(*w, "Label1");
    QVERIFY(l1->fontMetrics().horizontalAdvance(l1->text()) < l1->width());
    QVERIFY(l1->height() >= l1->fontMetrics().height());
    QLabel* l2 = label(*w, "Label2");
    QVERIFY(l2->height() >= l2->fontMetrics().height());
    // The base set-up writes its progress and outcome on the status line.
    RadioTestClock clock;
    w->host()->link().setPaceClock(&clock, std::chrono::microseconds(0));
    QByteArray pending;
    // Plays the base's side of the set-up. A command may come in several pieces, so they are
    // gathered until it is whole: "+++" has no carriage return and is matched by itself ("+",
    // "++", "+++"), any other ends with one. Each whole command gets one OK, and clearing first
    // keeps it out of the next match.
    m_line->setOnWrite([this, &pending](const QByteArray& piece) {
        pending += piece;
        if (pending == "+++" || pending.endsWith('\r')) {
            pending.clear();
            m_line->queue("OK\r");
        }
    });
    QVERIFY(w->host()->link().SendCmd(u"1"_s));
    QCOMPARE(l1->text(), u"Base initialization successful"_s);
    QVERIFY(w->grab().save(renderPath(u"radiolink_setup.png"_s)));
    QVERIFY(l1->fontMetrics().horizontalAdvance(l1->text()) < l1->width());
}

// The base hanging up shows on the status line while the host waits for it, and the line
// reads as before once the port opens again.
void TestRadioWindow::baseHangUpOnTheStatusLine() {
    auto w = window();
    QVERIFY(w->Form_Load());
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    QLabel* l1 = label(*w, "Label1");
    // Set before the hang-up, so that every try to open the port again fails and the waiting text
    // stays to be checked.
    m_line->setOpenResult(false, u"No such file or directory"_s);
    m_line->hangUp();
    QVERIFY(!m_line->isOpen());
    QCOMPARE(l1->text(), u"  RF base hung up (Port : 2): waiting for it to come back .."_s);
    QVERIFY(l1->fontMetrics().horizontalAdvance(l1->text()) < l1->width());
    QVERIFY(w->grab().save(renderPath(u"radiolink_MDIMain_hungup.png"_s)));
    m_line->setOpenResult(true);
    // The host tries the port again by itself while events run, hence the wait instead of a direct
    // check.
    QTRY_VERIFY_WITH_TIMEOUT(m_line->isOpen(), 10000);
    QCOMPARE(m_line->openedPort(), u"COM2"_s);
    QCOMPARE(l1->text(), u"  RF Terminal Ready .. (Port : 2)"_s);
    QVERIFY(m_script->messages().isEmpty());
}

// A save that fails (here: no queue folder) is told on the status line, its lines kept; once
// the same answer saves it, the line tells the link's state again, the failure gone from it and
// from its tip.
void TestRadioWindow::orderNotSavedOnTheStatusLine() {
    auto w = window();
    QVERIFY(w->Form_Load());
    // The state just before a save is put in place directly, without the dialogue that leads
    // there: one order line, the customer file and the slot's code.
    QVERIFY(queue::appendOrderLine(m_program + u"/Terminal3.txt"_s, u"A1000"_s, u"3"_s));
    QVERIFY(queue::writeCustomer(m_program + u"/Terminal3info.txt"_s, {u"C100"_s, u"Acme"_s}));
    TerminalDialogue& d = w->host()->dialogue();
    d.slot(3).seq = u"0"_s;
    d.setCode(3, 42);
    // A zero character at prompt "*" is the answer that saves the order. The save fails for want
    // of a queue folder, and the code stays 42, so the terminal can give the same answer again.
    d.IncomingData(3, QString(QChar(0)), u"D"_s, u"*"_s);
    const QString line = label(*w, "Label1")->text();
    QVERIFY2(line.startsWith(u"  Terminal 3: the order was not saved (its lines are kept for the "
                             "next try): "_s),
             qPrintable(line));
    QVERIFY(QFile::exists(m_program + u"/Terminal3.txt"_s));
    QCOMPARE(TerminalDialogue::code(d.slot(3)), 42);
    QCOMPARE(label(*w, "Label1")->toolTip(), line);
    QVERIFY(QDir(m_program).mkdir(u"ordqueue"_s));
    // The same answer, marked E after D as a terminal marks each new one. Now the code moves on to
    // 50 and the queue holds two files, the order lines and the customer.
    d.IncomingData(3, QString(QChar(0)), u"E"_s, u"*"_s);
    QCOMPARE(TerminalDialogue::code(d.slot(3)), 50);
    QCOMPARE(QDir(m_program + u"/ordqueue"_s).entryList(QDir::Files).size(), 2);
    QCOMPARE(label(*w, "Label1")->text(), u"  RF Terminal Ready .. (Port : 2)"_s);
    QCOMPARE(label(*w, "Label1")->toolTip(), QString());
}

// Widgets need a full QApplication, which this main creates.
QTEST_MAIN(TestRadioWindow)
#include "tst_radiowindow.moc"
