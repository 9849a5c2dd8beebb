// The claim of a queued order between programs sharing a queue folder: programs racing for the
// same orders post each once, a claim is taken over only once its holder has ended, and a claim
// file used again for the next order never carries the records of the one before.
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QtTest>

#include "terminal/handorder/QueueClaim.h"

using handorder::QueueClaim;
using namespace Qt::StringLiterals;

namespace {

QString stemOf(int i) {
    return u"20240315_1425%1T1"_s.arg(i, 2, 10, QChar(u'0'));
}

QStringList filesIn(const QString& folder) {
    return QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

// A child process running work; its end code is work's answer (true: 0).
pid_t child(const std::function<bool()>& work) {
    QueueClaim::releaseSpare();  // never shared with the child
    const pid_t pid = ::fork();
    if (pid == 0)
        ::_exit(work() ? 0 : 1);
    return pid;
}

bool endedWell(pid_t pid) {
    int status = 0;
    return ::waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace

class TestQueueClaim : public QObject {
    Q_OBJECT

private slots:
    void racingPrograms();
    void takeOverAfterHolderEnded_data();
    void takeOverAfterHolderEnded();
    void fileUsedAgain();
    void postingRecordOfEachVersion_data();
    void postingRecordOfEachVersion();
    void tokens();
    void sparesLeftBehind();
    void filedClaimServesTheNext();
    void filedClaimLeftByAnEndedProgram_data();
    void filedClaimLeftByAnEndedProgram();
};

// Four programs claiming the same 60 orders at once, each posting what it claims while the order
// is still queued, as the window does: every order posted once, nothing left but the filed
// orders.
void TestQueueClaim::racingPrograms() {
    constexpr int kOrders = 60;
    constexpr int kPrograms = 4;
    QTemporaryDir dir;
    const QString folder = dir.path();
    for (int i = 0; i < kOrders; ++i) {
        QFile f(folder + u'/' + stemOf(i) + u".ord"_s);
        QVERIFY(f.open(QIODevice::WriteOnly));
    }
    QVERIFY(QDir(folder).mkdir(u"filed"_s));
    const QByteArray posted = QFile::encodeName(dir.filePath(u"posted.log"_s));
    int start[2];
    QVERIFY(::pipe(start) == 0);
    QList<pid_t> programs;
    for (int p = 0; p < kPrograms; ++p) {
        programs << child([&, p] {
            ::close(start[1]);  // the start: this end closed everywhere
            char go;
            if (::read(start[0], &go, 1) != 0)
                return false;
            const int log = ::open(posted.constData(), O_WRONLY | O_APPEND | O_CREAT, 0660);
            for (int k = 0; k < kOrders; ++k) {
                const QString stem = stemOf((k + p * 7) % kOrders);
                QString error;
                const std::unique_ptr<QueueClaim> claim = QueueClaim::make(folder, stem, &error);
                if (!claim) {
                    if (!error.isEmpty())
                        return false;
                    continue;
                }
                const QString order = folder + u'/' + stem + u".ord"_s;
                if (QFile::exists(order)) {
                    const QByteArray line = stem.toLatin1() + '\n';
                    if (::write(log, line.constData(), size_t(line.size())) != line.size() ||
                        !QFile::rename(order, folder + u"/filed/"_s + stem + u".txt"_s))
                        return false;
                }
                claim->finish();
            }
            QueueClaim::releaseSpare();
            return true;
        });
    }
    ::close(start[0]);
    ::close(start[1]);  // all start
    for (pid_t pid : programs)
        QVERIFY(endedWell(pid));
    QFile log(QFile::decodeName(posted));
    QVERIFY(log.open(QIODevice::ReadOnly));
    QStringList stems = QString::fromLatin1(log.readAll()).split(u'\n', Qt::SkipEmptyParts);
    stems.sort();
    QStringList all;
    for (int i = 0; i < kOrders; ++i)
        all << stemOf(i);
    QCOMPARE(stems, all);
    QCOMPARE(filesIn(folder), QStringList{u"posted.log"_s});
    QCOMPARE(filesIn(folder + u"/filed"_s).size(), kOrders);
}

void TestQueueClaim::takeOverAfterHolderEnded_data() {
    QTest::addColumn<int>("reached");  // 0 claimed, 1 posting, 2 posted
    QTest::newRow("claimed") << 0;
    QTest::newRow("posting") << 1;
    QTest::newRow("posted") << 2;
}

// A claim held by another running program is not taken over; once that program ended, however
// it ended, it is, with what it recorded. Its file was used for an earlier order before.
void TestQueueClaim::takeOverAfterHolderEnded() {
    QFETCH(int, reached);
    QTemporaryDir dir;
    const QString folder = dir.path();
    const QueueClaim::Posting posting{u"C1"_s, u"3RF"_s, QDate(2024, 3, 15), QTime(14, 25, 30),
                                      u"12.50"_s};
    int ready[2], end[2];
    QVERIFY(::pipe(ready) == 0 && ::pipe(end) == 0);
    const pid_t holder = child([&] {
        ::close(ready[0]);
        ::close(end[1]);
        QString error;
        // An earlier order, posted and finished: its file serves the next claim.
        std::unique_ptr<QueueClaim> earlier = QueueClaim::make(folder, stemOf(1), &error);
        if (!earlier ||
            !earlier->recordPosting(
                {u"C9"_s, u"1RF"_s, QDate(2024, 3, 14), QTime(9, 0), u"99.00"_s}) ||
            !earlier->recordPosted(u"000100"_s))
            return false;
        earlier->finish();
        std::unique_ptr<QueueClaim> claim = QueueClaim::make(folder, stemOf(2), &error);
        if (!claim || (reached >= 1 && !claim->recordPosting(posting)) ||
            (reached >= 2 && !claim->recordPosted(u"000123"_s)))
            return false;
        char c = 'x';
        if (::write(ready[1], &c, 1) != 1)
            return false;
        ::read(end[0], &c, 1);  // until this side closes it
        ::_exit(0);             // ends holding the claim
    });
    ::close(ready[1]);
    ::close(end[0]);
    bool ended = false;
    const auto letEnd = qScopeGuard([&] {
        ::close(ready[0]);
        if (!ended) {
            ::close(end[1]);
            ::waitpid(holder, nullptr, 0);
        }
    });
    char c;
    QCOMPARE(::read(ready[0], &c, 1), ssize_t(1));
    QVERIFY(!QueueClaim::takeOver(folder, stemOf(2)));
    QString error;
    QVERIFY(!QueueClaim::make(folder, stemOf(2), &error));
    QVERIFY(error.isEmpty());
    QCOMPARE(QueueClaim::stemsIn(folder), QStringList{stemOf(2)});
    ended = true;
    ::close(end[1]);
    QVERIFY(endedWell(holder));

    const std::unique_ptr<QueueClaim> claim = QueueClaim::takeOver(folder, stemOf(2));
    QVERIFY(claim);
    QCOMPARE(claim->posting().has_value(), reached >= 1);
    if (reached >= 1)
        QCOMPARE(*claim->posting(), posting);
    QCOMPARE(claim->number(), reached >= 2 ? u"000123"_s : QString());
    // Held now by this program: no second take-over.
    QVERIFY(!QueueClaim::takeOver(folder, stemOf(2)));
    claim->finish();
    QVERIFY(!QueueClaim::exists(folder, stemOf(2)));
    // The spare file the holder kept is removed by the next look at the folder, this program's
    // own when its pass is over.
    QueueClaim::removeUnfinished(folder);
    QueueClaim::releaseSpare();
    QCOMPARE(filesIn(folder), QStringList());
}

// A finished claim's file is the next claim's, emptied; a claim file that still holds records
// of another order (its emptying lost) is read as holding none.
void TestQueueClaim::fileUsedAgain() {
    QTemporaryDir dir;
    const QString folder = dir.path();
    QString error;
    std::unique_ptr<QueueClaim> first = QueueClaim::make(folder, stemOf(1), &error);
    QVERIFY2(first, qPrintable(error));
    QVERIFY(first->recordPosting({u"C1"_s, u"1RF"_s, QDate(2024, 3, 15), QTime(9, 0), u"1.00"_s}));
    QVERIFY(first->recordPosted(u"000001"_s));
    first->finish();
    QVERIFY(!QueueClaim::exists(folder, stemOf(1)));
    std::unique_ptr<QueueClaim> second = QueueClaim::make(folder, stemOf(2), &error);
    QVERIFY2(second, qPrintable(error));
    second.reset();  // as if its program ended: the file stays, not held
    QueueClaim::releaseSpare();
    QCOMPARE(filesIn(folder), QStringList{QueueClaim::fileName(stemOf(2))});
    // Its length kept, NULs after its one record where the records before stood.
    QFile used(folder + u'/' + QueueClaim::fileName(stemOf(2)));
    QVERIFY(used.open(QIODevice::ReadOnly));
    const QByteArray bytes = used.readAll();
    QCOMPARE(bytes.size(), 4096);
    QVERIFY(bytes.startsWith("claimed\t"));
    QCOMPARE(bytes.count('\n'), 1);
    QCOMPARE(bytes.mid(bytes.indexOf('\n') + 1), QByteArray(4095 - bytes.indexOf('\n'), '\0'));
    std::unique_ptr<QueueClaim> taken = QueueClaim::takeOver(folder, stemOf(2));
    QVERIFY(taken);
    QVERIFY(!taken->posting());
    QCOMPARE(taken->number(), QString());
    taken->finish();
    QCOMPARE(filesIn(folder), QStringList());

    QFile left(folder + u'/' + QueueClaim::fileName(stemOf(3)));
    QVERIFY(left.open(QIODevice::WriteOnly));
    left.write("claimed\tvm\t1\t" + stemOf(1).toLatin1() +
               "\nposting\tC1\t1RF\t2024-03-15\t09:00:00\t1.00\nposted\t000001\n");
    left.close();
    taken = QueueClaim::takeOver(folder, stemOf(3));
    QVERIFY(taken);
    QVERIFY(!taken->posting());
    QCOMPARE(taken->number(), QString());
}

void TestQueueClaim::postingRecordOfEachVersion_data() {
    QTest::addColumn<QString>("token");
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QTime>("time");
    const QString token = QueueClaim::tokenOf(stemOf(1), "A100\t1\r\n");
    QTest::newRow("with a token") << token << QDate(2024, 3, 15) << QTime(14, 25, 30);
    QTest::newRow("earlier version, without")
        << QString() << QDate(2024, 3, 15) << QTime(14, 25, 30);
    QTest::newRow("midnight of the year 999") << token << QDate(999, 1, 2) << QTime(0, 0);
    QTest::newRow("last second of the year 9999")
        << token << QDate(9999, 12, 31) << QTime(23, 59, 59);
}

// The posting record read back by the program taking the claim over, with the token under
// which the posting stores its row, or without one as the earlier version wrote it; the file
// keeps its length.
void TestQueueClaim::postingRecordOfEachVersion() {
    QFETCH(QString, token);
    QFETCH(QDate, date);
    QFETCH(QTime, time);
    QTemporaryDir dir;
    const QString folder = dir.path();
    const QueueClaim::Posting posting{u"C 1%"_s, u"3RF"_s, date, time, u"12.50"_s, token};
    QString error;
    std::unique_ptr<QueueClaim> claim = QueueClaim::make(folder, stemOf(1), &error);
    QVERIFY2(claim, qPrintable(error));
    QVERIFY(claim->recordPosting(posting));
    claim.reset();  // its program ends
    QueueClaim::releaseSpare();
    const QString path = folder + u'/' + QueueClaim::fileName(stemOf(1));
    QCOMPARE(QFileInfo(path).size(), qint64(4096));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    QCOMPARE(bytes.count('\t'), token.isEmpty() ? 8 : 9);
    QVERIFY(bytes.contains('\t' + date.toString(Qt::ISODate).toLatin1() + '\t' +
                           time.toString(Qt::ISODate).toLatin1() + '\t'));
    claim = QueueClaim::takeOver(folder, stemOf(1));
    QVERIFY(claim);
    QCOMPARE(claim->posting(), std::optional(posting));
    QCOMPARE(claim->number(), QString());
}

// The tokens: 128 bits in hex, the same for the same order file name (in any case of letters)
// and contents, and another when either differs; read from the file as made from its bytes.
void TestQueueClaim::tokens() {
    const QByteArray lines = "A100\t1\r\nB200\t2\r\n";
    const QString token = QueueClaim::tokenOf(stemOf(1), lines);
    QCOMPARE(token.size(), 32);
    QVERIFY(QRegularExpression(u"^[0-9a-f]{32}$"_s).match(token).hasMatch());
    QCOMPARE(QueueClaim::tokenOf(stemOf(1).toLower(), lines), token);
    QSet<QString> seen{token};
    for (int i = 2; i < 50; ++i)
        seen.insert(QueueClaim::tokenOf(stemOf(i), lines));
    seen.insert(QueueClaim::tokenOf(stemOf(1), "A100\t1\r\nB200\t3\r\n"));
    seen.insert(QueueClaim::tokenOf(stemOf(1), {}));
    QCOMPARE(seen.size(), 51);

    QTemporaryDir dir;
    const QString path = dir.filePath(stemOf(1) + u".ord"_s);
    QVERIFY(!QueueClaim::tokenOfFile(stemOf(1), path));
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(lines);
    f.close();
    QCOMPARE(QueueClaim::tokenOfFile(stemOf(1), path), std::optional(token));
}

// The file a program keeps for its next claim: left alone while its program runs, removed by
// the next look at the folder once it ended, and removed by its program when a pass is over.
void TestQueueClaim::sparesLeftBehind() {
    QTemporaryDir dir;
    const QString folder = dir.path();
    const QString ended = folder + u"/.4711.1f2e3d.claiming"_s;
    QFile f(ended);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.close();
    QString error;
    std::unique_ptr<QueueClaim> claim = QueueClaim::make(folder, stemOf(1), &error);
    QVERIFY2(claim, qPrintable(error));
    claim->finish();
    QCOMPARE(filesIn(folder).size(), 2);
    QueueClaim::removeUnfinished(folder);
    const QStringList kept = filesIn(folder);
    QCOMPARE(kept.size(), 1);
    QVERIFY(kept.first().endsWith(u".claiming"_s));
    QVERIFY(!QFile::exists(ended));
    QueueClaim::releaseSpare();
    QCOMPARE(filesIn(folder), QStringList());
}

// A filed order's claim keeps its name, held, until the next claim renames its file to its own
// name; nobody takes it over meanwhile, and a claim finished back into the queue gives the file
// back under a name of its own, not the filed order's.
void TestQueueClaim::filedClaimServesTheNext() {
    QTemporaryDir dir;
    const QString folder = dir.path();
    QString error;
    std::unique_ptr<QueueClaim> first = QueueClaim::make(folder, stemOf(1), &error);
    QVERIFY2(first, qPrintable(error));
    QVERIFY(first->recordPosting({u"C1"_s, u"1RF"_s, QDate(2024, 3, 15), QTime(9, 0), u"1.00"_s}));
    QVERIFY(first->recordPosted(u"000001"_s));
    first->retire();
    QVERIFY(first->filed());
    QCOMPARE(filesIn(folder), QStringList{QueueClaim::fileName(stemOf(1))});
    QVERIFY(!QueueClaim::takeOver(folder, stemOf(1)));
    std::unique_ptr<QueueClaim> second = QueueClaim::make(folder, stemOf(2), &error);
    QVERIFY2(second, qPrintable(error));
    QCOMPARE(filesIn(folder), QStringList{QueueClaim::fileName(stemOf(2))});
    QVERIFY(!second->posting());
    QCOMPARE(second->number(), QString());
    second->finish();
    QCOMPARE(QueueClaim::stemsIn(folder), QStringList());
    QCOMPARE(filesIn(folder).size(), 1);
    std::unique_ptr<QueueClaim> third = QueueClaim::make(folder, stemOf(3), &error);
    QVERIFY2(third, qPrintable(error));
    QCOMPARE(filesIn(folder), QStringList{QueueClaim::fileName(stemOf(3))});
    third->retire();
    QueueClaim::releaseSpare();
    QCOMPARE(filesIn(folder), QStringList());
}

void TestQueueClaim::filedClaimLeftByAnEndedProgram_data() {
    QTest::addColumn<bool>("writtenOver");
    QTest::newRow("ended once filed") << false;
    QTest::newRow("ended as the next claim was written") << true;
}

// A filed order's claim left by a program that ended, as it was filed or as the next claim had
// written its record over it before its renaming: the next start finds it filed, to remove,
// never an order's claim to finish.
void TestQueueClaim::filedClaimLeftByAnEndedProgram() {
    QFETCH(bool, writtenOver);
    QTemporaryDir dir;
    const QString folder = dir.path();
    const pid_t holder = child([&] {
        QString error;
        std::unique_ptr<QueueClaim> claim = QueueClaim::make(folder, stemOf(1), &error);
        if (!claim || !claim->recordPosted(u"000001"_s))
            return false;
        claim->retire();
        ::_exit(0);  // ends holding it
    });
    QVERIFY(endedWell(holder));
    const QString path = folder + u'/' + QueueClaim::fileName(stemOf(1));
    QCOMPARE(filesIn(folder), QStringList{QueueClaim::fileName(stemOf(1))});
    if (writtenOver) {
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadWrite));
        f.write("claimed\tvm\t1\t" + stemOf(2).toLatin1() + '\n' + QByteArray(64, '\0'));
        f.close();
    }
    QCOMPARE(QFileInfo(path).size(), qint64(4096));
    std::unique_ptr<QueueClaim> taken = QueueClaim::takeOver(folder, stemOf(1));
    QVERIFY(taken);
    QVERIFY(taken->filed());
    QCOMPARE(taken->number(), writtenOver ? QString() : u"000001"_s);
    taken->finish();
    QCOMPARE(filesIn(folder), QStringList());
}

QTEST_GUILESS_MAIN(TestQueueClaim)
#include "tst_queueclaim.moc"
