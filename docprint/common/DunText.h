#pragma once

#include <QString>
#include <QVariant>

class DirectTable;

// The return-policy text at the foot of invoice and packing list pages, and the invoice remark
// that joins it.
namespace dun {

inline constexpr QStringView kCodeMarker = u"CODENAME&=";

// [DunMessage] DunMessage of veskacc.ini, read afresh at every call; empty when missing.
QString message(const QString& configPath);

struct Text {
    QString text;
    bool fromRemark = false;  // a remark row named by the message was found
};
// The text the message prints: a message holding "CODENAME&=" (exact case) names the
// soremark row whose code is everything after its first occurrence, and that row's uname is
// the text (empty without such a row or with a Null uname; the text before the marker is never
// printed); any other message is the text itself.
Text resolve(DirectTable& db, const QString& message);

// The note box: the dun text, then "** REMARKS **" and the remark as stored when the remark,
// trimmed, is not empty.
QString withRemark(const QString& dunText, const QVariant& remark);

// Whether the remark asks for the store row: it holds "STORE #" in any letter case.
bool isStoreRemark(const QVariant& remark);

}  // namespace dun
