#include "desktop/ar/AccountLookups.h"

namespace accountlookups {

CodeLookup codeLookup(Code code, bool customer, const QString& start) {
    CodeLookup c;
    lookup::LookupDefinition& d = c.definition;
    d.argStartID = start;
    d.argSelectStr = QStringLiteral("select top 15");
    d.argOrderBy = QStringLiteral("order by uid ");
    d.argUniqueField = QStringLiteral("uid");
    d.argUniqueFieldOp = QStringLiteral(">=");
    d.argUniqueFieldPos = QStringLiteral("1");
    d.argSelectFieldPos = QStringLiteral("1");
    d.argSelectedField = d.argDisplayingField = QStringLiteral("uid,uname");
    d.argSearchableCol = QStringLiteral("|1|2|");
    d.argFieldWidth = QStringLiteral("15,25");
    d.argFieldAlign = QStringLiteral("0,0");
    switch (code) {
        case Code::Terms:
            d.argHeaderPanelText = QStringLiteral("Select Terms");
            d.argTableName = QStringLiteral("terms");
            d.argFieldTitle = QStringLiteral("Term Code|Description");
            c.addKind = QStringLiteral("Terms");
            break;
        case Code::SalesRep:
            d.argHeaderPanelText = customer ? QStringLiteral("Select Salesperson")
                                            : QStringLiteral("Select Purchaser");
            d.argTableName = QStringLiteral("employee");
            d.argFieldTitle = QStringLiteral("Saleperson Code|Name");
            c.addKind = QStringLiteral("SalesRep");
            break;
        case Code::ShipVia:
            d.argHeaderPanelText = QStringLiteral("Select Shipping Code");
            d.argTableName = QStringLiteral("shipvia");
            d.argFieldTitle = QStringLiteral("Shipping Code|Name");
            c.addKind = QStringLiteral("Shipvia");
            break;
    }
    return c;
}

}  // namespace accountlookups
