#include "server/PurchaseLines.h"

#include <QStringList>

#include "server/Posting.h"

namespace {

void writeLine(Recordset& stored, const Recordset& line, const QString& number,
               const QString& autonum, std::optional<double> remain, std::optional<double> received,
               bool returned) {
    static const QStringList columns = {
        QStringLiteral("itemno"),    QStringLiteral("Description"), QStringLiteral("qord"),
        QStringLiteral("qshp"),      QStringLiteral("qbord"),       QStringLiteral("um"),
        QStringLiteral("unit"),      QStringLiteral("extended"),    QStringLiteral("itype"),
        QStringLiteral("actualqty"), QStringLiteral("scalefactor"), QStringLiteral("invdate"),
        QStringLiteral("shpdate"),   QStringLiteral("rowtext"),     QStringLiteral("coltext"),
        QStringLiteral("linenum")};
    for (const QString& c : columns)
        stored.setValue(c, line.value(c));
    if (returned) {
        stored.setValue(u"qord", line.value(u"qshp"));
        stored.setValue(u"qbord", 0.0);
    }
    if (received)
        stored.setValue(u"qshp", *received);
    stored.setValue(u"autonum", autonum);
    stored.setValue(u"invno", number);
    if (remain)
        stored.setValue(u"qremain", *remain);
    stored.setValue(u"applytax", 0.0);
    stored.setValue(u"dcamount", 0.0);
    stored.setValue(u"commission", 0.0);
    stored.update();
}

}  // namespace

void writePurchaseLine(Recordset& stored, const Recordset& line, const QString& number,
                       const QString& autonum, std::optional<double> remain,
                       std::optional<double> received) {
    writeLine(stored, line, number, autonum, remain, received, false);
}

void writeReturnLine(Recordset& stored, const Recordset& line, const QString& number,
                     const QString& autonum) {
    writeLine(stored, line, number, autonum, std::nullopt, std::nullopt, true);
}

void archivePurchaseVoid(Connection& db, const Recordset& stored, const QString& voidMemo,
                         const QString& userId) {
    Recordset archive = db.openForAdd(QStringLiteral("poinvvoid"));
    archive.addNew();
    for (const FieldDef& f : stored.fields())
        archive.setValue(f.name, stored.value(f.name));
    archive.setValue(u"taxrate", 0.0);
    archive.setValue(u"commission", 0.0);
    Posting::stampVoid(archive, voidMemo, userId);
    archive.update();
}
