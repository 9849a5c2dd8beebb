#include "docprint/common/DunText.h"

#include "common/Module1.h"
#include "docprint/common/Queries.h"

namespace dun {

QString message(const QString& configPath) {
    return Module1::readIniValue(QStringLiteral("DunMessage"), QStringLiteral("DunMessage"),
                                 configPath);
}

Text resolve(DirectTable& db, const QString& message) {
    const qsizetype at = message.indexOf(kCodeMarker, 0, Qt::CaseSensitive);
    if (at < 0)
        return {message, false};
    const QString code = message.mid(at + kCodeMarker.size());
    const std::optional<QVariant> name = docquery::remarkName(db, code);
    if (!name)
        return {};
    return {name->isNull() ? QString() : name->toString(), true};
}

QString withRemark(const QString& dunText, const QVariant& remark) {
    const QString stored = remark.isNull() ? QString() : remark.toString();
    if (stored.trimmed().isEmpty())
        return dunText;
    const QString block = QStringLiteral("** REMARKS **\r") + stored;
    return dunText.isEmpty() ? block : dunText + u'\r' + block;
}

bool isStoreRemark(const QVariant& remark) {
    return !remark.isNull() && remark.toString().toUpper().contains(u"STORE #");
}

}  // namespace dun
