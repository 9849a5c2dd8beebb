#include "server/PurchaseLines.h"

#include <QStringList>

void writePurchaseLine(Recordset& stored, const Recordset& line, const QString& number,
                       const QString& autonum, std::optional<double> remain) {
    static const QStringList columns = {
        QStringLiteral("itemno"),    QStringLiteral("Description"), QStringLiteral("qord"),
        QStringLiteral("qshp"),      QStringLiteral("qbord"),       QStringLiteral("um"),
        QStringLiteral("unit"),      QStringLiteral("extended"),    QStringLiteral("itype"),
        QStringLiteral("actualqty"), QStringLiteral("scalefactor"), QStringLiteral("invdate"),
        QStringLiteral("shpdate"),   QStringLiteral("rowtext"),     QStringLiteral("coltext"),
        QStringLiteral("linenum")};
    for (const QString& c : columns)
        stored.setValue(c, line.value(c));
    stored.setValue(u"autonum", autonum);
    stored.setValue(u"invno", number);
    if (remain)
        stored.setValue(u"qremain", *remain);
    stored.setValue(u"applytax", 0.0);
    stored.setValue(u"dcamount", 0.0);
    stored.setValue(u"commission", 0.0);
    stored.update();
}
