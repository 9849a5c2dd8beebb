#include "base/ProgramInfo.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <cerrno>
#include <cstring>
#include <utility>

#include "base/CompanyFile.h"
#include "base/FileMoves.h"
#include "base/FolderEntries.h"

namespace programinfo {

namespace {

// The record: the signature, four decimal digits giving the length of the JSON text that
// follows, the JSON text. The signature is kept here with every byte one higher, so that the
// reader's own code (linked into every program) never carries the signature itself.
QByteArray signature() {
    static const QByteArray sig = [] {
        QByteArray s("MFEHFS.QSPHSBN.JOGP;2;");  // "LEDGER-PROGRAM-INFO:1:"
        for (char& c : s)
            c = char(c - 1);
        return s;
    }();
    return sig;
}

constexpr int kLengthDigits = 4;

std::optional<QString> field(const QJsonObject& o, const char* name) {
    const QJsonValue v = o.value(QLatin1String(name));
    if (!v.isString())
        return std::nullopt;
    return v.toString();
}

ProgramInfo infoOf(const QJsonObject& o) {
    ProgramInfo info;
    info.comments = field(o, "Comments");
    info.fileDescription = field(o, "FileDescription");
    info.productName = field(o, "ProductName");
    info.companyName = field(o, "CompanyName");
    return info;
}

QJsonObject objectOf(const ProgramInfo& info) {
    QJsonObject o;
    auto put = [&](const char* name, const std::optional<QString>& value) {
        if (value)
            o.insert(QLatin1String(name), *value);
    };
    put("Comments", info.comments);
    put("FileDescription", info.fileDescription);
    put("ProductName", info.productName);
    put("CompanyName", info.companyName);
    return o;
}

// What tells a program file apart from the one catalogued: its size and modification time.
struct FileStamp {
    qint64 size = 0;
    QString modified;  // nanoseconds since the epoch, as text: a JSON number would round them

    bool operator==(const FileStamp&) const = default;
};

FileStamp stampOf(qint64 size, qint64 modifiedNs) {
    return FileStamp{size, QString::number(modifiedNs)};
}

std::optional<FileStamp> stampOf(const QString& path) {
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0 || !S_ISREG(st.st_mode))
        return std::nullopt;
    return stampOf(qint64(st.st_size), qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec);
}

const QLatin1String kOk("ok");
const QLatin1String kNoRecord("none");
const QLatin1String kUnreadable("unreadable");

QString cataloguePath(const QString& folder) {
    return folder + u'/' + QLatin1String(kCatalogueName);
}

// The catalogue's entries by file name; none when there is no catalogue or it cannot be read.
QJsonObject catalogueEntries(const QString& folder) {
    QFile file(cataloguePath(folder));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(file.readAll())
        .object()
        .value(QLatin1String("programs"))
        .toObject();
}

// The record an entry holds for a file of that stamp; nothing when it was catalogued otherwise.
std::optional<ReadResult> catalogued(const QJsonObject& entry, const FileStamp& stamp) {
    if (entry.value(QLatin1String("size")).toInteger(-1) != stamp.size ||
        entry.value(QLatin1String("modified")).toString() != stamp.modified)
        return std::nullopt;
    const QString status = entry.value(QLatin1String("status")).toString();
    ReadResult r;
    if (status == kOk) {
        r.status = ReadStatus::Ok;
        r.info = infoOf(entry.value(QLatin1String("record")).toObject());
    } else if (status == kUnreadable) {
        r.status = ReadStatus::Unreadable;
    } else if (status != kNoRecord) {
        return std::nullopt;
    }
    return r;
}

QJsonObject entryOf(const ReadResult& r, const FileStamp& stamp) {
    QJsonObject entry;
    entry.insert(QLatin1String("size"), stamp.size);
    entry.insert(QLatin1String("modified"), stamp.modified);
    switch (r.status) {
        case ReadStatus::Ok:
            entry.insert(QLatin1String("status"), kOk);
            entry.insert(QLatin1String("record"), objectOf(r.info));
            break;
        case ReadStatus::NoRecord:
            entry.insert(QLatin1String("status"), kNoRecord);
            break;
        case ReadStatus::Unreadable:
            entry.insert(QLatin1String("status"), kUnreadable);
            break;
    }
    return entry;
}

}  // namespace

QByteArray encode(const ProgramInfo& info) {
    const QByteArray json = QJsonDocument(objectOf(info)).toJson(QJsonDocument::Compact);
    return signature() + QByteArray::number(json.size()).rightJustified(kLengthDigits, '0') + json;
}

ReadResult read(const QString& path) {
    ReadResult r;
    QFile file(path);
    if (!CompanyFile::openForReading(file) || file.size() == 0)
        return r;
    const uchar* map = file.map(0, file.size());
    if (!map)
        return r;
    const QByteArrayView bytes(reinterpret_cast<const char*>(map), file.size());
    const QByteArray sig = signature();
    qsizetype at = bytes.indexOf(sig);
    while (at >= 0) {
        r.status = ReadStatus::Unreadable;
        const qsizetype lenAt = at + sig.size();
        if (lenAt + kLengthDigits <= bytes.size()) {
            bool ok = false;
            const int len = bytes.sliced(lenAt, kLengthDigits).toInt(&ok);
            const qsizetype jsonAt = lenAt + kLengthDigits;
            if (ok && len > 0 && jsonAt + len <= bytes.size()) {
                const QJsonDocument doc =
                    QJsonDocument::fromJson(bytes.sliced(jsonAt, len).toByteArray());
                if (doc.isObject()) {
                    r.status = ReadStatus::Ok;
                    r.info = infoOf(doc.object());
                    return r;
                }
            }
        }
        at = bytes.indexOf(sig, at + 1);
    }
    return r;
}

namespace {

// A program file of a folder and its stamp now (none for a file not there).
using StampedName = std::pair<QString, std::optional<FileStamp>>;

// The records of the files of folder: each from the catalogue where its stamp matches its
// entry, else read from the file.
QList<ReadResult> readCataloguedOr(const QString& folder, const QList<StampedName>& files) {
    const QJsonObject entries = catalogueEntries(folder);
    QList<ReadResult> results;
    results.reserve(files.size());
    for (const auto& [name, stamp] : files) {
        std::optional<ReadResult> known;
        const QJsonValue entry = entries.value(name);
        if (entry.isObject() && stamp)
            known = catalogued(entry.toObject(), *stamp);
        results.append(known ? *known : read(folder + u'/' + name));
    }
    return results;
}

}  // namespace

QList<ReadResult> readPrograms(const QString& folder, const QStringList& names) {
    QList<StampedName> files;
    files.reserve(names.size());
    for (const QString& name : names)
        files.append({name, stampOf(folder + u'/' + name)});
    return readCataloguedOr(folder, files);
}

QList<ReadResult> readListedPrograms(const QString& folder, const QList<ListedProgram>& programs) {
    QList<StampedName> files;
    files.reserve(programs.size());
    for (const ListedProgram& p : programs)
        files.append({p.name, stampOf(p.size, p.modifiedNs)});
    return readCataloguedOr(folder, files);
}

namespace {

// How long a writer waits for its turn, and how often it looks.
constexpr int kTurnPatienceMs = 60000;
constexpr int kTurnLookMs = 20;

// A writer's turn at a folder's catalogue: an exclusive OS lock on the folder itself, so that it
// ends with its holder however that ends, and no file of its own is ever left behind.
class CatalogueTurn {
public:
    // Waits for the turn up to patienceMs, telling waiting at each look meanwhile.
    CatalogueTurn(const QString& folder, int patienceMs, const std::function<void()>& waiting) {
        m_fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (m_fd < 0)
            return;
        QElapsedTimer waited;
        waited.start();
        for (;;) {
            m_held = ::flock(m_fd, LOCK_EX | LOCK_NB) == 0;
            if (m_held || errno != EWOULDBLOCK || waited.elapsed() >= patienceMs)
                return;
            if (waiting)
                waiting();
            ::usleep(kTurnLookMs * 1000);
        }
    }
    ~CatalogueTurn() {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    CatalogueTurn(const CatalogueTurn&) = delete;
    CatalogueTurn& operator=(const CatalogueTurn&) = delete;
    bool held() const { return m_held; }

private:
    int m_fd = -1;
    bool m_held = false;
};

}  // namespace

bool updateCatalogue(const QString& folder, const QStringList& names, bool create,
                     const CatalogueSteps& steps, QString* error) {
    const QString path = cataloguePath(folder);
    const auto failed = [&](const QString& why) {
        if (error)
            *error = why;
        return false;
    };
    if (!create && !QFileInfo::exists(path))
        return true;
    const CatalogueTurn turn(folder, kTurnPatienceMs, steps.waiting);
    if (!turn.held())
        return failed(path +
                      QStringLiteral(" could not be written: another program that writes it has "
                                     "not let go of it for a minute."));
    if (steps.locked)
        steps.locked();
    QJsonObject entries = catalogueEntries(folder);
    for (const QString& name : names) {
        const QString program = folder + u'/' + name;
        const std::optional<FileStamp> before = stampOf(program);
        const ReadResult r = before ? read(program) : ReadResult{};
        // A file that changed while it was read is left to be read by its readers.
        if (!before || stampOf(program) != before)
            entries.remove(name);
        else
            entries.insert(name, entryOf(r, *before));
    }
    for (const QString& name : entries.keys()) {
        if (!stampOf(folder + u'/' + name))
            entries.remove(name);
    }
    QJsonObject catalogue;
    catalogue.insert(QLatin1String("programs"), entries);
    // Written whole beside the old one, every write and the close checked, and only then renamed
    // over it: a write that fails leaves the old catalogue as it was.
    FileMoves::FileBeside file(path);
    if (!file.write(QJsonDocument(catalogue).toJson(QJsonDocument::Indented)))
        return failed(file.error());
    if (steps.beforeRename)
        steps.beforeRename();
    if (!file.commit())
        return failed(file.error());
    return true;
}

bool clearCatalogueLeftovers(const QString& folder, const std::function<void()>& beforeRemove) {
    // The writer's temporary is hidden beside the catalogue, its name the catalogue's, a random
    // part and ".part" (FileMoves::FileBeside); the writers of earlier versions left the
    // catalogue's name and six letters or digits.
    static const QRegularExpression temporary(
        QStringLiteral("^(\\.") + QRegularExpression::escape(QLatin1String(kCatalogueName)) +
        QStringLiteral("\\.[0-9a-f]+") +
        QRegularExpression::escape(QLatin1String(FileMoves::kPart)) + QStringLiteral("|") +
        QRegularExpression::escape(QLatin1String(kCatalogueName)) +
        QStringLiteral("\\.[A-Za-z0-9]{6})$"));
    const QString lockName = QLatin1String(kCatalogueName) + QStringLiteral(".lock");
    const QString removeLockName = lockName + QStringLiteral(".rmlock");
    QStringList found;
    forEachFolderEntry(folder, [&](int, const char* entry) {
        const char* shown = entry[0] == '.' ? entry + 1 : entry;
        if (std::strncmp(shown, kCatalogueName, sizeof kCatalogueName - 1) != 0)
            return;
        const QString name = QFile::decodeName(entry);
        if (name == lockName || name == removeLockName || temporary.match(name).hasMatch())
            found << name;
    });
    if (found.isEmpty())
        return false;
    // A live writer's temporary stays; a writer that is gone holds no turn.
    const CatalogueTurn turn(folder, 0, {});
    if (!turn.held())
        return false;
    for (const QString& name : std::as_const(found)) {
        if (beforeRemove)
            beforeRemove();
        QFile::remove(folder + u'/' + name);
    }
    return true;
}

}  // namespace programinfo
