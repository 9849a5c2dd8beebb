// The order queue files: names, the order lines file and its reader, the customer file, and the
// renames between the program folder and the three queue folders.
#include <sys/wait.h>
#include <unistd.h>
#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <cstdio>
#include <cstring>

#include "base/Clock.h"
#include "base/FileMoves.h"
#include "base/Windows1252.h"
#include "terminal/common/QueueFiles.h"
#include "tests/support/SmallDisk.h"

using namespace Qt::StringLiterals;

// Puts work files and queue files on disk in temporary folders, runs the queue functions over them
// and compares names, bytes and folder contents with what is expected. The plain tests share only
// the helpers here, which write raw bytes, list a folder and lay out terminal 3's work pair. The
// tests that need a small disk come in twos: a parent slot mounts the disk and runs its partner
// slot in a child process, handing over the program folder in an environment variable. The partner
// skips itself outside the small disk and the parent skips itself inside it. Two of those partners
// also fork, ending the forked process at one step after another of a move and then settling what
// is left.
class TestQueueFiles : public QObject {
    Q_OBJECT

private:
    // Bytes go out untranslated, as no text mode is set, so a test controls each CR, LF and TAB.
    // An existing file is truncated, and the file is closed on return, so the caller can read it
    // at once. A failed open returns from this helper only, not from the test that called it.
    static void write(const QString& path, const QByteArray& bytes) {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    // Sorted by name, so a result can be compared with a fixed list. Hidden files are not listed,
    // and a missing folder gives an empty list just as an empty one does.
    static QStringList entries(const QString& folder) {
        return QDir(folder).entryList(QDir::Files, QDir::Name);
    }
    // A program folder with the three queue folders and terminal 3's work pair.
    static void workPair(const QTemporaryDir& dir) {
        for (const char* f : {"ordqueue", "ordsaved", "ordvoid"})
            QDir(dir.path()).mkdir(QLatin1String(f));
        // Later checks rely on these values: one line of item A100 with quantity 12, and customer
        // C1 named Ann.
        QVERIFY(queue::appendOrderLine(dir.filePath(u"Terminal3.txt"_s), u"A100"_s, u"12"_s));
        QVERIFY(queue::writeCustomer(dir.filePath(u"Terminal3info.txt"_s), {u"C1"_s, u"Ann"_s}));
    }

private slots:
    // Qt Test runs these slots in the order declared and takes a slot whose name ends in _data as
    // the table of the slot named before that ending.
    void names_data();
    void names();
    void reader_data();
    void reader();
    void writerAppendsInAnsi();
    void customerFile();
    void saveAndVoid_data();
    void saveAndVoid();
    void renameNeverReplaces();
    void saveMovesBothOrNeither();
    void voidMovesEachFileItCan();
    void filing_data();
    void filing();
    void listing();
    void lineQuantity_data();
    void lineQuantity();
    void onASmallDisk_data();
    void onASmallDisk();
    // The same table for parent and partner, so the row tag that the parent passes on finds the
    // same row in the child process.
    void onTheDisk_data() { onASmallDisk_data(); }
    void onTheDisk();
    void namesThatAreNotText();
    void saveEndedAtAStep();
    void saveEndedOnTheDisk();
    void filingEndedAtAStep();
    void filingEndedOnTheDisk();
};

// Each actual value is computed here, while the table is filled; names() only compares the two
// columns.
void TestQueueFiles::names_data() {
    QTest::addColumn<QString>("actual");
    QTest::addColumn<QString>("expected");
    // 15 March 2024, 14:25:30 gives the stamp 20240315_142530, and with terminal 3 the stem
    // 20240315_142530T3. The names below build on these two.
    const QString stamp = queue::stamp(QDateTime(QDate(2024, 3, 15), QTime(14, 25, 30)));
    const QString stem = queue::stem(stamp, 3);
    QTest::newRow("stamp") << stamp << u"20240315_142530"_s;
    // The clock is held only while the next row is built. The stamp is taken as the row is
    // streamed, so giving the clock back afterwards does not change it, and later tests do not
    // inherit the fixed time.
    Clock::setForTesting(QDateTime(QDate(2024, 3, 15), QTime(14, 25, 30)));
    QTest::newRow("stamp of the clock") << queue::stampNow() << u"20240315_142530"_s;
    Clock::setForTesting(std::nullopt);
    QTest::newRow("queued order") << queue::queuedOrderName(stem) << u"20240315_142530T3.ord"_s;
    QTest::newRow("queued customer")
        << queue::queuedCustomerName(stem) << u"20240315_142530T3info.crd"_s;
    QTest::newRow("saved order") << queue::savedOrderName(stem) << u"20240315_142530T3.txt"_s;
    QTest::newRow("saved customer")
        << queue::savedCustomerName(stem) << u"20240315_142530T3info.txt"_s;
    // Void names are built from terminal and stamp, not from the stem: the terminal comes first
    // and the stamp last.
    QTest::newRow("void order") << queue::voidOrderName(3, stamp)
                                << u"Terminal3_20240315_142530.txt"_s;
    QTest::newRow("void customer")
        << queue::voidCustomerName(3, stamp) << u"Terminal3info_20240315_142530.txt"_s;
    QTest::newRow("backup order") << queue::backupOrderName(stem) << u"20240315_142530T3.bak"_s;
    QTest::newRow("backup customer")
        << queue::backupCustomerName(stem) << u"20240315_142530T3info.bak"_s;
    QTest::newRow("work order") << queue::workOrderName(3) << u"Terminal3.txt"_s;
    QTest::newRow("work customer") << queue::workCustomerName(3) << u"Terminal3info.txt"_s;
    // The way back: the stem is the name without its extension, and the terminal is what follows
    // the T in it, here 3 as text.
    QTest::newRow("stem of a name") << queue::stemOf(u"20240315_142530T3.ord"_s) << stem;
    QTest::newRow("terminal of a name") << queue::terminalOf(u"20240315_142530T3.ord"_s) << u"3"_s;
    // A name without a T gives an empty terminal; a null and an empty QString compare equal here.
    QTest::newRow("no T") << queue::terminalOf(u"x.ord"_s) << QString();
}

void TestQueueFiles::names() {
    QFETCH(QString, actual);
    QFETCH(QString, expected);
    QCOMPARE(actual, expected);
}

void TestQueueFiles::reader_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QList<queue::OrderLine>>("lines");
    using L = queue::OrderLine;
    // A quantity that is no number (x) and a line with no TAB at all both read as 0; neither line
    // is dropped.
    QTest::newRow("quantities") << QByteArray("A100\t12\r\nB200\tx\r\nC300\r\n")
                                << QList<L>{{u"A100"_s, 12}, {u"B200"_s, 0}, {u"C300"_s, 0}};
    QTest::newRow("comma without TAB is one item")
        << QByteArray("D400,5\r\n") << QList<L>{{u"D400,5"_s, 0}};
    // After the first TAB the quantity text is 2.5, a TAB and z. That is no number as a whole, so
    // the result is 0 and not 2.5. The quotes stay part of the item.
    QTest::newRow("split at the first TAB only")
        << QByteArray("\"E500\"\t2.5\tz\r\n") << QList<L>{{u"\"E500\""_s, 0}};
    // The blanks round F600 are kept because they belong to the item; only the quantity is read
    // without regard to blanks.
    QTest::newRow("decimal quantity, no trimming of the item")
        << QByteArray(" F600 \t2.5\r\n") << QList<L>{{u" F600 "_s, 2.5}};
    QTest::newRow("two lines of one item stay two")
        << QByteArray("A100\t1\r\nA100\t2\r\n") << QList<L>{{u"A100"_s, 1}, {u"A100"_s, 2}};
    QTest::newRow("last line without CR LF")
        << QByteArray("A100\t1\r\nB200\t3") << QList<L>{{u"A100"_s, 1}, {u"B200"_s, 3}};
    // In ANSI the single byte E9 is é; read as UTF-8 it would be an invalid sequence.
    QTest::newRow("ANSI text") << QByteArray("Caf\xe9\t1\r\n") << QList<L>{{u"Café"_s, 1}};
    QTest::newRow("empty file") << QByteArray() << QList<L>{};
    // An empty line within the file counts as a line with an empty item and quantity 0, so the
    // lines after it keep their positions.
    QTest::newRow("an empty line between two")
        << QByteArray("A100\t1\r\n\r\nB200\t3\r\n")
        << QList<L>{{u"A100"_s, 1}, {QString(), 0}, {u"B200"_s, 3}};
    // Split at its line feeds the text gives three pieces: the A100 line and two empty ones. Only
    // the last piece goes, so two lines remain.
    QTest::newRow("only the last empty line dropped")
        << QByteArray("A100\t1\n\n") << QList<L>{{u"A100"_s, 1}, {QString(), 0}};
    QTest::newRow("one line break") << QByteArray("\n") << QList<L>{{QString(), 0}};
    // CR is optional before the line feed, and the blanks round the 4 do not spoil the number.
    QTest::newRow("line feeds without CR")
        << QByteArray("A100\t1\nB200\t 4 \n") << QList<L>{{u"A100"_s, 1}, {u"B200"_s, 4}};
}

// The result is checked for a value before its lines are compared: an empty file must give an
// empty list, not the missing value that stands for a file that cannot be read.
void TestQueueFiles::reader() {
    QFETCH(QByteArray, bytes);
    QFETCH(QList<queue::OrderLine>, lines);
    QTemporaryDir dir;
    const QString path = dir.filePath(u"x.ord"_s);
    write(path, bytes);
    const auto read = queue::readOrderLines(path);
    QVERIFY(read);
    QCOMPARE(*read, lines);
}

// Two calls must leave one file with both lines in call order, each ended by CR LF. The raw bytes
// are compared, since reading back through the queue's own reader could hide an encoding mistake
// made alike on both sides.
void TestQueueFiles::writerAppendsInAnsi() {
    QTemporaryDir dir;
    const QString path = dir.filePath(u"Terminal1.txt"_s);
    QVERIFY(queue::appendOrderLine(path, u"Café"_s, u"12"_s));
    QVERIFY(queue::appendOrderLine(path, u"B200"_s, u"2.5"_s));
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), QByteArray("Caf\xe9\t12\r\nB200\t2.5\r\n"));
    // A missing file gives no value, which a caller can tell from an empty list of lines.
    QVERIFY(!queue::readOrderLines(dir.filePath(u"missing.ord"_s)));
}

void TestQueueFiles::customerFile() {
    QTemporaryDir dir;
    const QString path = dir.filePath(u"Terminal1info.txt"_s);
    QVERIFY(!queue::readCustomer(path));
    QVERIFY(queue::writeCustomer(path, {u"C1"_s, u"Ann's Café"_s}));
    // The second write replaces the first customer whole, unlike the order lines file, which grows
    // with each call.
    QVERIFY(queue::writeCustomer(path, {u"C2"_s, u"Bob"_s}));
    const auto c = queue::readCustomer(path);
    QVERIFY(c);
    QCOMPARE(c->number, u"C2"_s);
    QCOMPARE(c->name, u"Bob"_s);
    // A customer file without its Number entry is still a customer file: it reads with an empty
    // number instead of failing.
    write(path, "[Customer]\r\nName=Only\r\n");
    QCOMPARE(queue::readCustomer(path)->number, QString());
    // A folder under the name is no customer file.
    QVERIFY(QDir(dir.path()).mkdir(u"Terminal2info.txt"_s));
    QVERIFY(!queue::readCustomer(dir.filePath(u"Terminal2info.txt"_s)));
}

// Both lists stand in the order in which entries() sorts them, where the dot and the underscore
// come before the i of info. The order file is therefore names[0], which saveAndVoid() relies on.
void TestQueueFiles::saveAndVoid_data() {
    QTest::addColumn<bool>("save");
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QStringList>("names");
    QTest::newRow("save") << true << u"ordqueue"_s
                          << QStringList{u"20240315_142530T3.ord"_s,
                                         u"20240315_142530T3info.crd"_s};
    QTest::newRow("void") << false << u"ordvoid"_s
                          << QStringList{u"Terminal3_20240315_142530.txt"_s,
                                         u"Terminal3info_20240315_142530.txt"_s};
}

void TestQueueFiles::saveAndVoid() {
    QFETCH(bool, save);
    QFETCH(QString, folder);
    QFETCH(QStringList, names);
    QTemporaryDir dir;
    workPair(dir);
    // Folder names in another letter case are the same folders.
    QVERIFY(QDir(dir.path()).rename(folder, folder == u"ordqueue" ? u"OrdQueue"_s : u"OrdVoid"_s));
    const QString stamp = u"20240315_142530"_s;
    // Both functions answer with an error text; an empty one means that the move was done.
    const QString error = save ? queue::queueWorkFiles(dir.path(), 3, stamp)
                               : queue::voidWorkFiles(dir.path(), 3, stamp);
    QCOMPARE(error, QString());
    // Asks for the folder under its spelling on disk. Where the file system minds letter case, a
    // path built from the lower-case name would lead nowhere after the rename above.
    const QString moved = queue::folderIn(dir.path(), folder);
    QCOMPARE(entries(moved), names);
    QVERIFY(!QFile::exists(dir.filePath(u"Terminal3.txt"_s)));
    // Contents travel with the files.
    QCOMPARE(queue::readOrderLines(QDir(moved).filePath(names[0]))->first().quantity, 12.0);
}

void TestQueueFiles::renameNeverReplaces() {
    QTemporaryDir dir;
    workPair(dir);
    // Only the customer's target name is taken, by a customer numbered OLD. The save has to fail,
    // keep that file as it is and leave the order lines file in the program folder.
    write(dir.filePath(u"ordqueue/20240315_142530T3info.crd"_s), "[Customer]\r\nNumber=OLD\r\n");
    QVERIFY(!queue::queueWorkFiles(dir.path(), 3, u"20240315_142530"_s).isEmpty());
    QCOMPARE(queue::readCustomer(dir.filePath(u"ordqueue/20240315_142530T3info.crd"_s))->number,
             u"OLD"_s);
    QVERIFY(QFile::exists(dir.filePath(u"Terminal3.txt"_s)));
    // Without the folder the first rename fails and nothing moves.
    QTemporaryDir bare;
    QVERIFY(queue::writeCustomer(bare.filePath(u"Terminal1info.txt"_s), {u"C1"_s, {}}));
    // There is neither an ordvoid folder nor an order lines file here, so the void has to report
    // an error and keep the customer file.
    QVERIFY(!queue::voidWorkFiles(bare.path(), 1, u"20240315_142530"_s).isEmpty());
    QVERIFY(QFile::exists(bare.filePath(u"Terminal1info.txt"_s)));
}

void TestQueueFiles::saveMovesBothOrNeither() {
    QTemporaryDir dir;
    workPair(dir);
    const QString stamp = u"20240315_142530"_s;
    // Without its order lines file nothing moves.
    QVERIFY(QFile::rename(dir.filePath(u"Terminal3.txt"_s), dir.filePath(u"aside.txt"_s)));
    // With the order lines file set aside, the save must refuse before the customer file has
    // moved: that file is still in place and the queue is empty.
    QVERIFY(!queue::queueWorkFiles(dir.path(), 3, stamp).isEmpty());
    QVERIFY(QFile::exists(dir.filePath(u"Terminal3info.txt"_s)));
    QVERIFY(entries(dir.filePath(u"ordqueue"_s)).isEmpty());
    // The order lines file cannot follow: the customer file goes back.
    QVERIFY(QFile::rename(dir.filePath(u"aside.txt"_s), dir.filePath(u"Terminal3.txt"_s)));
    // This time the order file's name is taken in the queue while the customer's name is free, so
    // the failure falls on one file of the pair only.
    write(dir.filePath(u"ordqueue/20240315_142530T3.ord"_s), "earlier");
    QVERIFY(!queue::queueWorkFiles(dir.path(), 3, stamp).isEmpty());
    QVERIFY(QFile::exists(dir.filePath(u"Terminal3info.txt"_s)));
    // Just the earlier file is in the queue, so no customer file was left there without its order.
    QCOMPARE(entries(dir.filePath(u"ordqueue"_s)), QStringList{u"20240315_142530T3.ord"_s});
}

// A void does not hold the pair together as a save does. With the customer file gone it still
// moves the order lines file, and still returns an error for the file it could not move.
void TestQueueFiles::voidMovesEachFileItCan() {
    QTemporaryDir dir;
    workPair(dir);
    QVERIFY(QFile::remove(dir.filePath(u"Terminal3info.txt"_s)));
    QVERIFY(!queue::voidWorkFiles(dir.path(), 3, u"20240315_142530"_s).isEmpty());
    QCOMPARE(entries(dir.filePath(u"ordvoid"_s)), QStringList{u"Terminal3_20240315_142530.txt"_s});
}

void TestQueueFiles::filing_data() {
    QTest::addColumn<int>("setup");  // 0 folders in place, 1 no ordsaved, 2 target exists
    QTest::addColumn<int>("filing");
    QTest::addColumn<QStringList>("queued");
    QTest::addColumn<QStringList>("saved");
    const QStringList savedPair{u"20240315_142530T3.txt"_s, u"20240315_142530T3info.txt"_s};
    const QStringList backupPair{u"20240315_142530T3.bak"_s, u"20240315_142530T3info.bak"_s};
    QTest::newRow("saved") << 0 << int(queue::Filing::Saved) << QStringList{} << savedPair;
    QTest::newRow("no saved folder: .bak in the queue")
        << 1 << int(queue::Filing::Backup) << backupPair << QStringList{};
    // Only the order file's name is taken in ordsaved, yet both files must end as .bak in the
    // queue. The one name found in ordsaved is the earlier file, not half of this pair.
    QTest::newRow("saved name taken: .bak in the queue")
        << 2 << int(queue::Filing::Backup) << backupPair << QStringList{savedPair[0]};
}

void TestQueueFiles::filing() {
    QFETCH(int, setup);
    QFETCH(int, filing);
    QFETCH(QStringList, queued);
    QFETCH(QStringList, saved);
    QTemporaryDir dir;
    workPair(dir);
    // The pair gets into the queue by a real save, so the filing starts from the names that a save
    // produces.
    QCOMPARE(queue::queueWorkFiles(dir.path(), 3, u"20240315_142530"_s), QString());
    if (setup == 1)
        QVERIFY(QDir(dir.path()).rmdir(u"ordsaved"_s));
    if (setup == 2)
        write(dir.filePath(u"ordsaved/20240315_142530T3.txt"_s), "earlier");
    // The enumeration is compared as int, the type its column has in the table.
    QCOMPARE(int(queue::filePostedOrder(dir.path(), u"20240315_142530T3"_s)), filing);
    QCOMPARE(entries(dir.filePath(u"ordqueue"_s)), queued);
    // In setup 1 there is no ordsaved folder to look into.
    if (setup != 1)
        QCOMPARE(entries(dir.filePath(u"ordsaved"_s)), saved);
    // Whether filed or kept as .bak, the order no longer has an .ord name in the queue, so a later
    // listing does not bring it up again.
    QVERIFY(queue::listQueuedOrderFiles(dir.filePath(u"ordqueue"_s)).isEmpty());
}

void TestQueueFiles::listing() {
    QTemporaryDir dir;
    const QString q = dir.path();
    // Four of these seven end in .ord or .ORD besides the plain first one's look-alikes: a stem
    // without a stamp, a date one digit short and a small t are listed all the same, while .crd
    // and .bak are not.
    for (const char* name : {"20240315_142530T3.ord", "20240315_142531T4.ORD", "notes.ord",
                             "20240315_142530T3info.crd", "2024031_142530T3.ord",
                             "20240315_142530t3.ord", "20240315_142530T3.bak"})
        write(QDir(q).filePath(QLatin1String(name)), "A\t1\r\n");
    // One byte above the size limit: the listing names the file even so.
    write(QDir(q).filePath(u"20240315_142532T5.ord"_s),
          QByteArray(queue::kMaxOrderFileSize + 1, 'x'));
    // A folder and a link with well-formed order names, to show that the kind of entry decides and
    // not the name alone.
    QVERIFY(QDir(q).mkdir(u"20240315_142533T6.ord"_s));
    QVERIFY(QFile::link(QDir(q).filePath(u"20240315_142530T3.ord"_s),
                        QDir(q).filePath(u"20240315_142534T7.ord"_s)));
    // Every order file, whatever its stem or size (the poster tells which it leaves); no folder
    // or link.
    QStringList names = queue::listQueuedOrderFiles(q);
    // Sorted here, so the test does not depend on the order in which the listing comes. The sort
    // goes by code point, which puts 20240315 before 2024031_ because 5 comes before the
    // underscore.
    names.sort();
    QCOMPARE(names, (QStringList{u"20240315_142530T3.ord"_s, u"20240315_142530t3.ord"_s,
                                 u"20240315_142531T4.ORD"_s, u"20240315_142532T5.ord"_s,
                                 u"2024031_142530T3.ord"_s, u"notes.ord"_s}));
    // A missing folder is no error for the listing; it gives an empty list.
    QVERIFY(queue::listQueuedOrderFiles(dir.filePath(u"missing"_s)).isEmpty());
    // The names as the folder holds them, found without regard to case: the name itself when
    // it is there, else the first spelled like it in code point order.
    const queue::FolderListing listing = queue::FolderListing::read(q);
    QCOMPARE(listing.entryLike(u"20240315_142530t3.ord"_s), u"20240315_142530t3.ord"_s);
    // No entry has this exact spelling, and both T3.ord and t3.ord match it apart from case.
    // Capital T comes first in code point order, so T3.ord is the answer.
    QCOMPARE(listing.entryLike(u"20240315_142530T3.ORD"_s), u"20240315_142530T3.ord"_s);
    QCOMPARE(listing.entryLike(u"20240315_142530T3INFO.CRD"_s), u"20240315_142530T3info.crd"_s);
    QCOMPARE(listing.entryLike(u"20240315_142530T3info.txt"_s), QString());
    // contains() looks at any entry, here a folder, and is strict about letter case, unlike
    // entryLike().
    QVERIFY(listing.contains(u"20240315_142533T6.ord"_s));
    QVERIFY(!listing.contains(u"20240315_142533t6.ord"_s));
}

void TestQueueFiles::lineQuantity_data() {
    QTest::addColumn<QString>("quantity");
    // The table holds the texts only, since lineQuantity() works out what to expect from each.
    // They cover signs, zeros, bare points, exponents, long digit runs, overflow and characters
    // outside ASCII. Each text is also its row's tag.
    for (const char* q : {"12",
                          "0",
                          "0.5",
                          "-3",
                          "1.25",
                          " 4 ",
                          "123456789012345",
                          "1234567890123456",
                          "0.1234567890123456",
                          "99999999999999.9",
                          "-0",
                          "-0.0",
                          "0.0",
                          "007",
                          "00.5",
                          "1.",
                          ".5",
                          "+2",
                          "1e3",
                          "1,5",
                          "2x",
                          "",
                          "-",
                          "1.2.3",
                          "--1",
                          "inf",
                          "nan",
                          "1e400",
                          "\u00bd",
                          "\u0661"})
        QTest::newRow(q) << QString::fromUtf8(q);
}

// The quantity of a line reads as the locale-free reading of its text reads it, the sign of a
// zero too; what it cannot read is 0.
void TestQueueFiles::lineQuantity() {
    QFETCH(QString, quantity);
    bool ok = false;
    const double read = quantity.trimmed().toDouble(&ok);
    const double expected = ok ? read : 0;
    const queue::OrderLine line = queue::parseOrderLine(QString(u"A100\t"_s + quantity));
    QCOMPARE(line.item, u"A100"_s);
    // Compared bit by bit, because == takes -0 for 0 and is false for NaN even against itself.
    QVERIFY2(std::memcmp(&line.quantity, &expected, sizeof expected) == 0,
             qPrintable(QString::number(line.quantity, 'g', 17)));
}

void TestQueueFiles::onASmallDisk_data() {
    QTest::addColumn<QString>("operation");  // save, file, void, customer, line
    QTest::addColumn<QString>("disk");       // the folder the small disk is mounted on
    QTest::addColumn<bool>("full");
    QTest::addColumn<bool>("stored");
    const struct {
        const char* operation;
        const char* folder;  // where the operation's files end
    } ops[] = {{"save", "ordqueue"},
               {"file", "ordsaved"},
               {"void", "ordvoid"},
               {"customer", ""},
               {"line", ""}};
    // Save, file and void get three rows each: their folder on another disk with room, the same
    // disk full, and everything on one full disk. Customer and line have no folder of their own
    // and get the last row only, which makes eleven rows.
    for (const auto& op : ops) {
        const QString o = QString::fromLatin1(op.operation);
        const QString folder = QString::fromLatin1(op.folder);
        if (!folder.isEmpty()) {
            QTest::addRow("%s, %s on another disk with room", op.operation, op.folder)
                << o << folder << false << true;
            QTest::addRow("%s, %s on another disk full", op.operation, op.folder)
                << o << folder << true << false;
        }
        // On one disk a move is a rename, which needs no room; a write does.
        QTest::addRow("%s, one disk full", op.operation)
            << o << QString() << true << !folder.isEmpty();
    }
}

// The parent: the row run on a small disk of its own.
void TestQueueFiles::onASmallDisk() {
    if (smalldisk::inside())
        QSKIP("The row itself runs in onTheDisk.");
    QFETCH(QString, disk);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    for (const char* f : {"ordqueue", "ordsaved", "ordvoid"})
        QVERIFY(QDir(dir.path()).mkdir(QLatin1String(f)));
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The child process cannot know the name of this temporary folder, so it is told through the
    // environment.
    env.insert(u"LEDGER_QUEUE_PROGRAM"_s, dir.path());
    QString why;
    // The current row's tag goes with the slot name, so the child runs just this row. An empty
    // disk column mounts the small disk over the program folder itself, which hides the three
    // folders made above.
    const auto run =
        smalldisk::run(u"onTheDisk:"_s + QString::fromLatin1(QTest::currentDataTag()),
                       {disk.isEmpty() ? dir.path() : dir.filePath(disk)}, 64, env, &why);
    // No result means that the disk could not be set up, which says nothing about the queue
    // functions, so the row is skipped with the reason and not failed.
    if (!run)
        QSKIP(qPrintable(u"No small disk of the test's own can be mounted here: "_s + why));
    QVERIFY2(run->exitCode == 0, qPrintable(run->output));
    // Exit code 0 alone would not do: a run in which the partner skipped itself ends with 0 too.
    // The PASS line shows that the row really ran.
    QVERIFY2(run->output.contains(u"PASS   : TestQueueFiles::onTheDisk("_s),
             qPrintable(run->output));
}

// A save, a filing, a void and the writes of the work files with the folder they end in on a
// small disk that has room or is full: what is said stored is stored whole; what is not leaves
// its files as they were and names the full disk.
void TestQueueFiles::onTheDisk() {
    if (!smalldisk::inside())
        QSKIP("Runs on the small disk of onASmallDisk only.");
    QFETCH(QString, operation);
    QFETCH(QString, disk);
    QFETCH(bool, full);
    QFETCH(bool, stored);
    const QString program = qEnvironmentVariable("LEDGER_QUEUE_PROGRAM");
    const QDir p(program);
    // The folders exist unless the small disk covers the program folder; then they are made anew
    // on that disk.
    for (const char* f : {"ordqueue", "ordsaved", "ordvoid"})
        QVERIFY(p.exists(QLatin1String(f)) || p.mkdir(QLatin1String(f)));
    const QString stamp = u"20240315_142530"_s;
    const QString stem = queue::stem(stamp, 3);
    const QString lines = p.filePath(u"Terminal3.txt"_s);
    const QString customer = p.filePath(u"Terminal3info.txt"_s);
    // For a line, a file that ends where its page of the disk does: the next line needs room.
    const QString item = operation == u"line" ? QString(4092, u'X') : u"A100"_s;
    // For a line the first write is 4092 X, a TAB, the digit 1 and CR LF: 4092 + 1 + 1 + 2 = 4096
    // bytes. A short first line would leave room in its page, and the next line could fit even on
    // the full disk.
    const QString quantity = operation == u"line" ? u"1"_s : u"12"_s;
    QVERIFY(queue::appendOrderLine(lines, item, quantity));
    QVERIFY(queue::writeCustomer(customer, {u"C1"_s, u"Ann"_s}));
    const QByteArray linesBytes = (item + u'\t' + quantity).toLatin1() + "\r\n";
    // Filing starts from a pair in the queue, so it is saved there first, while there is still
    // room.
    if (operation == u"file")
        QCOMPARE(queue::queueWorkFiles(program, 3, stamp), QString());
    const QString queued = p.filePath(u"ordqueue/"_s + queue::queuedOrderName(stem));
    const QString queuedCustomer = p.filePath(u"ordqueue/"_s + queue::queuedCustomerName(stem));
    const QString mount = disk.isEmpty() ? program : p.filePath(disk);
    // Filled only now, after the starting files are written; on one shared disk they would not fit
    // otherwise.
    if (full)
        QVERIFY(smalldisk::fill(mount));
    // The marker for a file that cannot be opened keeps a missing file apart from an empty one.
    const auto bytes = [](const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(none)");
    };
    // Compared in the customer branch only. Its single row has a full disk, so these are the bytes
    // of the C1 file before the write that has to fail.
    const QByteArray customerBytes =
        bytes(full && operation != u"file" ? customer : queuedCustomer);
    const QString fullDisk = FileMoves::causeText(ENOSPC, mount);

    QString error;
    int cause = 0;
    bool ok = false;
    if (operation == u"save") {
        error = queue::queueWorkFiles(program, 3, stamp, &cause);
        ok = error.isEmpty();
        // The outcome chooses where to look: in the queue after success, in the program folder
        // after failure. Either way the bytes must be whole, and the checks below make sure that
        // the other place holds nothing.
        QCOMPARE(bytes(ok ? queued : lines), linesBytes);
        QCOMPARE(QFile::exists(ok ? queuedCustomer : customer), true);
        QCOMPARE(QFile::exists(lines), !ok);
        QCOMPARE(QFile::exists(customer), !ok);
        const QStringList pair{queue::queuedOrderName(stem), queue::queuedCustomerName(stem)};
        QStringList inQueue = entries(p.filePath(u"ordqueue"_s));
        // The file that takes up the room on the disk is no part of the order, so it is left out
        // of the comparison.
        inQueue.removeAll(u"filler"_s);
        QCOMPARE(inQueue, ok ? pair : QStringList());
    } else if (operation == u"file") {
        QString why;
        // Filing answers with where the pair ended, not with an error text; the cause comes back
        // through the last argument.
        const queue::Filing filing = queue::filePostedOrder(program, stem, &why);
        ok = filing == queue::Filing::Saved;
        error = why;
        // Filed or kept under its backup names in the queue: never listed again, never less.
        QCOMPARE(int(filing), int(ok ? queue::Filing::Saved : queue::Filing::Backup));
        QCOMPARE(bytes(ok ? p.filePath(u"ordsaved/"_s + queue::savedOrderName(stem))
                          : p.filePath(u"ordqueue/"_s + queue::backupOrderName(stem))),
                 linesBytes);
        QVERIFY(queue::listQueuedOrderFiles(p.filePath(u"ordqueue"_s)).isEmpty());
        QStringList saved = entries(p.filePath(u"ordsaved"_s));
        saved.removeAll(u"filler"_s);
        const QStringList pair{queue::savedOrderName(stem), queue::savedCustomerName(stem)};
        QCOMPARE(saved, ok ? pair : QStringList());
    } else if (operation == u"void") {
        error = queue::voidWorkFiles(program, 3, stamp);
        ok = error.isEmpty();
        QCOMPARE(bytes(ok ? p.filePath(u"ordvoid/"_s + queue::voidOrderName(3, stamp)) : lines),
                 linesBytes);
        QCOMPARE(QFile::exists(lines), !ok);
    } else if (operation == u"customer") {
        queue::WriteFailure failure;
        ok = queue::writeCustomer(customer, {u"C2"_s, u"Bob"_s}, &failure);
        error = failure.text;
        cause = failure.cause;
        // The C1 file has to survive byte for byte: a failed write may not leave it cut short or
        // half replaced.
        QCOMPARE(bytes(customer), customerBytes);
    } else {
        queue::WriteFailure failure;
        ok = queue::appendOrderLine(lines, u"B200"_s, u"3"_s, &failure);
        error = failure.text;
        cause = failure.cause;
        // The file ends exactly where it did before, with no piece of the B200 line after it.
        QCOMPARE(bytes(lines), linesBytes);
    }
    // The branches above check that files and answer agree; this checks that the answer is the one
    // the row expects.
    QCOMPARE(ok, stored);
    if (!ok) {
        QVERIFY2(error.contains(fullDisk), qPrintable(error));
        // Filing and voiding hand back a text only, so there is no error number of theirs to test.
        if (operation != u"file" && operation != u"void")
            QVERIFY2(FileMoves::diskFull(cause), qPrintable(QString::number(cause)));
        // Nothing of a part file left where the files end.
        for (const QString& entry : entries(mount))
            QVERIFY2(entry == u"filler" || !entry.endsWith(QLatin1String(FileMoves::kPart)),
                     qPrintable(entry));
    }
}

// A queue file whose name is not UTF-8 text is listed for what it is (left and named by its
// readable name), never as an order file that no path can open.
void TestQueueFiles::namesThatAreNotText() {
    QTemporaryDir dir;
    // The folder as bytes, since the names below are joined to it as bytes. A QString path could
    // not carry those that are not UTF-8.
    const QByteArray folder = QFile::encodeName(dir.path());
    // Two order names are valid UTF-8, one of them with é as C3 A9. Two hold bytes that are not, a
    // lone FC and the pair FF FE. The last is unreadable too but no order file, so it belongs in
    // neither list.
    const QList<QByteArray> written = {QByteArray("20240315_142530T3.ord"),
                                       QByteArray("20240315_142531T4M\xfcller.ord"),
                                       QByteArray("20240315_142532T5\xff\xfe.ORD"),
                                       QByteArray("caf\xc3\xa9 T6.ord"), QByteArray("x\xfc.crd")};
    // By their bytes: the temporary folder's own removal cannot name them.
    const auto removed = qScopeGuard([&] {
        for (const QByteArray& name : written)
            ::unlink((folder + '/' + name).constData());
    });
    for (const QByteArray& name : written) {
        const QByteArray path = folder + '/' + name;
        // Opened through the C library, which passes the bytes of the name on unchanged.
        FILE* out = std::fopen(path.constData(), "wb");
        QVERIFY(out);
        std::fputs("A100\t1\r\n", out);
        std::fclose(out);
    }
    const queue::FolderListing listing = queue::FolderListing::read(dir.path());
    QStringList names = listing.orderFiles();
    names.sort();
    QCOMPARE(names, (QStringList{u"20240315_142530T3.ord"_s, u"café T6.ord"_s}));
    QStringList unreadable = listing.unreadableOrderFiles();
    unreadable.sort();
    // Each byte that is not text is spelled as a backslash, x and two capital hex digits, and the
    // rest of the name stays readable.
    QCOMPARE(unreadable, (QStringList{u"20240315_142531T4M\\xFCller.ord"_s,
                                      u"20240315_142532T5\\xFF\\xFE.ORD"_s}));
    bool exact = true;
    // The valid C3 BC becomes ü while the lone FC is spelled out. The flag turns false because the
    // result is no longer the file's true name and cannot serve as a path.
    QCOMPARE(queue::readableName("M\xc3\xbcller\xfc", &exact), u"Müller\\xFC"_s);
    QVERIFY(!exact);
    QCOMPARE(queue::readableName("M\xc3\xbcller", &exact), u"Müller"_s);
    QVERIFY(exact);
}

// The parent: the queue folder on a small disk of its own, another file system than the
// program folder's.
void TestQueueFiles::saveEndedAtAStep() {
    if (smalldisk::inside())
        QSKIP("The test itself runs in saveEndedOnTheDisk.");
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    for (const char* f : {"ordqueue", "ordsaved", "ordvoid"})
        QVERIFY(QDir(dir.path()).mkdir(QLatin1String(f)));
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(u"LEDGER_QUEUE_PROGRAM"_s, dir.path());
    QString why;
    // Only the queue folder lies on the small disk. A rename cannot cross file systems, so the
    // save has to carry the files over in several steps, and these are what the partner
    // interrupts.
    const auto run =
        smalldisk::run(u"saveEndedOnTheDisk"_s, {dir.filePath(u"ordqueue"_s)}, 64, env, &why);
    if (!run)
        QSKIP(qPrintable(u"No small disk of the test's own can be mounted here: "_s + why));
    QVERIFY2(run->exitCode == 0, qPrintable(run->output));
    // Asks for the PASS line because a skipped partner would end with exit code 0 as well.
    QVERIFY2(run->output.contains(u"PASS   : TestQueueFiles::saveEndedOnTheDisk()"_s),
             qPrintable(run->output));
}

// A save into a queue on another file system whose program ends at a step of it (as kill -9 ends
// it), at each step in turn: the host's next start leaves the order either wholly in the queue
// (its work files gone) or wholly in its work files (nothing of it in the queue), never a file of
// it in both places or one alone, and nothing of the save beside them.
void TestQueueFiles::saveEndedOnTheDisk() {
    if (!smalldisk::inside())
        QSKIP("Runs on the small disk of saveEndedAtAStep only.");
    const QString program = qEnvironmentVariable("LEDGER_QUEUE_PROGRAM");
    const QDir p(program);
    const QString queueFolder = p.filePath(u"ordqueue"_s);
    const QString stamp = u"20240315_142530"_s;
    const QString stem = queue::stem(stamp, 3);
    const QString lines = p.filePath(u"Terminal3.txt"_s);
    const QString customer = p.filePath(u"Terminal3info.txt"_s);
    // Hidden files are included, unlike in entries(), so that leftovers of a move under a dot name
    // are seen.
    const auto all = [](const QString& folder) {
        return QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    };
    const auto bytes = [](const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(none)");
    };
    const QStringList pair{queue::queuedOrderName(stem), queue::queuedCustomerName(stem)};
    const QStringList work{u"Terminal3.txt"_s, u"Terminal3info.txt"_s};
    int landed = 0;
    int undone = 0;
    // The loop has no fixed end, as the number of steps is not known here. If a save has n steps,
    // rounds 1 to n end early with code 9, and in round n + 1 the save completes and the loop
    // stops.
    for (int at = 1;; ++at) {
        // The round before leaves a pair in one of the two folders; without this clearing its
        // names would block the next save.
        for (const QString& name : all(queueFolder))
            QVERIFY(QFile::remove(queueFolder + u'/' + name));
        for (const QString& name : all(program))
            QVERIFY(QFile::remove(p.filePath(name)));
        QVERIFY(queue::appendOrderLine(lines, u"A100"_s, u"12"_s));
        QVERIFY(queue::writeCustomer(customer, {u"C1"_s, u"Ann"_s}));
        const QByteArray linesBytes = bytes(lines);
        const QByteArray customerBytes = bytes(customer);
        // The save runs in a forked copy, so both the step hook and the sudden end stay out of the
        // test process.
        const pid_t pid = ::fork();
        if (pid == 0) {
            int reached = 0;
            // Counts the steps and leaves at the wanted one. _exit runs no destructors and flushes
            // no buffers, so the save gets no chance to tidy up, just as when it is killed.
            FileMoves::setMoveStepForTesting([&reached, at](const char*) {
                if (++reached == at)
                    ::_exit(9);
            });
            ::_exit(queue::queueWorkFiles(program, 3, stamp).isEmpty() ? 0 : 1);
        }
        QVERIFY(pid > 0);
        int status = 0;
        QCOMPARE(::waitpid(pid, &status, 0), pid);
        QVERIFY(WIFEXITED(status));
        // Code 0 means that the save finished before reaching step number at, so there are no more
        // steps to try. A save that failed by itself gives 1 and is caught by the check for 9
        // below.
        if (WEXITSTATUS(status) == 0)
            break;
        QCOMPARE(WEXITSTATUS(status), 9);
        const QString where = u"ended at step %1: "_s.arg(at);
        // Stands for the next start of the host, which has only the files on disk to go by.
        queue::settleWorkFiles(program, 3);
        const QStringList inQueue = all(queueFolder);
        const QStringList inProgram = all(program);
        // Decided by the whole pair: a queue that holds one file of it, or anything besides, goes
        // to the other branch and fails there as not empty.
        if (inQueue == pair) {
            ++landed;
            QVERIFY2(inProgram.isEmpty(), qPrintable(where + inProgram.join(u", ")));
            QCOMPARE(bytes(queueFolder + u'/' + pair[0]), linesBytes);
            QCOMPARE(bytes(queueFolder + u'/' + pair[1]), customerBytes);
        } else {
            ++undone;
            QVERIFY2(inQueue.isEmpty(), qPrintable(where + inQueue.join(u", ")));
            QVERIFY2(inProgram == work, qPrintable(where + inProgram.join(u", ")));
            QCOMPARE(bytes(lines), linesBytes);
            QCOMPARE(bytes(customer), customerBytes);
            // The save, again, goes through.
            QCOMPARE(queue::queueWorkFiles(program, 3, stamp), QString());
            // An undone save must not block a repeat under the same stamp, which needs the same
            // names in the queue.
            QCOMPARE(all(queueFolder), pair);
        }
    }
    // Both outcomes have to occur. Were each interrupted save undone, or each completed, one
    // branch above would never have been tested.
    QVERIFY(landed > 0 && undone > 0);
}

// The parent: the saved folder on a small disk of its own, another file system than the queue
// folder's.
void TestQueueFiles::filingEndedAtAStep() {
    if (smalldisk::inside())
        QSKIP("The test itself runs in filingEndedOnTheDisk.");
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    for (const char* f : {"ordqueue", "ordsaved", "ordvoid"})
        QVERIFY(QDir(dir.path()).mkdir(QLatin1String(f)));
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(u"LEDGER_QUEUE_PROGRAM"_s, dir.path());
    QString why;
    // Here ordsaved is the mounted folder, so the crossing of file systems lies between queue and
    // saved folder.
    const auto run =
        smalldisk::run(u"filingEndedOnTheDisk"_s, {dir.filePath(u"ordsaved"_s)}, 64, env, &why);
    if (!run)
        QSKIP(qPrintable(u"No small disk of the test's own can be mounted here: "_s + why));
    QVERIFY2(run->exitCode == 0, qPrintable(run->output));
    QVERIFY2(run->output.contains(u"PASS   : TestQueueFiles::filingEndedOnTheDisk()"_s),
             qPrintable(run->output));
}

// The filing of a posted order into a saved folder on another file system, its program ended at
// a step of it (as kill -9 ends it), at each step in turn: after the settling of the next start
// the pair lies whole either in the queue (filed again then) or in the saved folder, never a
// file of it in both folders or one alone, and nothing of the moves (marks, temporaries) is left
// in either folder.
void TestQueueFiles::filingEndedOnTheDisk() {
    if (!smalldisk::inside())
        QSKIP("Runs on the small disk of filingEndedAtAStep only.");
    const QString program = qEnvironmentVariable("LEDGER_QUEUE_PROGRAM");
    const QDir p(program);
    const QString queueFolder = p.filePath(u"ordqueue"_s);
    const QString savedFolder = p.filePath(u"ordsaved"_s);
    const QString stem = queue::stem(u"20240315_142530"_s, 3);
    // Besides hidden files this lists system entries, on Unix such things as FIFOs and sockets, so
    // that nothing left in either folder goes unseen.
    const auto all = [](const QString& folder) {
        return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    };
    const auto bytes = [](const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(none)");
    };
    const QStringList queued{queue::queuedOrderName(stem), queue::queuedCustomerName(stem)};
    const QStringList saved{queue::savedOrderName(stem), queue::savedCustomerName(stem)};
    const QByteArray linesBytes = "A100\t12\r\n";
    int filed = 0;
    int undone = 0;
    for (int at = 1;; ++at) {
        // Both folders are emptied each round, since the last one ended with the pair in ordsaved
        // whichever way it went.
        for (const QString& folder : {queueFolder, savedFolder})
            for (const QString& name : all(folder))
                QVERIFY(QFile::remove(folder + u'/' + name));
        // The pair is written straight into the queue instead of being saved there, so each round
        // starts from a known state without depending on a save.
        write(queueFolder + u'/' + queued[0], linesBytes);
        QVERIFY(queue::writeCustomer(queueFolder + u'/' + queued[1], {u"C1"_s, u"Ann"_s}));
        const QByteArray customerBytes = bytes(queueFolder + u'/' + queued[1]);
        const pid_t pid = ::fork();
        if (pid == 0) {
            int reached = 0;
            // The hook is set in the forked process only, so the settling and the second filing in
            // the test process run without interruption.
            FileMoves::setMoveStepForTesting([&reached, at](const char*) {
                if (++reached == at)
                    ::_exit(9);
            });
            ::_exit(queue::filePostedOrder(program, stem) == queue::Filing::Saved ? 0 : 1);
        }
        QVERIFY(pid > 0);
        int status = 0;
        QCOMPARE(::waitpid(pid, &status, 0), pid);
        QVERIFY(WIFEXITED(status));
        // The child answers 0 only for a pair filed in ordsaved. Falling back to the backup names
        // gives 1, which the next check refuses, so that fallback cannot pass for the end of the
        // steps.
        if (WEXITSTATUS(status) == 0)
            break;
        QCOMPARE(WEXITSTATUS(status), 9);
        const QString where = u"ended at step %1: "_s.arg(at);
        // Settles this one stem from the two folders alone, before anything is checked; until then
        // marks or temporaries of the move may still lie there.
        queue::settlePostedPair(queueFolder, savedFolder, stem);
        const QStringList inQueue = all(queueFolder);
        const QStringList inSaved = all(savedFolder);
        // As with the save, only the complete pair counts as filed. A single file in ordsaved
        // leads to the other branch, which demands that the folder be empty.
        if (inSaved == saved) {
            ++filed;
            QVERIFY2(inQueue.isEmpty(), qPrintable(where + inQueue.join(u", ")));
            QCOMPARE(bytes(savedFolder + u'/' + saved[0]), linesBytes);
            QCOMPARE(bytes(savedFolder + u'/' + saved[1]), customerBytes);
        } else {
            ++undone;
            QVERIFY2(inSaved.isEmpty(), qPrintable(where + inSaved.join(u", ")));
            QVERIFY2(inQueue == queued, qPrintable(where + inQueue.join(u", ")));
            QCOMPARE(bytes(queueFolder + u'/' + queued[0]), linesBytes);
            QCOMPARE(bytes(queueFolder + u'/' + queued[1]), customerBytes);
            // Filed again, it goes whole.
            QCOMPARE(int(queue::filePostedOrder(program, stem)), int(queue::Filing::Saved));
            // The second filing must use the ordinary saved names and empty the queue, with
            // nothing of the broken attempt in its way.
            QCOMPARE(all(savedFolder), saved);
            QCOMPARE(all(queueFolder), QStringList());
        }
    }
    // At least one step must lead to each outcome, or the loop would have tested only one
    // direction of the settling.
    QVERIFY(filed > 0 && undone > 0);
}

// Supplies main() with a core application only, so the tests need no display. The moc file is
// included at the end because the class with Q_OBJECT is defined in this source file and not in a
// header.
QTEST_GUILESS_MAIN(TestQueueFiles)
#include "tst_queuefiles.moc"
