#include "ui/grid/WorkbookReadBack.h"

#include <zlib.h>
#include <QByteArray>
#include <QFile>
#include <cstdint>
#include <cstring>
#include <limits>

namespace grid {

namespace {

// The records of a zip file that the reading needs, with the offsets of their fields.
constexpr std::uint32_t kEndOfDirectory = 0x06054b50;
constexpr int kEndOfDirectorySize = 22;
constexpr std::uint32_t kDirectoryEntry = 0x02014b50;
constexpr int kDirectoryEntrySize = 46;
constexpr std::uint32_t kLocalHeader = 0x04034b50;
constexpr int kLocalHeaderSize = 30;
constexpr int kStored = 0;
constexpr int kDeflated = 8;

std::uint32_t le16(const QByteArray& b, qsizetype at) {
    const auto* p = reinterpret_cast<const unsigned char*>(b.constData()) + at;
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8;
}
std::uint32_t le32(const QByteArray& b, qsizetype at) {
    return le16(b, at) | le16(b, at + 2) << 16;
}

// The entry's data inflated; false when it does not inflate to size bytes.
bool inflated(const QByteArray& data, int method, qint64 size, QByteArray& out) {
    if (method == kStored) {
        out = data;
        return out.size() == size;
    }
    if (method != kDeflated || size < 0 || size > std::numeric_limits<uInt>::max())
        return false;
    out.resize(qsizetype(size));
    z_stream z{};
    if (inflateInit2(&z, -MAX_WBITS) != Z_OK)
        return false;
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.constData()));
    z.avail_in = uInt(data.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = uInt(out.size());
    const int rc = inflate(&z, Z_FINISH);
    const bool whole = rc == Z_STREAM_END && z.total_out == uLong(size);
    inflateEnd(&z);
    return whole;
}

// Whether the XML text ends its root element: the writer writes each part from its start to the
// root's closing tag, so a part cut short anywhere lacks that tag at its end.
bool rootClosed(const QByteArray& xml) {
    qsizetype at = 0;
    // Past the declaration, comments and the like, to the root's opening tag.
    for (;;) {
        at = xml.indexOf('<', at);
        if (at < 0 || at + 1 >= xml.size())
            return false;
        if (xml[at + 1] != '?' && xml[at + 1] != '!')
            break;
        ++at;
    }
    qsizetype end = at + 1;
    while (end < xml.size() && !std::strchr(" \t\r\n/>", xml[end]))
        ++end;
    const QByteArray name = xml.mid(at + 1, end - at - 1);
    if (name.isEmpty())
        return false;
    const qsizetype opened = xml.indexOf('>', end);
    if (opened < 0)
        return false;
    // A root without content closes itself, and nothing but blanks follows it.
    if (xml[opened - 1] == '/')
        return xml.mid(opened + 1).trimmed().isEmpty();
    return xml.trimmed().endsWith("</" + name + '>');
}

}  // namespace

QString incompleteWorkbookPart(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("it cannot be read back (%1)").arg(file.errorString());
    const QByteArray zip = file.readAll();
    const QString unreadable = QStringLiteral("its package does not read back");
    // The end of the central directory: the last record, a comment of up to 64 KiB after it.
    qsizetype end = -1;
    for (qsizetype at = zip.size() - kEndOfDirectorySize;
         at >= 0 && at >= zip.size() - kEndOfDirectorySize - 0xffff; --at) {
        if (le32(zip, at) == kEndOfDirectory) {
            end = at;
            break;
        }
    }
    if (end < 0)
        return unreadable;
    const std::uint32_t entries = le16(zip, end + 10);
    qsizetype at = le32(zip, end + 16);
    if (entries == 0)
        return unreadable;
    for (std::uint32_t n = 0; n < entries; ++n) {
        if (at < 0 || at + kDirectoryEntrySize > end || le32(zip, at) != kDirectoryEntry)
            return unreadable;
        const int method = int(le16(zip, at + 10));
        const std::uint32_t crc = le32(zip, at + 16);
        const qint64 packed = le32(zip, at + 20);
        const qint64 size = le32(zip, at + 24);
        const qsizetype nameLength = le16(zip, at + 28);
        const qsizetype next =
            at + kDirectoryEntrySize + nameLength + le16(zip, at + 30) + le16(zip, at + 32);
        const qsizetype local = le32(zip, at + 42);
        const QString name = QString::fromUtf8(zip.mid(at + kDirectoryEntrySize, nameLength));
        if (local + kLocalHeaderSize > zip.size() || le32(zip, local) != kLocalHeader)
            return unreadable;
        const qsizetype data =
            local + kLocalHeaderSize + le16(zip, local + 26) + le16(zip, local + 28);
        const QString part = QStringLiteral("its part %1 is incomplete").arg(name);
        QByteArray content;
        if (data + packed > zip.size() || !inflated(zip.mid(data, packed), method, size, content) ||
            crc32(0, reinterpret_cast<const Bytef*>(content.constData()), uInt(content.size())) !=
                crc)
            return part;
        if ((name.endsWith(u".xml") || name.endsWith(u".rels")) && !rootClosed(content))
            return part;
        at = next;
    }
    return {};
}

}  // namespace grid
