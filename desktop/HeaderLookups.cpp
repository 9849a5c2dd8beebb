/*
 * Builds the definitions for a document header's lookups and passes them on to be shown. The party
 * and code definitions both start from a base of fifteen rows ordered by uid, and the remark
 * definition is a code definition with two fields changed. The builders only fill in strings;
 * nothing is shown until run hands a definition to desk::pickFromLookup.
 */
#include "desktop/HeaderLookups.h"

#include <QPushButton>

#include "desktop/DesktopState.h"
#include "desktop/LookupPick.h"
#include "server/clsServer.h"

namespace headerlookups {

namespace {

lookup::LookupDefinition baseDefinition() {
    lookup::LookupDefinition d;
    d.argSelectStr = QStringLiteral("select top 15");
    d.argUniqueField = QStringLiteral("uid");
    d.argUniqueFieldOp = QStringLiteral(">=");
    d.argUniqueFieldPos = QStringLiteral("1");
    d.argOrderBy = QStringLiteral("order by uid ");
    d.argSelectFieldPos = QStringLiteral("1");
    return d;
}

}  // namespace

lookup::LookupDefinition partyDefinition(const QString& table, const QString& caption,
                                         const QString& numberTitle, int index,
                                         const QString& number, const QString& name) {
    lookup::LookupDefinition d = baseDefinition();
    d.argHeaderPanelText = caption;
    d.argTableName = table;
    d.argSelectedField = QStringLiteral("uid,uname,tel,address1,city,st,zip");
    d.argDisplayingField = d.argSelectedField;
    d.argSearchableCol = QStringLiteral("|1|2|3|4|5|6|7|");
    d.argFieldTitle = numberTitle + QStringLiteral("|Name|Telephone #|Address|City|State|Zip Code");
    d.argFieldWidth = QStringLiteral("10,20,10,10,8,4,7");
    d.argFieldAlign = QStringLiteral("0,0,0,0,0,0,0");
    d.argFieldColor = QStringLiteral("2,1,,,,,3,");
    // Index 0 keeps the base's order by uid and starts at the number; any other value takes the
    // name branch.
    if (index == 0) {
        d.argStartID = number;
    } else {
        // The blank is added even to an empty name, so the start value is then a single space.
        d.argStartDesc = name + u' ';
        // Names can repeat; uid as the second sort key gives equal names a fixed order.
        d.argOrderBy = QStringLiteral("order by uname ASC ,uid");
        d.argAscDes = QStringLiteral("ASC");
        d.argDescField = QStringLiteral("uname");
        d.argDescFieldOp = QStringLiteral(">=");
        // Counted from 1 within argSelectedField, where uname stands second. argSelectFieldPos
        // keeps the base's 1, so a party looked up by name still yields its uid.
        d.argDescFieldPos = QStringLiteral("2");
    }
    return d;
}

lookup::LookupDefinition codeDefinition(const QString& caption, const QString& table,
                                        const QString& titles, const QString& start) {
    lookup::LookupDefinition d = baseDefinition();
    d.argHeaderPanelText = caption;
    d.argStartID = start;
    d.argTableName = table;
    d.argSelectedField = QStringLiteral("uid,uname");
    d.argDisplayingField = d.argSelectedField;
    d.argSearchableCol = QStringLiteral("|1|2|");
    d.argFieldTitle = titles;
    d.argFieldWidth = QStringLiteral("15,25");
    d.argFieldAlign = QStringLiteral("0,0");
    return d;
}

lookup::LookupDefinition remarkDefinition() {
    lookup::LookupDefinition d =
        codeDefinition(QStringLiteral("Select a Remark"), QStringLiteral("soremark"),
                       QStringLiteral("Remark Code|Remark"), QString());
    d.argFieldWidth = QStringLiteral("10,45");
    d.argSelectFieldPos = QStringLiteral("2");  // the remark's text, not its code
    return d;
}

std::optional<QString> run(QWidget* form, const lookup::LookupDefinition& definition,
                           const QString& addTarget, const QString& addKey) {
    desk::LookupPickOptions options;
    options.addTarget = addTarget;
    options.addKey = addKey;
    return desk::pickFromLookup(form, definition, options);
}

}  // namespace headerlookups
