#include "base/ProgramInfo.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

#include "base/CompanyFile.h"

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

}  // namespace

QByteArray encode(const ProgramInfo& info) {
    QJsonObject o;
    auto put = [&](const char* name, const std::optional<QString>& value) {
        if (value)
            o.insert(QLatin1String(name), *value);
    };
    put("Comments", info.comments);
    put("FileDescription", info.fileDescription);
    put("ProductName", info.productName);
    put("CompanyName", info.companyName);
    const QByteArray json = QJsonDocument(o).toJson(QJsonDocument::Compact);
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
                    const QJsonObject o = doc.object();
                    r.status = ReadStatus::Ok;
                    r.info.comments = field(o, "Comments");
                    r.info.fileDescription = field(o, "FileDescription");
                    r.info.productName = field(o, "ProductName");
                    r.info.companyName = field(o, "CompanyName");
                    return r;
                }
            }
        }
        at = bytes.indexOf(sig, at + 1);
    }
    return r;
}

}  // namespace programinfo
