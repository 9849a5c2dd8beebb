#include "base/IniFile.h"

#include <sys/stat.h>
#include <time.h>
#include <QByteArrayView>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QLockFile>
#include <QSaveFile>
#include <QStringDecoder>
#include <QThread>
#include <cerrno>

#include "base/FileMoves.h"
#include "base/Windows1252.h"

namespace iniDetail {

struct Line {
    enum class Kind { Blank, Comment, Section, Key, Other };
    QString text;  // the line as in the file, without its line break
    Kind kind = Kind::Other;
    QString name;              // section or key name, blanks dropped
    qsizetype valueStart = 0;  // key lines: where the value begins (after "=")
};

struct Document {
    QList<Line> lines;
    QString eol = QStringLiteral("\n");  // the file's own line end: LF, CR LF or CR alone
};

// Identifies one version of the file: a write replaces the file by rename, so the inode
// changes as well as the times.
struct FileStamp {
    bool exists = false;
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    timespec mtime{};
    timespec ctime{};

    bool operator==(const FileStamp& o) const {
        return exists == o.exists && device == o.device && inode == o.inode && size == o.size &&
               mtime.tv_sec == o.mtime.tv_sec && mtime.tv_nsec == o.mtime.tv_nsec &&
               ctime.tv_sec == o.ctime.tv_sec && ctime.tv_nsec == o.ctime.tv_nsec;
    }
};

struct Snapshot {
    FileStamp stamp;
    // False when the file was changed so shortly before it was read that another change within
    // the file system's time granularity could leave the stamp as it is; such a snapshot is
    // never reused.
    bool reusable = false;
    Document doc;
};

}  // namespace iniDetail

using iniDetail::Document;
using iniDetail::FileStamp;
using iniDetail::Line;
using iniDetail::Snapshot;

namespace {

constexpr int kStaleLockMs = 5000;  // a write takes milliseconds; a dead writer's lock goes soon
constexpr int kLockWaitMs = 10000;
constexpr int kLockRetryMs = 2;
constexpr qint64 kRacyWindowNs = 2'000'000'000;

QString decodeIniBytes(QByteArrayView bytes) {
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8(bytes);
    if (!utf8.hasError()) {
        return text;
    }
    return windows1252::decode(bytes);
}

bool sameName(const QString& a, const QString& b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

Line parseLine(const QString& text) {
    Line line;
    line.text = text;
    const QString t = text.trimmed();
    if (t.isEmpty()) {
        line.kind = Line::Kind::Blank;
    } else if (t.startsWith(u';')) {
        line.kind = Line::Kind::Comment;
    } else if (t.startsWith(u'[') && t.indexOf(u']') > 0) {
        line.kind = Line::Kind::Section;
        line.name = t.mid(1, t.indexOf(u']') - 1).trimmed();
    } else {
        const qsizetype eq = text.indexOf(u'=');
        const QString name = eq >= 0 ? text.left(eq).trimmed() : QString();
        if (!name.isEmpty()) {
            line.kind = Line::Kind::Key;
            line.name = name;
            line.valueStart = eq + 1;
        }
    }
    return line;
}

// A line ends at CR LF, LF or CR alone, as files written on any system may have them; the first
// line end found is the style a write keeps.
Document parseDocument(const QString& text) {
    Document doc;
    bool styleSeen = false;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c != u'\n' && c != u'\r') {
            continue;
        }
        const bool crlf = c == u'\r' && i + 1 < text.size() && text.at(i + 1) == u'\n';
        if (!styleSeen) {
            doc.eol = crlf ? QStringLiteral("\r\n") : QString(c);
            styleSeen = true;
        }
        doc.lines.append(parseLine(text.mid(start, i - start)));
        if (crlf) {
            ++i;
        }
        start = i + 1;
    }
    if (start < text.size()) {
        doc.lines.append(parseLine(text.mid(start)));  // the last line without a line end
    }
    return doc;
}

QByteArray serialize(const Document& doc) {
    QString text;
    for (const Line& line : doc.lines) {
        text += line.text;
        text += doc.eol;
    }
    return text.toUtf8();
}

QString cookedValue(const Line& line) {
    QString v = line.text.mid(line.valueStart).trimmed();
    if (v.size() > 1 && (v.front() == u'"' || v.front() == u'\'') && v.back() == v.front()) {
        v = v.mid(1, v.size() - 2);
    }
    if (v.size() > IniFile::kMaxValueLength) {
        qsizetype cut = IniFile::kMaxValueLength;
        if (v.at(cut - 1).isHighSurrogate()) {
            --cut;  // never half a character
        }
        v.truncate(cut);
    }
    return v;
}

qsizetype findSection(const Document& doc, const QString& section) {
    for (qsizetype i = 0; i < doc.lines.size(); ++i) {
        const Line& l = doc.lines[i];
        if (l.kind == Line::Kind::Section && sameName(l.name, section)) {
            return i;
        }
    }
    return -1;
}

qsizetype sectionEnd(const Document& doc, qsizetype header) {
    qsizetype i = header + 1;
    while (i < doc.lines.size() && doc.lines[i].kind != Line::Kind::Section) {
        ++i;
    }
    return i;
}

// A line of a section that holds a name and nothing else: no "=", no section, no comment.
bool isBareName(const Line& l, const QString& name) {
    return l.kind == Line::Kind::Other && !l.text.contains(u'=') &&
           sameName(l.text.trimmed(), name);
}

qsizetype findKey(const Document& doc, qsizetype header, const QString& key) {
    const qsizetype end = sectionEnd(doc, header);
    for (qsizetype i = header + 1; i < end; ++i) {
        const Line& l = doc.lines[i];
        if (l.kind == Line::Kind::Key && sameName(l.name, key)) {
            return i;
        }
    }
    return -1;
}

FileStamp stampOf(const struct stat& st) {
    FileStamp s;
    s.exists = true;
    s.device = st.st_dev;
    s.inode = st.st_ino;
    s.size = st.st_size;
    s.mtime = st.st_mtim;
    s.ctime = st.st_ctim;
    return s;
}

FileStamp stampOf(const QString& path) {
    struct stat st;
    if (::stat(QFile::encodeName(path).constData(), &st) != 0) {
        return {};
    }
    return stampOf(st);
}

bool changedRecently(const timespec& t) {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    const qint64 age = (qint64(now.tv_sec) - qint64(t.tv_sec)) * 1'000'000'000 +
                       (qint64(now.tv_nsec) - qint64(t.tv_nsec));
    return age < kRacyWindowNs;  // also a time in the future
}

std::shared_ptr<const Snapshot> load(const QString& path) {
    auto snap = std::make_shared<Snapshot>();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        snap->stamp = stampOf(path);
        snap->reusable = !snap->stamp.exists;  // present but unreadable: try again next time
        return snap;
    }
    // The stamp of the very file that is read, so that a replacement racing with this read
    // shows as a changed stamp next time.
    struct stat st;
    if (::fstat(file.handle(), &st) == 0) {
        snap->stamp = stampOf(st);
        snap->reusable = !changedRecently(st.st_mtim);
    }
    snap->doc = parseDocument(decodeIniBytes(file.readAll()));
    return snap;
}

bool validNames(const QString& section, const QString& key) {
    const auto breaks = [](const QString& s) { return s.contains(u'\n') || s.contains(u'\r'); };
    if (breaks(section) || section.contains(u']')) {
        return false;
    }
    return !key.isEmpty() && !breaks(key) && !key.contains(u'=') && !key.startsWith(u'[') &&
           !key.startsWith(u';');
}

}  // namespace

IniFile::IniFile(QString path) : m_path(std::move(path)) {}

IniFile IniFile::atOneMoment(QString path) {
    IniFile file(std::move(path));
    file.m_keep = true;
    return file;
}

IniFile IniFile::ofBytes(QString path, QByteArrayView bytes) {
    IniFile file = atOneMoment(std::move(path));
    auto snap = std::make_shared<Snapshot>();
    snap->doc = parseDocument(decodeIniBytes(bytes));
    file.m_snapshot = std::move(snap);
    return file;
}

std::shared_ptr<const Snapshot> IniFile::current() const {
    if (m_snapshot && (m_keep || (m_snapshot->reusable && m_snapshot->stamp == stampOf(m_path)))) {
        return m_snapshot;
    }
    m_snapshot = load(m_path);
    return m_snapshot;
}

QString IniFile::value(const QString& section, const QString& key,
                       const QString& defaultValue) const {
    const auto snap = current();
    const qsizetype header = findSection(snap->doc, section.trimmed());
    const qsizetype line = header < 0 ? -1 : findKey(snap->doc, header, key.trimmed());
    if (line >= 0) {
        return cookedValue(snap->doc.lines[line]);
    }
    // The default comes back without its trailing blanks, as the private-profile read gives it.
    qsizetype end = defaultValue.size();
    while (end > 0 && (defaultValue.at(end - 1) == u' ' || defaultValue.at(end - 1) == u'\t')) {
        --end;
    }
    return defaultValue.left(end);
}

bool IniFile::contains(const QString& section, const QString& key) const {
    const auto snap = current();
    const qsizetype header = findSection(snap->doc, section.trimmed());
    return header >= 0 && findKey(snap->doc, header, key.trimmed()) >= 0;
}

QStringList IniFile::sections() const {
    const auto snap = current();
    QStringList names;
    for (const Line& l : snap->doc.lines) {
        if (l.kind == Line::Kind::Section) {
            names.append(l.name);
        }
    }
    return names;
}

QStringList IniFile::keys(const QString& section) const {
    const auto snap = current();
    const Document& doc = snap->doc;
    QStringList names;
    const qsizetype header = findSection(doc, section.trimmed());
    if (header < 0) {
        return names;
    }
    const qsizetype end = sectionEnd(doc, header);
    for (qsizetype i = header + 1; i < end; ++i) {
        const Line& l = doc.lines[i];
        if (l.kind == Line::Kind::Key) {
            names.append(l.name);
        }
    }
    return names;
}

bool IniFile::setValue(const QString& section, const QString& key, const QString& value) {
    return setValues(section, {{key, value}});
}

bool IniFile::setValues(const QString& section, const QList<std::pair<QString, QString>>& values) {
    const QString s = section.trimmed();
    QList<std::pair<QString, QString>> lines;
    for (const auto& [key, value] : values) {
        const QString k = key.trimmed();
        if (!validNames(s, k)) {
            m_error = QStringLiteral("Invalid section or key name [%1] %2").arg(section, key);
            return false;
        }
        qsizetype lineBreak = value.indexOf(u'\n');
        const qsizetype cr = value.indexOf(u'\r');
        if (cr >= 0 && (lineBreak < 0 || cr < lineBreak)) {
            lineBreak = cr;
        }
        lines.append({k, lineBreak < 0 ? value : value.left(lineBreak)});
    }

    const auto put = [&s](Document& doc, const QString& k, const QString& v) {
        const qsizetype header = findSection(doc, s);
        if (header < 0) {
            if (!doc.lines.isEmpty() && doc.lines.last().kind != Line::Kind::Blank) {
                doc.lines.append(parseLine(QString()));
            }
            doc.lines.append(parseLine(u'[' + s + u']'));
            doc.lines.append(parseLine(k + u'=' + v));
            return true;
        }
        qsizetype existing = -1;
        const qsizetype end = sectionEnd(doc, header);
        for (qsizetype i = header + 1; i < end && existing < 0; ++i) {
            const Line& l = doc.lines[i];
            if ((l.kind == Line::Kind::Key && sameName(l.name, k)) || isBareName(l, k)) {
                existing = i;
            }
        }
        if (existing >= 0) {
            // Keep the key as the file spells it; a bare name becomes the key's line.
            const Line& l = doc.lines[existing];
            const QString name = l.kind == Line::Kind::Key ? l.name : l.text.trimmed();
            const QString text = name + u'=' + v;
            if (text == doc.lines[existing].text) {
                return false;
            }
            doc.lines[existing] = parseLine(text);
            return true;
        }
        // At the end of the section, before the blank lines that separate it from the next.
        qsizetype at = sectionEnd(doc, header);
        while (at > header + 1 && doc.lines[at - 1].kind == Line::Kind::Blank) {
            --at;
        }
        doc.lines.insert(at, parseLine(k + u'=' + v));
        return true;
    };
    return modify([&](Document& doc) {
        bool changed = false;
        for (const auto& [k, v] : lines) {
            changed = put(doc, k, v) || changed;
        }
        return changed;
    });
}

bool IniFile::removeKey(const QString& section, const QString& key) {
    if (!QFileInfo::exists(m_path)) {
        return true;
    }
    const QString s = section.trimmed();
    const QString k = key.trimmed();
    return modify([&](Document& doc) {
        const qsizetype header = findSection(doc, s);
        const qsizetype line = header < 0 ? -1 : findKey(doc, header, k);
        if (line < 0) {
            return false;
        }
        doc.lines.removeAt(line);
        return true;
    });
}

bool IniFile::removeSection(const QString& section) {
    if (!QFileInfo::exists(m_path)) {
        return true;
    }
    const QString s = section.trimmed();
    return modify([&](Document& doc) {
        const qsizetype header = findSection(doc, s);
        if (header < 0) {
            return false;
        }
        doc.lines.remove(header, sectionEnd(doc, header) - header);
        return true;
    });
}

bool IniFile::modify(const std::function<bool(Document&)>& change) {
    m_error.clear();
    m_diskFull = false;
    QLockFile lock(m_path + QStringLiteral(".lock"));
    lock.setStaleLockTime(kStaleLockMs);
    // QLockFile::tryLock(timeout) sleeps 100 ms and longer between attempts; a write that meets
    // another one should cost milliseconds, so retry at a short, fixed pace instead.
    QElapsedTimer waited;
    waited.start();
    while (!lock.tryLock(0) && lock.error() == QLockFile::LockFailedError &&
           !waited.hasExpired(kLockWaitMs)) {
        QThread::msleep(kLockRetryMs);
    }
    const QString folder = QFileInfo(m_path).absolutePath();
    if (!lock.isLocked()) {
        // A lock file that could not be written (not one held by another writer): a full disk
        // is said as such.
        m_diskFull = lock.error() == QLockFile::UnknownError && FileMoves::folderFull(folder);
        m_error = m_diskFull ? QStringLiteral("Cannot write %1: %2.")
                                   .arg(m_path, FileMoves::causeText(ENOSPC, folder))
                  : lock.error() == QLockFile::PermissionError
                      ? QStringLiteral("No permission to create the lock file for %1").arg(m_path)
                      : QStringLiteral("%1 is locked by another writer").arg(m_path);
        return false;
    }
    // Always from the disk: the cached copy may predate another writer's change.
    const auto fresh = load(m_path);
    Document doc = fresh->doc;
    if (!change(doc)) {
        m_snapshot = fresh;
        return true;
    }
    QSaveFile out(m_path);
    if (!out.open(QIODevice::WriteOnly) || out.write(serialize(doc)) < 0 || !out.commit()) {
        // The file system's "no space" is Qt's resource error.
        m_diskFull = out.error() == QFileDevice::ResourceError || FileMoves::folderFull(folder);
        m_error = QStringLiteral("Cannot write %1: %2")
                      .arg(m_path, m_diskFull ? FileMoves::causeText(ENOSPC, folder) + u'.'
                                              : out.errorString());
        return false;
    }
    m_snapshot.reset();
    return true;
}

QString IniFile::read(const QString& path, const QString& section, const QString& key) {
    return IniFile(path).value(section, key);
}

bool IniFile::write(const QString& path, const QString& section, const QString& key,
                    const QString& value) {
    return IniFile(path).setValue(section, key, value);
}
