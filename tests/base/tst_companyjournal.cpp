#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

#include "base/Connection.h"

// The journal of a company database deleted or moved under a program that holds the database
// open: the program refuses its next save with a message and keeps what it saved before, in the
// database file, so that a kill -9 of the program afterwards loses none of it. A journal cut short
// or overwritten in place: the program refuses its next save and says that what was saved before
// may be lost; a journal that another program checkpoints, restarts or empties is no such loss.
class TestCompanyJournal : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void savesKeptWhenTheJournalIsLost_data();
    void savesKeptWhenTheJournalIsLost();
    void savesRefusedWhenTheJournalIsDamaged_data();
    void savesRefusedWhenTheJournalIsDamaged();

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

enum class Change {
    WrittenOn,                // by another program saving between the holder's saves
    Checkpointed,             // by another program, which the holder's next save restarts
    CheckpointedWritten,      // by another program, which then restarts it with a save of its own
    CheckpointedWrittenOver,  // and saves more than the holder had, over the holder's frames
    Emptied,                  // by another program's TRUNCATE checkpoint
    EmptiedWritten,           // and then a save of that program's: shorter, with a new header
    CutToNothing,
    CutToOneByte,  // which the default file system reports as empty
    CutToHalf,
    Zeroed,
    BodyZeroed,   // every frame, the journal's header and size kept
    PageChanged,  // bytes of the last frame's page, its header and checksum kept
};
Q_DECLARE_METATYPE(Change)

void TestCompanyJournal::savesRefusedWhenTheJournalIsDamaged_data() {
    QTest::addColumn<Change>("change");
    QTest::addColumn<bool>("damaged");
    // Whether the holding program ends by closing the database rather than by kill -9.
    QTest::addColumn<bool>("closes");
    QTest::newRow("written on by another program") << Change::WrittenOn << false << false;
    QTest::newRow("checkpointed by another program") << Change::Checkpointed << false << false;
    QTest::newRow("checkpointed and restarted by another program")
        << Change::CheckpointedWritten << false << false;
    QTest::newRow("restarted by another program, which writes over the holder's frames")
        << Change::CheckpointedWrittenOver << false << false;
    QTest::newRow("emptied by another program's checkpoint") << Change::Emptied << false << false;
    QTest::newRow("emptied and written on by another program")
        << Change::EmptiedWritten << false << false;
    QTest::newRow("cut to nothing") << Change::CutToNothing << true << false;
    QTest::newRow("cut to one byte") << Change::CutToOneByte << true << false;
    QTest::newRow("cut to half") << Change::CutToHalf << true << false;
    QTest::newRow("zeroed in place") << Change::Zeroed << true << false;
    // Closing checkpoints the journal when no other program holds the database: never zeroed
    // frames over the database's pages.
    QTest::newRow("zeroed in place, then the program closes") << Change::Zeroed << true << true;
    // Found by the holder's last frame, read back.
    QTest::newRow("body zeroed in place") << Change::BodyZeroed << true << false;
    QTest::newRow("body zeroed in place, then the program closes")
        << Change::BodyZeroed << true << true;
    // Found by the holder's last frame's page, which no longer agrees with its checksum.
    QTest::newRow("last page changed under its header") << Change::PageChanged << true << false;
    QTest::newRow("last page changed under its header, then the program closes")
        << Change::PageChanged << true << true;
}

void TestCompanyJournal::savesRefusedWhenTheJournalIsDamaged() {
    QFETCH(Change, change);
    QFETCH(bool, damaged);
    QFETCH(bool, closes);
    QProcess holder;
    holder.start(QStringLiteral(DBPEER_PATH), {QStringLiteral("hold"), dbPath()});
    QVERIFY(holder.waitForStarted());
    constexpr int kSavedBefore = 10;
    for (int n = 1; n <= kSavedBefore; ++n)
        QCOMPARE(ask(holder, QStringLiteral("save %1").arg(n)), QStringLiteral("saved %1").arg(n));
    const qint64 sizeBefore = QFileInfo(journalPath()).size();
    QVERIFY(sizeBefore > 0);

    int otherSaves = 0;
    // Another program of the system, which saves between the holder's saves.
    std::unique_ptr<Connection> writingOn;
    if (change == Change::WrittenOn) {
        writingOn = Connection::sqliteFile(dbPath());
        writingOn->execute(QStringLiteral("INSERT INTO saved (n) VALUES (1000)"));
        otherSaves = 1;
    } else if (change == Change::Checkpointed || change == Change::CheckpointedWritten ||
               change == Change::CheckpointedWrittenOver || change == Change::Emptied ||
               change == Change::EmptiedWritten) {
        // Another program of the system; this process holds no descriptor of the files after.
        const auto other = Connection::sqliteFile(dbPath());
        const bool empties = change == Change::Emptied || change == Change::EmptiedWritten;
        const Recordset done =
            other->query(empties ? QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)")
                                 : QStringLiteral("PRAGMA wal_checkpoint(RESTART)"));
        QCOMPARE(done.value(0).toInt(), 0);  // not kept from finishing by the holder
        if (change == Change::CheckpointedWritten || change == Change::EmptiedWritten)
            otherSaves = 1;
        // Three times the holder's saves: the restarted journal's frames lie over its own.
        if (change == Change::CheckpointedWrittenOver)
            otherSaves = 3 * kSavedBefore;
        for (int k = 0; k < otherSaves; ++k)
            other->execute(QStringLiteral("INSERT INTO saved (n) VALUES (?)"), {1000 + k});
        other->close();
        if (change == Change::Emptied)
            QCOMPARE(QFileInfo(journalPath()).size(), 0);
        if (change == Change::EmptiedWritten)
            QVERIFY(QFileInfo(journalPath()).size() < sizeBefore);
        if (change == Change::CheckpointedWrittenOver)
            QVERIFY(QFileInfo(journalPath()).size() > sizeBefore);
    } else {
        // As another process would: this one does not hold the database now.
        QFile journal(journalPath());
        QVERIFY(journal.open(QIODevice::ReadWrite));
        if (change == Change::CutToNothing) {
            QVERIFY(journal.resize(0));
        } else if (change == Change::CutToOneByte) {
            QVERIFY(journal.resize(1));
        } else if (change == Change::CutToHalf) {
            QVERIFY(journal.resize(sizeBefore / 2));
        } else if (change == Change::PageChanged) {
            // The journal's page size is in its header; the holder's last save is its last
            // frame, a header of 24 bytes and the page.
            const QByteArray header = journal.read(32);
            QCOMPARE(header.size(), 32);
            const qint64 pageSize = qint64(quint8(header[8])) << 24 |
                                    qint64(quint8(header[9])) << 16 |
                                    qint64(quint8(header[10])) << 8 | quint8(header[11]);
            const qint64 frame = sizeBefore - (24 + pageSize);
            QVERIFY(frame >= 32 && (frame - 32) % (24 + pageSize) == 0);
            const qint64 at = frame + 24 + pageSize / 2;
            QVERIFY(journal.seek(at));
            QByteArray bytes = journal.read(16);
            for (char& b : bytes)
                b = char(~b);
            QVERIFY(journal.seek(at));
            QCOMPARE(journal.write(bytes), 16);
        } else {
            // The body alone: the 32 bytes of the journal's header stay as they are.
            const int from = change == Change::BodyZeroed ? 32 : 0;
            QVERIFY(journal.seek(from));
            QCOMPARE(journal.write(QByteArray(int(sizeBefore) - from, '\0')), sizeBefore - from);
        }
        journal.close();
        QCOMPARE(QFileInfo(journalPath()).size(), change == Change::CutToNothing   ? 0
                                                  : change == Change::CutToOneByte ? 1
                                                  : change == Change::CutToHalf    ? sizeBefore / 2
                                                                                   : sizeBefore);
    }

    for (const int n : {11, 12}) {
        if (writingOn) {
            writingOn->execute(QStringLiteral("INSERT INTO saved (n) VALUES (?)"), {1000 + n});
            ++otherSaves;
        }
        const QString answer = ask(holder, QStringLiteral("save %1").arg(n));
        if (!damaged) {
            QCOMPARE(answer, QStringLiteral("saved %1").arg(n));
            continue;
        }
        QVERIFY2(answer.startsWith(QStringLiteral("refused The journal file ") + journalPath() +
                                   QStringLiteral(" of the company database was cut short or "
                                                  "overwritten")),
                 qPrintable(answer));
        QVERIFY2(answer.contains(QStringLiteral("This save was not made")), qPrintable(answer));
        // The saves answered before are said to be in danger.
        QVERIFY2(answer.contains(QStringLiteral("What was saved into the journal since it was "
                                                "last written into the company database may be "
                                                "lost")),
                 qPrintable(answer));
    }

    if (writingOn)
        writingOn->close();
    if (closes) {
        holder.closeWriteChannel();
        QVERIFY(holder.waitForFinished(30000));
        QCOMPARE(holder.exitStatus(), QProcess::NormalExit);
        QCOMPARE(holder.exitCode(), 0);
    } else {
        holder.kill();  // SIGKILL: no close, no checkpoint of its own
        QVERIFY(holder.waitForFinished(30000));
        QCOMPARE(holder.exitStatus(), QProcess::CrashExit);
    }

    const auto db = Connection::sqliteFile(dbPath());
    QCOMPARE(db->query(QStringLiteral("PRAGMA integrity_check")).value(0).toString(),
             QStringLiteral("ok"));
    const Recordset rows =
        db->query(QStringLiteral("SELECT COUNT(*) AS rows_, COALESCE(MAX(n), 0) AS last_, "
                                 "COUNT(CASE WHEN n <= 12 THEN 1 END) AS ours_ FROM saved"));
    if (damaged) {
        // Nothing after the damage; before it, the saves of a whole journal's beginning.
        QCOMPARE(rows.value(1).toInt(), rows.value(0).toInt());
        QVERIFY(rows.value(1).toInt() <= kSavedBefore);
    } else {
        QCOMPARE(rows.value(2).toInt(), 12);
        QCOMPARE(rows.value(0).toInt(), 12 + otherSaves);
    }
    db->close();
}

QTEST_GUILESS_MAIN(TestCompanyJournal)
#include "tst_companyjournal.moc"
