/*
 * Reads a lookup definition as one text joined by "^" and turns it into a query for a single
 * neighbouring record. browseRecord() splits the text again by position, so the order of the field
 * names is the contract between the two functions: f[4] is the order clause because argOrderBy
 * stands fifth. The direction then decides the comparison operators and the sort order, and the
 * server in desk::gServer runs the query. Without a server both functions return empty text.
 */
#include "desktop/Lookup.h"

#include <QStringList>

#include "common/Module1.h"
#include "desktop/DesktopState.h"
#include "server/clsServer.h"
#include "ui/Dialogs.h"

namespace Module1 {

namespace {

// Moving or inserting a name here shifts the f[n] indexes used in browseRecord().
const char* const kFields[kLookupFields] = {
    "argHeaderPanelText", "argSelectStr",      "argTableName",       "argExtendedWhere",
    "argOrderBy",         "argAscDes",         "argUniqueField",     "argUniqueFieldOp",
    "argUniqueFieldPos",  "argSelectFieldPos", "argDescField",       "argDescFieldOp",
    "argDescFieldPos",    "argSelectedField",  "argDisplayingField", "argSearchableCol",
    "argFieldTitle",      "argFieldWidth",     "argFieldAlign",      "argFieldColor",
    "argSqlStr",          "argFieldToConvert", "argValueToConvert",  "argColDataType"};

}  // namespace

QString getLookupDefinition(const QString& definitionId) {
    if (!desk::gServer)
        return {};
    const Recordset row = desk::gServer->Get_sqlResult(
        QStringLiteral("SELECT * FROM set_lookup WHERE uid = ? AND defaultflag = 1"),
        {definitionId});
    if (row.eof() || !row.hasField(u"uid"))
        return {};
    QStringList fields;
    for (const char* name : kFields) {
        const QString field = QString::fromLatin1(name);
        // A column the table lacks is reported but still takes an empty place, so the fields after
        // it keep their positions.
        if (!row.hasField(field)) {
            showErrorMessage(1, QStringLiteral("Item not found in this collection: ") + field);
            fields.append(QString());
            continue;
        }
        fields.append(nullToEmpty(row.value(field)));
    }
    // The values themselves must hold no "^", or the fields after it shift when the text is split.
    return fields.join(u'^');
}

QString browseRecord(const QString& definitionId, QString& key, QString& description, int direction,
                     QString definition) {
    if (definition.isEmpty())
        definition = getLookupDefinition(definitionId);
    if (definition.isEmpty()) {
        Dialogs::message(QStringLiteral("Browse ID : ") + definitionId +
                             QStringLiteral(" not found! Press OK to continue.."),
                         QString::fromLatin1(kDesktopTitle), MsgIcon::None, MsgButtons::Ok,
                         MsgAnswer::Ok);
        return {};
    }
    // A definition handed in by the caller may be shorter; padding it to 24 fields keeps the reads
    // up to f[20] within the list.
    QStringList f = definition.split(u'^');
    while (f.size() < kLookupFields)
        f.append(QString());
    // "select top n" becomes "select top 1 ": only the record reached is read.
    const int top = f[1].indexOf(QLatin1String("top "), 0, Qt::CaseInsensitive);
    if (top < 0 || direction < 0 || direction > 3) {
        showErrorMessage(1, QStringLiteral("Invalid procedure call or argument"));
        return {};
    }
    // The six characters dropped are "top " and a two-digit count: "select top 50 uid" becomes
    // "select top 1 uid ".
    const QString select = f[1].left(top) + QStringLiteral("top 1") + f[1].mid(top + 6) + u' ';
    QString order = f[4];
    // The query works on this copy, since key is the caller's own variable and is never given the
    // result, which is only returned.
    QString keySent = key;
    QString descSent;
    QString keyOp;
    QString descOp = f[11];
    QString ascDes;
    const bool byDescription = !description.isEmpty();
    switch (direction) {
        case 0:
            key.clear();
            keySent.clear();
            keyOp = QStringLiteral(">=");
            break;
        // The nearest smaller record comes first only in descending order: from C among A, B and C
        // this reads B, where ascending order would stop at A.
        case 1:
            keyOp = QStringLiteral("<");
            ascDes = QStringLiteral("DESC");
            if (byDescription) {
                descSent = description;
                replaceText(order, QStringLiteral(" ASC"), QStringLiteral(" DESC"));
                descOp = QStringLiteral("<");
            }
            break;
        case 2:
            keyOp = QStringLiteral(">");
            if (byDescription) {
                descSent = description;
                replaceText(order, QStringLiteral(" DESC"), QStringLiteral(" ASC"));
                descOp = QStringLiteral(">");
            }
            break;
        case 3:
            key.clear();
            keySent.clear();
            ascDes = QStringLiteral("DESC");
            // The blank only marks browsing by description; it is cleared and never sent as a
            // value to compare with.
            if (description == QLatin1String(" ")) {
                description.clear();
                replaceText(order, QStringLiteral(" ASC"), QStringLiteral(" DESC"));
                keyOp = QStringLiteral(">");
                descOp = QStringLiteral(">");
            } else {
                keyOp = QStringLiteral(">=");
            }
            break;
    }
    if (!desk::gServer)
        return {};
    return desk::gServer->Get_BrowseData(keySent, descSent, select, f[2], f[3], order, ascDes, f[6],
                                         keyOp, f[10], descOp, f[14], f[20]);
}

}  // namespace Module1
