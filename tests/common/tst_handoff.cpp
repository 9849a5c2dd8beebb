/*
 * Checks the talk between a desktop and the programs it starts, which goes through keys of one ini
 * file and, for the owner window, through an environment variable. A slot ending in _data fills a
 * table, and the slot of the same name then runs once for each of its rows. A row's keys are
 * written first, one function of the report namespace is called, and then both its result and what
 * it left in the file are compared. Before each run init supplies a new empty folder, so m_path
 * names a file that does not exist until a test writes to it.
 */
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMainWindow>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>
#include <QWindow>

#include "base/IniFile.h"
#include "common/OwnerWindow.h"
#include "common/ReportHandOff.h"

using report::HandedNumber;

class TestHandOff : public QObject {
    Q_OBJECT

private slots:
    void init();

    void poll_data();
    void poll();
    void pollOfAProgramWhoseDesktopHasGone_data();
    void pollOfAProgramWhoseDesktopHasGone();
    void handedNumber_data();
    void handedNumber();
    void printKinds_data();
    void printKinds();
    void runningKeyAndHandedNumberWrites();
    void runningValue_data();
    void runningValue();
    void ownerWindowNamed();

private:
    // Set by init to a file inside m_dir, so it is valid only as long as that folder is.
    QString m_path;
    // Owns the folder: replacing or destroying the object deletes the folder with all that a run
    // left in it.
    std::unique_ptr<QTemporaryDir> m_dir;
};

// Qt Test calls this before every row too, so keys written for one row cannot reach the next. The
// new folder is made before the assignment deletes the old one, so the two never share a path.
void TestHandOff::init() {
    m_dir = std::make_unique<QTemporaryDir>();
    m_path = m_dir->filePath("veskRpt.ini");
}

void TestHandOff::poll_data() {
    QTest::addColumn<QString>("running");  // null: the file is gone
    QTest::addColumn<QString>("normal");
    QTest::addColumn<bool>("end");
    QTest::addColumn<bool>("restore");
    QTest::addColumn<QString>("normalAfter");
    QTest::newRow("running, nothing asked") << "4711"
                                            << "" << false << false << "";
    // An empty value is not a null one: the file exists here and its Running key is empty, which
    // asks the program to end.
    QTest::newRow("own key emptied") << ""
                                     << "" << true << false << "";
    QTest::newRow("file gone") << QString() << "" << true << false << "";
    // The poll consumes the request: the name is emptied from Normal, so that the next poll does
    // not restore again.
    QTest::newRow("named to restore") << "4711"
                                      << "araged" << false << true << "";
    // Names are matched by case. A name that does not match stays in the file, as it does for
    // another program's name in the next row.
    QTest::newRow("named in other case") << "4711"
                                         << "ARAGED" << false << false << "ARAGED";
    QTest::newRow("another program named") << "4711"
                                           << "arlist" << false << false << "arlist";
    // With both requests present only the end is reported, and the restore request stays
    // unconsumed in the file.
    QTest::newRow("ending wins over restoring") << ""
                                                << "araged" << true << false << "araged";
}

void TestHandOff::poll() {
    QFETCH(QString, running);
    QFETCH(QString, normal);
    QFETCH(bool, end);
    QFETCH(bool, restore);
    QFETCH(QString, normalAfter);
    // The null test is what makes the "file gone" row work: nothing is written, so the poll finds
    // no file.
    if (!running.isNull()) {
        IniFile::write(m_path, "Running", "araged", running);
        IniFile::write(m_path, "WindowState", "Normal", normal);
    }
    const report::PollResult r = report::pollHandOff(m_path, "araged");
    QCOMPARE(r.end, end);
    QCOMPARE(r.restore, restore);
    // In the "file gone" row this reads from a missing file. QString treats null and empty as
    // equal, so either result matches the expected "".
    QCOMPARE(IniFile::read(m_path, "WindowState", "Normal"), normalAfter);
}

void TestHandOff::pollOfAProgramWhoseDesktopHasGone_data() {
    QTest::addColumn<QString>("program");  // the process id Started records: self, other
    QTest::addColumn<QString>("desktop");  // its desktop: runs, gone, reused (its id now another's)
    QTest::addColumn<QString>("running");  // whose id the Running key holds: self, other
    QTest::addColumn<bool>("end");
    QTest::addColumn<bool>("runningEmptied");
    QTest::addColumn<bool>("startedRemoved");
    QTest::newRow("its desktop runs") << "self"
                                      << "runs"
                                      << "self" << false << false << false;
    QTest::newRow("its desktop has gone") << "self"
                                          << "gone"
                                          << "self" << true << true << true;
    // The desktop's id is alive here, but the rest of the key differs from what desktopKey gives
    // for that process. A live id alone must not keep the program going.
    QTest::newRow("its desktop's id is another process's now") << "self"
                                                               << "reused"
                                                               << "self" << true << true << true;
    // A desktop started since has started another copy, which now owns the Running key.
    QTest::newRow("its desktop has gone, another copy runs") << "self"
                                                             << "gone"
                                                             << "other" << true << false << true;
    // The record names another process id than this one, so it says nothing about this program's
    // desktop: no end, and both keys stay untouched.
    QTest::newRow("an earlier copy's record") << "other"
                                              << "gone"
                                              << "self" << false << false << false;
    // A program without a Started record does not end by this rule, since no desktop is known that
    // could have gone.
    QTest::newRow("no record") << ""
                               << ""
                               << "self" << false << false << false;
}

// Section Started names the desktop that started this process: once that desktop has gone the
// program ends, as when the desktop's exit empties its Running key; with no desktop left to let
// go of its records, it empties them itself (those that still name it), so that they keep no
// start and no update out.
void TestHandOff::pollOfAProgramWhoseDesktopHasGone() {
    QFETCH(QString, program);
    QFETCH(QString, desktop);
    QFETCH(QString, running);
    QFETCH(bool, end);
    QFETCH(bool, runningEmptied);
    QFETCH(bool, startedRemoved);
    QProcess ended;
    ended.start("true");
    QVERIFY(ended.waitForFinished());
    const qint64 self = QCoreApplication::applicationPid();
    // The three cases are the true key of this live process, the same id with another second part,
    // and an id that is not this process's.
    const QString key = desktop == "runs"     ? report::desktopKey(self)
                        : desktop == "reused" ? QString::number(self) + ":1"
                                              : QString::number(ended.processId()) + ":1";
    const QString runningValue = QString::number(running == "self" ? self : ended.processId());
    IniFile::write(m_path, "Running", "araged", runningValue);
    // The record is the program's id, a comma and the desktop's key. With 500 as this process's
    // id, the "reused" row writes "500,500:1".
    const QString started =
        QString::number(program == "self" ? self : ended.processId()) + "," + key;
    if (!program.isEmpty())
        IniFile::write(m_path, "Started", "araged", started);
    QCOMPARE(report::pollHandOff(m_path, "araged").end, end);
    // Running is emptied only while it holds this process's own id. Emptying it in the "another
    // copy runs" row would tell that other copy to end.
    QCOMPARE(IniFile::read(m_path, "Running", "araged"), runningEmptied ? QString() : runningValue);
    // Asking for the key itself tells a removed record from one that is merely empty, which
    // reading the value would not.
    QCOMPARE(IniFile(m_path).contains("Started", "araged"), !program.isEmpty() && !startedRemoved);
    if (!program.isEmpty() && !startedRemoved)
        QCOMPARE(IniFile::read(m_path, "Started", "araged"), started);
}

// Each step: "hand N[,N2]" hands Number (and Number2); "type F|T" is the user typing into the
// boxes; "boxes F|T" is what the boxes show now.
void TestHandOff::handedNumber_data() {
    QTest::addColumn<bool>("oneBox");
    QTest::addColumn<bool>("readsNumber2");
    QTest::addColumn<QStringList>("steps");
    // With no second number to use, the number goes into both boxes, giving a range of one.
    QTest::newRow("empty boxes take the number")
        << false << false << QStringList{"hand 10250", "boxes 10250|10250"};
    QTest::newRow("nothing handed") << false << false << QStringList{"hand ", "boxes |"};
    QTest::newRow("Number2 into To where the kind reads it")
        << false << true << QStringList{"hand 10250,10262", "boxes 10250|10262"};
    QTest::newRow("Number2 ignored where the kind does not read it")
        << false << false << QStringList{"hand 10250,10262", "boxes 10250|10250"};
    // Number2 is still 10262 from the time before, so it counts as left over and To takes the new
    // number. Using it would give the range 10300 to 10262.
    QTest::newRow("a new number replaces the last one")
        << false << true
        << QStringList{"hand 10250,10262", "hand 10300,10262", "boxes 10300|10300"};
    // From still shows 10250, the last number taken, so 10300 replaces both boxes, including the
    // typed 777.
    QTest::newRow("one box still showing the last number is enough")
        << false << false
        << QStringList{"hand 10250", "type 10250|777", "hand 10300", "boxes 10300|10300"};
    // A number equal to the last one taken is no new request, so the typed 777 survives repeated
    // polls.
    QTest::newRow("the same number twice changes nothing")
        << false << false
        << QStringList{"hand 10250", "type 10250|777", "hand 10250", "boxes 10250|777"};
    // Neither 1 nor 2 is the last number taken, 10250, so the boxes belong to the user and 10300
    // is ignored. An ignored number is not remembered as taken: once both boxes are empty, the
    // same 10300 goes in.
    QTest::newRow("typed over: ignored until both are emptied")
        << false << false
        << QStringList{"hand 10250", "type 1|2",   "hand 10300",       "boxes 1|2",
                       "type |",     "hand 10300", "boxes 10300|10300"};
    // The To text is never touched here, so it stays empty after the bar. The typed 9 differs from
    // the last number 8, which keeps 10 out.
    QTest::newRow("one number box")
        << true << false << QStringList{"hand 7",  "boxes 7|", "hand 8",  "boxes 8|",
                                        "type 9|", "hand 10",  "boxes 9|"};
}

void TestHandOff::handedNumber() {
    QFETCH(bool, oneBox);
    QFETCH(bool, readsNumber2);
    QFETCH(QStringList, steps);
    // One object serves all steps of a row, because it carries the last number taken from one step
    // to the next.
    HandedNumber taker;
    QString from;
    QString to;
    for (const QString& step : steps) {
        // All that follows the first space; for "hand " this is empty, which stands for no number
        // handed.
        const QString arg = step.section(u' ', 1);
        if (step.startsWith("hand ")) {
            const QString number = arg.section(u',', 0, 0);
            const QString number2 = arg.section(u',', 1);
            // Number2 comes through a function, which returns a null string for kinds that do not
            // read it. A null pointer in place of To means that the form has one box.
            taker.take(
                number, [&] { return readsNumber2 ? number2 : QString(); }, from,
                oneBox ? nullptr : &to);
        } else if (step.startsWith("type ")) {
            from = arg.section(u'|', 0, 0);
            to = arg.section(u'|', 1);
        } else {
            QCOMPARE(from + u'|' + to, arg);
        }
    }
}

void TestHandOff::printKinds_data() {
    QTest::addColumn<QString>("program");
    QTest::addColumn<QString>("section");
    QTest::addColumn<bool>("readsNumber2");
    QTest::newRow("purchase orders") << "poprint"
                                     << "POPrint" << true;
    // The name is found with its .exe ending too, so both spellings lead to the same kind.
    QTest::newRow("with .exe") << "poinvprint.exe"
                               << "POInvPrint" << true;
    QTest::newRow("sales invoices") << "soinvprint"
                                    << "InvoicePrint" << false;
    QTest::newRow("receivables invoices") << "arinvprint"
                                          << "ArInvPrint" << true;
    QTest::newRow("debit memos") << "dmprint"
                                 << "PODMPrint" << false;
    QTest::newRow("no print program") << "araged"
                                      << "" << false;
}

void TestHandOff::printKinds() {
    QFETCH(QString, program);
    QFETCH(QString, section);
    QFETCH(bool, readsNumber2);
    const report::PrintKind* kind = report::printKindOfProgram(program);
    // An unknown program gives a null pointer. It is turned into a null string, which equals the
    // "" of the last row.
    QCOMPARE(kind ? kind->section : QString(), section);
    if (kind)
        QCOMPARE(kind->readsNumber2, readsNumber2);
}

void TestHandOff::runningKeyAndHandedNumberWrites() {
    QFile f(m_path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    // Written as raw text so that the key order is known; the keys are compared in this order
    // below.
    f.write("[Running]\naraged=\narlist=\n\n[WindowState]\nNormal=\n");
    f.close();
    report::registerRunning(m_path, "araged", 4711);
    QCOMPARE(IniFile::read(m_path, "Running", "araged"), QString("4711"));
    report::unregisterRunning(m_path, "araged");
    // Unregistering empties the value but keeps the key, so araged stays in its place before
    // arlist.
    QVERIFY(IniFile(m_path).contains("Running", "araged"));
    QCOMPARE(IniFile::read(m_path, "Running", "araged"), QString());
    QCOMPARE(IniFile(m_path).keys("Running"), QStringList({"araged", "arlist"}));
    IniFile::write(m_path, "POPrint", "Number", "10250");
    IniFile::write(m_path, "POPrint", "Number2", "10262");
    report::clearHandedNumber(m_path, "POPrint");
    QCOMPARE(IniFile::read(m_path, "POPrint", "Number"), QString());
    // Only Number is cleared. Number2 stays behind, which is why HandedNumber must recognise a
    // left-over second number.
    QCOMPARE(IniFile::read(m_path, "POPrint", "Number2"), QString("10262"));
    // Unloading after the desktop deleted the file does not bring it back.
    QVERIFY(QFile::remove(m_path));
    report::unregisterRunning(m_path, "araged");
    report::clearHandedNumber(m_path, "POPrint");
    QVERIFY(!QFile::exists(m_path));
}

void TestHandOff::runningValue_data() {
    QTest::addColumn<QString>("value");  // "<sleep>": the id of a live sleep process
    QTest::addColumn<QString>("program");
    QTest::addColumn<bool>("blocks");
    const QString sleep = QStandardPaths::findExecutable("sleep");
    const QString other = QStandardPaths::findExecutable("true");
    QTest::newRow("empty") << "" << sleep << false;
    // Text that is not a process id blocks a start, while an empty value does not.
    QTest::newRow("no process id") << "window 12" << sleep << true;
    QTest::newRow("a process that is gone") << "<gone>" << sleep << false;
    // A value holding the caller's own id does not block, though the process is alive and runs the
    // very program asked about.
    QTest::newRow("this process") << "<self>" << QCoreApplication::applicationFilePath() << false;
    QTest::newRow("a live copy of the program") << "<sleep>" << sleep << true;
    // For /usr/bin/sleep this gives /usr/bin/../bin/sleep: other text, same file. Comparing the
    // paths as plain text would miss the running copy.
    QTest::newRow("the program by another path")
        << "<sleep>"
        << QFileInfo(sleep).absolutePath() + "/../" + QFileInfo(sleep).dir().dirName() + "/sleep"
        << true;
    // An id reused after a crash or a restart: the live process is another program.
    QTest::newRow("a live process of another program") << "<sleep>" << other << false;
    QTest::newRow("a program that is no file") << "<sleep>"
                                               << "/nonexistent/sleep" << false;
    // The program path is null here because runningValue makes the file in its own folder and
    // fills the path in.
    QTest::newRow("a copy whose program file was replaced since")
        << "<replaced>" << QString() << true;
}

void TestHandOff::runningValue() {
    QFETCH(QString, value);
    QFETCH(QString, program);
    QFETCH(bool, blocks);
    QProcess live;
    if (value == "<sleep>") {
        // Thirty seconds outlast the check; the process is killed at the end of the test rather
        // than waited for.
        live.start(QStandardPaths::findExecutable("sleep"), {"30"});
        QVERIFY(live.waitForStarted());
        value = QString::number(live.processId());
    } else if (value == "<replaced>") {
        // A private copy is needed, as the test replaces the program file while it runs.
        program = m_dir->filePath("prog");
        QVERIFY(QFile::copy(QStandardPaths::findExecutable("sleep"), program));
        QVERIFY(QFile::setPermissions(program, QFile::ReadOwner | QFile::ExeOwner));
        live.start(program, {"30"});
        QVERIFY(live.waitForStarted());
        value = QString::number(live.processId());
        // An update puts a new file in its place.
        QVERIFY(QFile::remove(program));
        // QFile::copy does not overwrite, so the old file has to be removed first. The live
        // process still runs the removed file, so path and process no longer share one file, yet
        // the start must stay blocked.
        QVERIFY(QFile::copy(QStandardPaths::findExecutable("sleep"), program));
    } else if (value == "<gone>") {
        live.start(QStandardPaths::findExecutable("true"));
        QVERIFY(live.waitForFinished());
        value = QString::number(live.processId());
    } else if (value == "<self>") {
        value = QString::number(QCoreApplication::applicationPid());
    }
    QCOMPARE(report::runningValueBlocks(value, program), blocks);
    live.kill();
    live.waitForFinished();
}

// The desktop names its shown main window to the programs it starts; a program follows it
// where the window system keeps another program's window as an owner (X11). Offscreen has no
// foreign windows: the program's form is then left as it is.
void TestHandOff::ownerWindowNamed() {
    const QByteArray was = qgetenv(report::kOwnerWindowVariable);
    QMainWindow main;
    main.show();
    // The window has to be on screen before nameOwnerWindow is called, which names a shown main
    // window.
    QVERIFY(QTest::qWaitForWindowExposed(&main));
    report::nameOwnerWindow();
    // The variable holds the window id as decimal digits.
    QCOMPARE(qgetenv(report::kOwnerWindowVariable), QByteArray::number(quint64(main.winId())));
    if (QGuiApplication::platformName() == u"xcb") {
        QWidget form;
        report::followOwnerWindow(&form);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QVERIFY(form.windowHandle()->transientParent());
        // Ids are compared, not QWindow objects, because the parent may be a separate object that
        // wraps the same native window.
        QCOMPARE(form.windowHandle()->transientParent()->winId(), main.winId());
    } else {
        // The variable is set here as well, but without foreign windows its id must not yield a
        // window.
        QVERIFY(!report::namedOwnerWindow());
    }
    qputenv(report::kOwnerWindowVariable, was);
}

QTEST_MAIN(TestHandOff)
#include "tst_handoff.moc"
