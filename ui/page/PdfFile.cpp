#include "ui/page/PdfFile.h"

#include <sys/stat.h>
#include <unistd.h>
#include <QByteArray>
#include <QIODevice>
#include <QPdfWriter>
#include <cerrno>

#include "base/FileMoves.h"

namespace page {

namespace {

// The end of a PDF, and how much of what is written last is kept to find it (the writer ends
// with it and a line break).
constexpr char kEnd[] = "%%EOF";
constexpr int kTail = 64;

// The writer's bytes into a descriptor in large blocks, each write checked: the first failure is
// kept with its errno and refuses every write after it, so that the writer stops adding to a file
// that is cut already.
class CheckedOutput : public QIODevice {
public:
    explicit CheckedOutput(int fd) : m_fd(fd) {}

    bool isSequential() const override { return true; }
    int failure() const { return m_errno; }
    qint64 written() const { return m_written; }
    // The last bytes written.
    const QByteArray& tail() const { return m_tail; }

    // The bytes not yet written go to the file; false when it does not take them.
    bool drain() {
        if (m_errno == 0 && !m_pending.isEmpty()) {
            if (FileMoves::writeAll(m_fd, m_pending.constData(), size_t(m_pending.size()))) {
                m_written += m_pending.size();
                m_tail = (m_tail + m_pending.right(kTail)).right(kTail);
            } else {
                m_errno = errno;
            }
        }
        m_pending.clear();
        return m_errno == 0;
    }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 size) override {
        if (m_errno != 0)
            return -1;
        m_pending.append(data, size);
        if (m_pending.size() >= kBlock && !drain())
            return -1;
        return size;
    }

private:
    static constexpr qsizetype kBlock = 256 * 1024;
    int m_fd;
    QByteArray m_pending;
    QByteArray m_tail;
    qint64 m_written = 0;
    int m_errno = 0;
};

// Why the file at fd does not hold what out wrote, whole and ending as a PDF ends; empty when it
// does.
QString notWhole(int fd, const CheckedOutput& out) {
    struct stat st {};
    if (::fstat(fd, &st) != 0)
        return FileMoves::errorText();
    if (qint64(st.st_size) != out.written())
        return QStringLiteral("the file holds %1 of its %2 bytes")
            .arg(st.st_size)
            .arg(out.written());
    if (!out.tail().trimmed().endsWith(kEnd))
        return QStringLiteral("the writer did not end the document");
    return {};
}

}  // namespace

PdfWritten writePdf(int fd, const QString& folder, const PdfSettings& settings,
                    const PdfDrawing& draw) {
    PdfWritten result;
    CheckedOutput out(fd);
    out.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&out);
        writer.setResolution(settings.resolution);
        writer.setTitle(settings.title);
        writer.setCreator(QStringLiteral("ledger"));
        result.drawn = draw(writer);
    }
    // A write the disk did not take, or a sync that found the file not stored: the disk full
    // named as such, though the system said it through a sync or a short write.
    int error = out.drain() ? 0 : out.failure();
    if (error == 0 && ::fsync(fd) != 0)
        error = errno;
    if (error != 0) {
        result.failure = FileMoves::causeText(
            FileMoves::diskFull(error) || FileMoves::folderFull(folder) ? ENOSPC : error, folder);
        return result;
    }
    if (result.drawn)
        result.failure = notWhole(fd, out);
    return result;
}

}  // namespace page
