/*
 * Checks that temporary folders whose owning process has gone are removed, and that others stay.
 * Before a test or data row, init() points TMPDIR at a new folder, and cleanup() puts the old
 * value back, so the count from removeLeftBehind() covers only what that test placed there. A
 * forked child lends its id and start time to the folder names, and ending it turns a live owner
 * into a dead one.
 */
#include <sys/wait.h>
#include <unistd.h>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "base/OwnedTempFolder.h"

namespace {

// A process that runs until its pipe is closed: its id and start time, then gone.
struct Child {
    pid_t pid = -1;
    int pipe = -1;
    Child() {
        int fds[2];
        // When pipe() or fork() fails, pid is -1, and leftBehind() stops at its check of the pid.
        if (::pipe(fds) != 0)
            return;
        pid = ::fork();
        // The child first closes its copy of the write end: while that stayed open, read() would
        // never report the end of the pipe, and the child would not exit.
        if (pid == 0) {
            ::close(fds[1]);
            char c;
            while (::read(fds[0], &c, 1) > 0) {
            }
            ::_exit(0);
        }
        ::close(fds[0]);
        pipe = fds[1];
    }
    void end() {
        // Closing the pipe comes before waiting, as the child exits only then and waitpid() would
        // otherwise block. The exchanges to -1 let the destructor call end() again without effect.
        if (pipe >= 0)
            ::close(std::exchange(pipe, -1));
        if (pid > 0)
            ::waitpid(std::exchange(pid, -1), nullptr, 0);
    }
    ~Child() { end(); }
};

// Process 4321 started at 98765 gives "ledger-dialog-4321-98765-AbC123".
QString folderName(qint64 pid, quint64 start, const QString& kind = QStringLiteral("dialog")) {
    return QStringLiteral("ledger-%1-%2-%3-AbC123").arg(kind).arg(pid).arg(start);
}

}  // namespace

// The temporary folders a process names for itself go once their process is gone, when the next
// program makes its own (tests/ui/tst_filedialog); a live process's stay.
class TestOwnedTempFolder : public QObject {
    Q_OBJECT

private slots:
    void init() {
        m_temp = std::make_unique<QTemporaryDir>();
        QVERIFY(m_temp->isValid());
        m_oldTemp = qgetenv("TMPDIR");
        qputenv("TMPDIR", QFile::encodeName(m_temp->path()));
    }
    void cleanup() {
        qputenv("TMPDIR", m_oldTemp);
        m_temp.reset();
    }

    void newFolderIsNamedForItsProcess();
    void leftBehind_data();
    void leftBehind();

private:
    QString temp() const { return m_temp->path(); }
    std::unique_ptr<QTemporaryDir> m_temp;
    QByteArray m_oldTemp;
};

void TestOwnedTempFolder::newFolderIsNamedForItsProcess() {
    const std::optional<quint64> start = OwnedTempFolder::startTimeOf(::getpid());
    QVERIFY(start);
    const QTemporaryDir dir(OwnedTempFolder::templateFor(QStringLiteral("dialog")));
    QVERIFY(dir.isValid());
    QCOMPARE(QFileInfo(dir.path()).path(), temp());
    QVERIFY2(QFileInfo(dir.path())
                 .fileName()
                 .startsWith(QStringLiteral("ledger-dialog-%1-%2-").arg(::getpid()).arg(*start)),
             qPrintable(dir.path()));
    // Its own process is running: it stays.
    QCOMPARE(OwnedTempFolder::removeLeftBehind(), 0);
    QVERIFY(QFileInfo(dir.path()).isDir());
}

void TestOwnedTempFolder::leftBehind_data() {
    QTest::addColumn<QString>("owner");  // whose folder
    QTest::addColumn<bool>("removed");
    QTest::newRow("a process gone") << "gone" << true;
    QTest::newRow("a process gone, not empty") << "gone, with a file" << true;
    QTest::newRow("a live process") << "live" << false;
    QTest::newRow("this process") << "self" << false;
    QTest::newRow("its id taken by a later process") << "id taken again" << true;
    QTest::newRow("another name") << "other name" << false;
    QTest::newRow("a link to a folder") << "link" << false;
}

void TestOwnedTempFolder::leftBehind() {
    QFETCH(QString, owner);
    QFETCH(bool, removed);
    Child child;
    QVERIFY(child.pid > 0);
    const std::optional<quint64> childStart = OwnedTempFolder::startTimeOf(child.pid);
    QVERIFY(childStart);
    QString name = folderName(child.pid, *childStart);
    // Start time plus 1 stands for an earlier owner of the same id: the child is alive, but it is
    // not the process the name tells of.
    if (owner == u"self")
        name = folderName(::getpid(), *OwnedTempFolder::startTimeOf(::getpid()));
    else if (owner == u"id taken again")
        name = folderName(child.pid, *childStart + 1);
    else if (owner == u"other name")
        name = QStringLiteral("ledger-textjobs-%1").arg(::getuid());
    if (owner.startsWith(u"gone")) {
        child.end();
        // Field 2 between the dashes is the process id: "4321" in
        // "ledger-dialog-4321-98765-AbC123". end() has reaped the child, so not even a zombie
        // holds that id.
        QVERIFY(!OwnedTempFolder::startTimeOf(QString(name.section(u'-', 2, 2)).toLongLong()));
    }
    const QString path = temp() + u'/' + name;
    if (owner == u"link") {
        // A dead owner's name, but a link to a folder elsewhere: neither it nor its target goes.
        child.end();
        QVERIFY(QDir().mkpath(temp() + "/elsewhere"));
        QVERIFY(QFile::link(temp() + "/elsewhere", path));
    } else {
        QVERIFY(QDir().mkpath(path));
    }
    if (owner.endsWith(u"with a file")) {
        QFile file(path + "/left.txt");
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    QCOMPARE(OwnedTempFolder::removeLeftBehind(), removed ? 1 : 0);
    QCOMPARE(QFileInfo::exists(path), !removed);
    if (owner == u"link")
        QVERIFY(QFileInfo(temp() + "/elsewhere").isDir());
}

QTEST_GUILESS_MAIN(TestOwnedTempFolder)
#include "tst_ownedtempfolder.moc"
