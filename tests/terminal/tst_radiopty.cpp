// Whole terminal dialogues over a real pseudo-terminal: the host's link, dialogue and queue
// files wired as the window wires them, the test playing the radio base on the master.
#include <sys/resource.h>
#include <termios.h>
#include <QDir>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <atomic>
#include <thread>

#include "../support/TestDatabase.h"
#include "base/Clock.h"
#include "base/FileMoves.h"
#include "base/serial/PortSerialLink.h"
#include "server/clsServer.h"
#include "terminal/common/QueueFiles.h"
#include "terminal/radio/RadioFrame.h"
#include "terminal/radio/TerminalScreens.h"
#include "terminal/radiolink/RadioHost.h"
#include "tests/support/PtyPeer.h"
#include "tests/support/SmallDisk.h"

using namespace Qt::StringLiterals;

namespace {

QByteArray record(int terminal, const QByteArray& body) {
    const int length = int(body.size()) | 0x80;
    return QByteArray::number(terminal) + char(0xA0) + char(length) + body +
           radio::checkByte(length & 0x7F, body) + "U\r";
}

// One hand-held terminal as the base relays it: its answers alternate D and E, as the terminal
// marks each new answer.
struct Terminal {
    int number;
    bool d = true;
    QByteArray answer(const QString& promptId, const QByteArray& data) {
        const char kind = d ? 'D' : 'E';
        d = !d;
        return record(number, QByteArray(1, kind) + promptId.toLatin1() + data);
    }
};

QByteArray frame(int t, const QString& id, const QString& text, const char* command) {
    return *radio::buildFrame(t, id, text, QString::fromLatin1(command), {});
}

// The processor time this process has used so far, in milliseconds.
qint64 cpuMs() {
    rusage used{};
    getrusage(RUSAGE_SELF, &used);
    return (qint64(used.ru_utime.tv_sec) + used.ru_stime.tv_sec) * 1000 +
           (used.ru_utime.tv_usec + used.ru_stime.tv_usec) / 1000;
}

// This process's memory figure of /proc/self/status ("VmHWM"), in kB; -1 when unread.
qint64 memoryKb(const char* name) {
    QFile status(u"/proc/self/status"_s);
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray key = QByteArray(name) + ':';
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(key))
            return line.mid(key.size()).trimmed().split(' ').value(0).toLongLong();
    return -1;
}

}  // namespace

class TestRadioPty : public QObject {
    Q_OBJECT

private slots:
    void cleanup() {
        Clock::setForTesting(std::nullopt);
        PortSerialLink::setPortDevice(1, {});
        PortSerialLink::setPortDevice(2, {});
    }
    void wholeDialogues();
    void baseHangsUpAndComesBack();
    void secondHostOnThePortRefused();
    void endlessLineLeavesMemoryFlat();
    void fullDisk_data();
    void fullDisk();
    void onTheFullDisk_data() { fullDisk_data(); }
    void onTheFullDisk();
};

void TestRadioPty::wholeDialogues() {
    TestDatabase db;
    Connection& c = db.db();
    c.execute(
        u"INSERT INTO customer (uid, uname, tel) VALUES ('C100', 'Acme Stores', '555-1000')"_s);
    c.execute(
        u"INSERT INTO item (uid, itemrow, itemcol, uname, upcno, price, stock, m2, m3, m4) VALUES "
        "('A1000', '', '', 'Apples', '0001', 2.5, 10, 0, 0, 0), "
        "('B2000', '', '', 'Bananas', '0002', 1.25, 10, 0, 0, 0)"_s);
    clsServer server;
    server.setDataSource(db.dataSource());
    QTemporaryDir folder;
    for (const char* f : {"ordqueue", "ordvoid"})
        QVERIFY(QDir(folder.path()).mkdir(QString::fromLatin1(f)));

    PtyPeer base;
    QVERIFY(base.isValid());
    PortSerialLink::setPortDevice(2, base.slavePath());
    RadioHost host(folder.path(), server, std::make_unique<PortSerialLink>());
    host.link().setPaceClock(nullptr, std::chrono::microseconds(0));
    QCOMPARE(host.link().Initialize(8, 2), QString());
    QCOMPARE(host.link().portNumber(), 2);
    termios t{};
    QVERIFY(base.slaveSettings(t));
    QCOMPARE(cfgetospeed(&t), speed_t(B19200));
    QCOMPARE(cfgetispeed(&t), speed_t(B19200));
    QCOMPARE(t.c_cflag & CSIZE, tcflag_t(CS8));
    QCOMPARE(t.c_cflag & (PARENB | CSTOPB | CRTSCTS), tcflag_t(0));
    QCOMPARE(t.c_iflag & (IXON | IXOFF), tcflag_t(0));

    Clock::setForTesting(QDateTime(QDate(2024, 3, 15), QTime(14, 25, 30)));
    Terminal t3{3};
    // Log-in: exactly the start menu.
    QVERIFY(base.send(record(3, "P#")));
    const QByteArray menu = base.awaitFrame();
    QCOMPARE(menu, frame(3, u"."_s, screens::startMenu(u"0"_s), screens::kMenuCommand));
    QCOMPARE(menu.size(), 85);
    QCOMPARE(base.collect(50), QByteArray());
    QVERIFY(base.send(t3.answer(u"."_s, "1")));
    QCOMPARE(base.awaitFrame(),
             frame(3, u"."_s, screens::customerPrompt(u"1"_s), screens::kScreenCommand));
    QVERIFY(base.send(t3.answer(u"/"_s, "555-1000")));
    QCOMPARE(base.awaitFrame(),
             frame(3, u"."_s, screens::customerFound(u"0"_s, u"Acme Stores"_s, u"555-1000"_s),
                   screens::kScreenCommand));
    const QString item = QString(QChar(2));
    QVERIFY(base.send(t3.answer(item, "A1000")));
    QCOMPARE(base.awaitFrame(),
             frame(3, item, screens::itemScan(u"1"_s, u"Apples"_s, {}), screens::kScreenCommand));
    QVERIFY(base.send(t3.answer(item, "3")));
    QCOMPARE(base.awaitFrame(), frame(3, item, screens::itemScan(u"0"_s, u"Apples"_s, u"3"_s),
                                      screens::kScreenCommand));

    // Terminal 2 meanwhile checks a price.
    Terminal t2{2};
    QVERIFY(base.send(record(2, "P#")));
    QCOMPARE(base.awaitFrame(),
             frame(2, u"."_s, screens::startMenu(u"0"_s), screens::kMenuCommand));
    QVERIFY(base.send(t2.answer(u"."_s, "PR#1")));
    QCOMPARE(base.awaitFrame(),
             frame(2, u"<"_s, screens::priceCheckPrompt(u"1"_s), screens::kScreenCommand));
    QVERIFY(base.send(t2.answer(u"<"_s, "A1000")));
    QCOMPARE(base.awaitFrame(),
             frame(2, u"<"_s, screens::priceCheckResult(u"0"_s, u"Apples"_s, 2.5, std::nullopt),
                   screens::kScreenCommand));

    QVERIFY(base.send(t3.answer(item, "B2000")));
    QCOMPARE(base.awaitFrame(), frame(3, item, screens::itemScan(u"1"_s, u"Bananas"_s, u"3"_s),
                                      screens::kScreenCommand));
    QVERIFY(base.send(t3.answer(item, "\x05")));
    QCOMPARE(base.awaitFrame(),
             frame(3, u"*"_s, screens::saveQuestion(u"0"_s), screens::kScreenCommand));
    QVERIFY(base.send(t3.answer(u"*"_s, QByteArray(1, '\0'))));
    QCOMPARE(base.awaitFrame(),
             frame(3, u"2"_s, screens::orderNotice(u"1"_s, false), screens::kScreenCommand));

    const QString queueFolder = QDir(folder.path()).filePath(u"ordqueue"_s);
    QCOMPARE(queue::listQueuedOrderFiles(queueFolder), QStringList{u"20240315_142530T3.ord"_s});
    QCOMPARE(queue::readCustomer(queueFolder + u"/20240315_142530T3info.crd"_s)->number, u"C100"_s);
    const auto lines = queue::readOrderLines(queueFolder + u"/20240315_142530T3.ord"_s);
    QVERIFY(lines);
    QCOMPARE(*lines, (QList<queue::OrderLine>{{u"A1000"_s, 3}, {u"B2000"_s, 3}}));
    QVERIFY(!QFile::exists(QDir(folder.path()).filePath(u"Terminal3.txt"_s)));

    // The next answer: the padded customer prompt; a second order, voided.
    QVERIFY(base.send(t3.answer(u"2"_s, QByteArray(1, '\0'))));
    QCOMPARE(base.awaitFrame(),
             frame(3, u"."_s, screens::paddedCustomerPrompt(u"0"_s), screens::kScreenCommand));
    QVERIFY(base.send(t3.answer(u"/"_s, "C100")));
    QVERIFY(!base.awaitFrame().isEmpty());
    QVERIFY(base.send(t3.answer(item, "B2000")));
    QVERIFY(!base.awaitFrame().isEmpty());
    QVERIFY(base.send(t3.answer(item, "4")));
    QVERIFY(!base.awaitFrame().isEmpty());
    QVERIFY(base.send(t3.answer(item, "\x05")));
    QVERIFY(!base.awaitFrame().isEmpty());
    Clock::setForTesting(QDateTime(QDate(2024, 3, 15), QTime(14, 40, 0)));
    QVERIFY(base.send(t3.answer(u"*"_s, ".")));
    QCOMPARE(base.awaitFrame(),
             frame(3, u"2"_s, screens::orderNotice(u"1"_s, true), screens::kScreenCommand));
    const QDir voided(QDir(folder.path()).filePath(u"ordvoid"_s));
    QCOMPARE(
        voided.entryList(QDir::Files, QDir::Name),
        (QStringList{u"Terminal3_20240315_144000.txt"_s, u"Terminal3info_20240315_144000.txt"_s}));
    QCOMPARE(queue::listQueuedOrderFiles(queueFolder).size(), 1);

    // Log-out: exactly the acknowledgement.
    QVERIFY(base.send(record(3, "P*")));
    QCOMPARE(base.awaitFrame(), QByteArray("3\x06\r"));
    QCOMPARE(base.collect(100), QByteArray());
}

// The base hangs up (the far end of the line closes) and comes back later on the same device
// name: the host closes its port and waits without using the processor, then opens the port
// again and answers the terminals as before.
void TestRadioPty::baseHangsUpAndComesBack() {
    TestDatabase db;
    clsServer server;
    server.setDataSource(db.dataSource());
    QTemporaryDir folder;
    for (const char* f : {"ordqueue", "ordvoid"})
        QVERIFY(QDir(folder.path()).mkdir(QString::fromLatin1(f)));
    // The base's device by a name that stays, as the system names a plugged-in adapter.
    const QString port = folder.filePath(u"radiobase"_s);
    auto base = std::make_unique<PtyPeer>();
    QVERIFY(base->isValid());
    QVERIFY(QFile::link(base->slavePath(), port));
    PortSerialLink::setPortDevice(2, port);
    RadioHost host(folder.path(), server, std::make_unique<PortSerialLink>());
    host.link().setPaceClock(nullptr, std::chrono::microseconds(0));
    QStringList status;
    connect(&host.link(), &Protocol::statusText, this, [&](const QString& t) { status << t; });
    QCOMPARE(host.link().Initialize(8, 2), QString());
    QVERIFY(base->send(record(3, "P#")));
    QCOMPARE(base->awaitFrame(),
             frame(3, u"."_s, screens::startMenu(u"0"_s), screens::kMenuCommand));

    // Gone: the far end closes and its device goes with it.
    // Away for a while, with the host trying the port now and then: a host reading its hung-up
    // line over and over would use all of this time.
    constexpr int kAwayMs = 2000;
    const qint64 before = cpuMs();
    base.reset();
    QVERIFY(QFile::remove(port));
    QTest::qWait(kAwayMs);
    const qint64 used = cpuMs() - before;
    QVERIFY2(used < kAwayMs / 5,
             qPrintable(u"%1 ms of processor time while the base was away"_s.arg(used)));
    QVERIFY(host.link().waitingForBase());
    QVERIFY(!host.line().isOpen());
    QCOMPARE(status.value(status.size() - 1),
             u"  RF base hung up (Port : 2): waiting for it to come back .."_s);

    // Back under the same name: the port opens again and a terminal's log-in is answered.
    base = std::make_unique<PtyPeer>();
    QVERIFY(base->isValid());
    QVERIFY(QFile::link(base->slavePath(), port));
    QTRY_VERIFY_WITH_TIMEOUT(!host.link().waitingForBase(), 10000);
    QVERIFY(host.line().isOpen());
    QCOMPARE(status.value(status.size() - 1), u"  RF Terminal Ready .. (Port : 2)"_s);
    QVERIFY(base->send(record(4, "P#")));
    QCOMPARE(base->awaitFrame(),
             frame(4, u"."_s, screens::startMenu(u"0"_s), screens::kMenuCommand));
}

// A second host on the port of a running one is refused with a text that names the port (the
// lock is the open port's, so a second program meets it as a second host here does), and the
// first goes on alone: every terminal answer reaches it, and only it answers. Once the first
// has let go, the port opens for the second.
void TestRadioPty::secondHostOnThePortRefused() {
    TestDatabase db;
    clsServer server;
    server.setDataSource(db.dataSource());
    QTemporaryDir folder;
    PtyPeer base;
    QVERIFY(base.isValid());
    // The other port the link tries is the same base.
    PortSerialLink::setPortDevice(1, base.slavePath());
    PortSerialLink::setPortDevice(2, base.slavePath());
    auto first =
        std::make_unique<RadioHost>(folder.path(), server, std::make_unique<PortSerialLink>());
    first->link().setPaceClock(nullptr, std::chrono::microseconds(0));
    QCOMPARE(first->link().Initialize(8, 2), QString());
    RadioHost second(folder.path(), server, std::make_unique<PortSerialLink>());
    second.link().setPaceClock(nullptr, std::chrono::microseconds(0));
    QCOMPARE(second.link().Initialize(8, 2),
             u"COM1 (%1) is in use by another program."_s.arg(base.slavePath()));
    QVERIFY(!second.line().isOpen());

    for (int t = 0; t < 7; ++t) {
        QVERIFY(base.send(record(t, "P#")));
        QCOMPARE(base.awaitFrame(),
                 frame(t, u"."_s, screens::startMenu(u"0"_s), screens::kMenuCommand));
    }
    QCOMPARE(base.collect(100), QByteArray());

    first.reset();
    QCOMPARE(second.link().Initialize(8, 2), QString());
    QCOMPARE(second.link().portNumber(), 2);
    QVERIFY(base.send(record(3, "P#")));
    QCOMPARE(base.awaitFrame(),
             frame(3, u"."_s, screens::startMenu(u"0"_s), screens::kMenuCommand));
}

// 64 MB without a carriage return, as a base gone wrong might send: the host drops it as it
// comes, its memory stays flat, and the record after the line's end is answered.
void TestRadioPty::endlessLineLeavesMemoryFlat() {
    TestDatabase db;
    clsServer server;
    server.setDataSource(db.dataSource());
    QTemporaryDir folder;
    PtyPeer base;
    QVERIFY(base.isValid());
    PortSerialLink::setPortDevice(2, base.slavePath());
    RadioHost host(folder.path(), server, std::make_unique<PortSerialLink>());
    host.link().setPaceClock(nullptr, std::chrono::microseconds(0));
    QStringList status;
    connect(&host.link(), &Protocol::statusText, this, [&](const QString& t) { status << t; });
    QCOMPARE(host.link().Initialize(8, 2), QString());

    // The peak so far set back to what the process holds now, where the system allows it.
    QFile peak(u"/proc/self/clear_refs"_s);
    if (peak.open(QIODevice::WriteOnly))
        peak.write("5");
    peak.close();
    const qint64 peakBefore = memoryKb("VmHWM");
    QVERIFY(peakBefore > 0);
    // The far end writes on a thread of its own while the host reads on this one.
    constexpr qint64 kLine = 64LL * 1024 * 1024;
    std::atomic<bool> sent = false;
    std::atomic<bool> sentAll = true;
    std::thread sender([&] {
        const QByteArray piece = QByteArray("3\xA0\x85", 3) + QByteArray(64 * 1024 - 3, 'A');
        for (qint64 done = 0; done < kLine; done += piece.size())
            if (!base.send(piece))
                sentAll = false;
        sent = true;
    });
    const auto join = qScopeGuard([&] { sender.join(); });
    QTRY_VERIFY_WITH_TIMEOUT(sent, 120000);
    QVERIFY(sentAll);
    QVERIFY(base.send("\r" + record(3, "P#")));
    QCOMPARE(base.awaitFrame(),
             frame(3, u"."_s, screens::startMenu(u"0"_s), screens::kMenuCommand));
    const qint64 grown = memoryKb("VmHWM") - peakBefore;
    QVERIFY2(grown < 8 * 1024, qPrintable(u"the peak memory grew by %1 kB"_s.arg(grown)));
    QCOMPARE(status,
             QStringList{u"  RF Terminal Ready .. (Port : 2): a line of more than 260 bytes "
                         "without a carriage return was dropped"_s});
}

void TestRadioPty::fullDisk_data() {
    QTest::addColumn<QString>("disk");  // the folder the full disk is mounted on
    QTest::newRow("queue on a disk of its own") << u"ordqueue"_s;
    QTest::newRow("one disk for all") << QString();
}

// The parent: the dialogue run on a small disk of its own.
void TestRadioPty::fullDisk() {
    if (smalldisk::inside())
        QSKIP("The row itself runs in onTheFullDisk.");
    QFETCH(QString, disk);
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    for (const char* f : {"ordqueue", "ordvoid"})
        QVERIFY(QDir(folder.path()).mkdir(QString::fromLatin1(f)));
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(u"LEDGER_RADIO_PROGRAM"_s, folder.path());
    QString why;
    const auto run =
        smalldisk::run(u"onTheFullDisk:"_s + QString::fromLatin1(QTest::currentDataTag()),
                       {disk.isEmpty() ? folder.path() : folder.filePath(disk)}, 64, env, &why);
    if (!run)
        QSKIP(qPrintable(u"No small disk of the test's own can be mounted here: "_s + why));
    QVERIFY2(run->exitCode == 0, qPrintable(run->output));
    QVERIFY2(run->output.contains(u"PASS   : TestRadioPty::onTheFullDisk("_s),
             qPrintable(run->output));
}

// A terminal's order on a full disk: the terminal and the status line are told that it is not
// saved (never "ORDER PROCESSED"), its files stay whole, and once the disk has room the same
// answer saves it. With one disk for all, the customer file cannot be written: the terminal is
// told, and asked again.
void TestRadioPty::onTheFullDisk() {
    if (!smalldisk::inside())
        QSKIP("Runs on the small disk of fullDisk only.");
    QFETCH(QString, disk);
    const QString program = qEnvironmentVariable("LEDGER_RADIO_PROGRAM");
    const QDir p(program);
    for (const char* f : {"ordqueue", "ordvoid"})
        QVERIFY(p.exists(QLatin1String(f)) || p.mkdir(QLatin1String(f)));
    const QString mount = disk.isEmpty() ? program : p.filePath(disk);
    TestDatabase db;
    db.db().execute(
        u"INSERT INTO customer (uid, uname, tel) VALUES ('C100', 'Acme Stores', '555-1000')"_s);
    db.db().execute(
        u"INSERT INTO item (uid, itemrow, itemcol, uname, upcno, price, stock, m2, m3, m4) VALUES "
        "('A1000', '', '', 'Apples', '0001', 2.5, 10, 0, 0, 0)"_s);
    clsServer server;
    server.setDataSource(db.dataSource());
    PtyPeer base;
    QVERIFY(base.isValid());
    PortSerialLink::setPortDevice(2, base.slavePath());
    RadioHost host(program, server, std::make_unique<PortSerialLink>());
    host.link().setPaceClock(nullptr, std::chrono::microseconds(0));
    QStringList status;
    connect(&host, &RadioHost::dialogueStatus, this, [&](const QString& t) { status << t; });
    QCOMPARE(host.link().Initialize(8, 2), QString());
    Clock::setForTesting(QDateTime(QDate(2024, 3, 15), QTime(14, 25, 30)));
    Terminal t3{3};
    const QString item = QString(QChar(2));
    const QString fullDisk = FileMoves::causeText(ENOSPC, mount);
    QVERIFY(base.send(record(3, "P#")));
    QVERIFY(!base.awaitFrame().isEmpty());
    QVERIFY(base.send(t3.answer(u"."_s, "1")));
    QVERIFY(!base.awaitFrame().isEmpty());
    if (disk.isEmpty()) {
        QVERIFY(smalldisk::fill(mount));
        QVERIFY(base.send(t3.answer(u"/"_s, "555-1000")));
        QCOMPARE(base.awaitFrame(), frame(3, u"/"_s, screens::customerNotSaved(u"0"_s, true),
                                          screens::kScreenCommand));
        QCOMPARE(status.size(), 1);
        QVERIFY2(status[0].startsWith(
                     u"  Terminal 3: the customer was not saved: the disk is full; "_s) &&
                     status[0].contains(fullDisk),
                 qPrintable(status[0]));
        QVERIFY(!QFile::exists(p.filePath(u"Terminal3info.txt"_s)));
        // Room again: the same answer finds the customer.
        QVERIFY(QFile::remove(mount + u"/filler"_s));
        QVERIFY(base.send(t3.answer(u"/"_s, "555-1000")));
        QCOMPARE(base.awaitFrame(),
                 frame(3, u"."_s, screens::customerFound(u"1"_s, u"Acme Stores"_s, u"555-1000"_s),
                       screens::kScreenCommand));
        return;
    }
    QVERIFY(base.send(t3.answer(u"/"_s, "555-1000")));
    QVERIFY(!base.awaitFrame().isEmpty());
    QVERIFY(base.send(t3.answer(item, "A1000")));
    QVERIFY(!base.awaitFrame().isEmpty());
    QVERIFY(base.send(t3.answer(item, "3")));
    QVERIFY(!base.awaitFrame().isEmpty());
    QVERIFY(base.send(t3.answer(item, "\x05")));
    QCOMPARE(base.awaitFrame(),
             frame(3, u"*"_s, screens::saveQuestion(u"1"_s), screens::kScreenCommand));
    const QByteArray lines = "A1000\t3\r\n";
    QFile work(p.filePath(u"Terminal3.txt"_s));
    QVERIFY(work.open(QIODevice::ReadOnly));
    QCOMPARE(work.readAll(), lines);
    work.close();
    QVERIFY(smalldisk::fill(mount));
    QVERIFY(base.send(t3.answer(u"*"_s, QByteArray(1, '\0'))));
    QCOMPARE(base.awaitFrame(),
             frame(3, u"*"_s, screens::orderNotSaved(u"0"_s, true), screens::kScreenCommand));
    QCOMPARE(status.size(), 1);
    // The cause comes first, where the status line shows it.
    QVERIFY2(status[0].startsWith(u"  Terminal 3: the order was not saved (its lines are kept for "
                                  "the next try): the disk is full; "_s) &&
                 status[0].contains(fullDisk),
             qPrintable(status[0]));
    // Its lines kept, nothing queued.
    QVERIFY(work.open(QIODevice::ReadOnly));
    QCOMPARE(work.readAll(), lines);
    work.close();
    QVERIFY(QFile::exists(p.filePath(u"Terminal3info.txt"_s)));
    QCOMPARE(QDir(mount).entryList(QDir::Files | QDir::Hidden), QStringList{u"filler"_s});
    // Room again: the same answer saves it, whole.
    QVERIFY(QFile::remove(mount + u"/filler"_s));
    QVERIFY(base.send(t3.answer(u"*"_s, QByteArray(1, '\0'))));
    QCOMPARE(base.awaitFrame(),
             frame(3, u"2"_s, screens::orderNotice(u"1"_s, false), screens::kScreenCommand));
    QFile queued(mount + u"/20240315_142530T3.ord"_s);
    QVERIFY(queued.open(QIODevice::ReadOnly));
    QCOMPARE(queued.readAll(), lines);
    QCOMPARE(queue::readCustomer(mount + u"/20240315_142530T3info.crd"_s)->number, u"C100"_s);
    QVERIFY(!QFile::exists(p.filePath(u"Terminal3.txt"_s)));
    QVERIFY(!QFile::exists(p.filePath(u"Terminal3info.txt"_s)));
}

QTEST_GUILESS_MAIN(TestRadioPty)
#include "tst_radiopty.moc"
