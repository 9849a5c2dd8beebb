#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

#include "base/Connection.h"

// The journal of a company database deleted or moved under a program that holds the database
// open: the program refuses its next save with a message and keeps what it saved before, in the
// database file, so that a kill -9 of the program afterwards loses none of it.
class TestCompanyJournal : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void savesKeptWhenTheJournalIsLost_data();
    void savesKeptWhenTheJournalIsLost();

private:
    QString dbPath() const { return m_dir->filePath("tovandata.tdb"); }
    QString journalPath() const { return dbPath() + QStringLiteral("-wal"); }
    // Hands the holding program one line and returns its answer; empty when it gives none.
    static QString ask(QProcess& holder, const QString& line);
    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestCompanyJournal::init() {
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    const auto db = Connection::createSqliteFile(dbPath());
    db->execute(QStringLiteral("CREATE TABLE saved (n INTEGER PRIMARY KEY)"));
    db->close();
}

void TestCompanyJournal::cleanup() {
    m_dir.reset();
}

QString TestCompanyJournal::ask(QProcess& holder, const QString& line) {
    holder.write((line + u'\n').toUtf8());
    // The deadline only catches a hang.
    while (!holder.canReadLine()) {
        if (!holder.waitForReadyRead(30000))
            return {};
    }
    return QString::fromUtf8(holder.readLine()).trimmed();
}

enum class Loss { None, Deleted, Moved };
Q_DECLARE_METATYPE(Loss)

void TestCompanyJournal::savesKeptWhenTheJournalIsLost_data() {
    QTest::addColumn<Loss>("loss");
    QTest::newRow("journal left alone") << Loss::None;
    QTest::newRow("journal deleted") << Loss::Deleted;
    QTest::newRow("journal moved aside") << Loss::Moved;
}

void TestCompanyJournal::savesKeptWhenTheJournalIsLost() {
    QFETCH(Loss, loss);
    QProcess holder;
    holder.start(QStringLiteral(DBPEER_PATH), {QStringLiteral("hold"), dbPath()});
    QVERIFY(holder.waitForStarted());
    constexpr int kSavedBefore = 10;
    for (int n = 1; n <= kSavedBefore; ++n)
        QCOMPARE(ask(holder, QStringLiteral("save %1").arg(n)), QStringLiteral("saved %1").arg(n));
    // The saves are in the journal, not yet in the database file.
    QVERIFY(QFile::exists(journalPath()));

    if (loss == Loss::Deleted)
        QVERIFY(QFile::remove(journalPath()));
    else if (loss == Loss::Moved)
        QVERIFY(QFile::rename(journalPath(), journalPath() + QStringLiteral(".aside")));

    int expected = kSavedBefore;
    if (loss == Loss::None) {
        QCOMPARE(ask(holder, QStringLiteral("save 11")), QStringLiteral("saved 11"));
        ++expected;
    } else {
        // Refused, and so is every save after it.
        for (const int n : {11, 12}) {
            const QString answer = ask(holder, QStringLiteral("save %1").arg(n));
            QVERIFY2(answer.startsWith(QStringLiteral("refused The journal file ") + journalPath() +
                                       QStringLiteral(" of the company database "
                                                      "was deleted or moved")),
                     qPrintable(answer));
            QVERIFY2(answer.contains(QStringLiteral("This save was not made")), qPrintable(answer));
            QVERIFY2(answer.contains(QStringLiteral(
                         "Everything saved before has been written into the company database")),
                     qPrintable(answer));
        }
    }

    holder.kill();  // SIGKILL: no close, no checkpoint of its own
    QVERIFY(holder.waitForFinished(30000));
    QCOMPARE(holder.exitStatus(), QProcess::CrashExit);

    const auto db = Connection::sqliteFile(dbPath());
    const Recordset rows = db->query(
        QStringLiteral("SELECT COUNT(*) AS rows_, MIN(n) AS first_, MAX(n) AS last_ FROM saved"));
    QCOMPARE(rows.value(0).toInt(), expected);
    QCOMPARE(rows.value(1).toInt(), 1);
    QCOMPARE(rows.value(2).toInt(), expected);
    db->close();
}

QTEST_GUILESS_MAIN(TestCompanyJournal)
#include "tst_companyjournal.moc"
