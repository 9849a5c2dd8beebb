/*
 * Fills one purchase line in a target record set from the caller's line and saves it, and copies a
 * voided purchase row into its archive table. Field positions are matched once in the writer's
 * constructor and reused by each write; the two free functions build a writer for a single line.
 * Values are layered: the copied columns go first, then the quantities, keys and zeroed amounts
 * that replace them.
 */
#include "server/PurchaseLines.h"

#include <QStringList>

#include "server/Posting.h"

namespace {

const QStringList kColumns = {
    QStringLiteral("itemno"),    QStringLiteral("Description"), QStringLiteral("qord"),
    QStringLiteral("qshp"),      QStringLiteral("qbord"),       QStringLiteral("um"),
    QStringLiteral("unit"),      QStringLiteral("extended"),    QStringLiteral("itype"),
    QStringLiteral("actualqty"), QStringLiteral("scalefactor"), QStringLiteral("invdate"),
    QStringLiteral("shpdate"),   QStringLiteral("rowtext"),     QStringLiteral("coltext"),
    QStringLiteral("linenum")};

// The index of a field the writer always assigns; a missing one fails as assigning it would.
int required(const Recordset& rs, QStringView name) {
    const int i = rs.fieldIndex(name);
    if (i < 0)
        rs.value(name);
    return i;
}

}  // namespace

// The positions hold only for record sets laid out like these two, so write must be given the same
// pair. The required fields fail here, before any row is touched.
PurchaseLineWriter::PurchaseLineWriter(const Recordset& line, const Recordset& stored)
    : m_columns(line, stored, kColumns),
      m_lineQshp(line.fieldIndex(u"qshp")),
      m_qord(stored.fieldIndex(u"qord")),
      m_qbord(stored.fieldIndex(u"qbord")),
      m_qshp(stored.fieldIndex(u"qshp")),
      m_autonum(required(stored, u"autonum")),
      m_invno(required(stored, u"invno")),
      m_qremain(stored.fieldIndex(u"qremain")),
      m_applytax(required(stored, u"applytax")),
      m_dcamount(required(stored, u"dcamount")),
      m_commission(required(stored, u"commission")) {}

// Starts no row itself: the caller must have put stored on the row to fill, since the closing
// update saves whatever row is current.
void PurchaseLineWriter::write(Recordset& stored, const Recordset& line, const QString& number,
                               const QString& autonum, std::optional<double> remain,
                               std::optional<double> received, bool returned) const {
    m_columns.copy(line, stored);
    // Must follow the copy, which brings in the caller's own qord and qbord. A line with qord 10
    // and qshp 3 is stored with qord 3 and qbord 0.
    if (returned) {
        stored.setValue(m_qord, line.value(m_lineQshp));
        stored.setValue(m_qbord, 0.0);
    }
    if (received)
        stored.setValue(m_qshp, *received);
    stored.setValue(m_autonum, autonum);
    stored.setValue(m_invno, number);
    // qremain is looked up without being required, so a target lacking it works as long as no
    // remain is passed.
    if (remain) {
        if (m_qremain < 0)
            stored.setValue(u"qremain", *remain);  // throws the missing-field error
        stored.setValue(m_qremain, *remain);
    }
    stored.setValue(m_applytax, 0.0);
    stored.setValue(m_dcamount, 0.0);
    stored.setValue(m_commission, 0.0);
    stored.update();
}

void writePurchaseLine(Recordset& stored, const Recordset& line, const QString& number,
                       const QString& autonum, std::optional<double> remain,
                       std::optional<double> received) {
    PurchaseLineWriter(line, stored).write(stored, line, number, autonum, remain, received, false);
}

void writeReturnLine(Recordset& stored, const Recordset& line, const QString& number,
                     const QString& autonum) {
    PurchaseLineWriter(line, stored)
        .write(stored, line, number, autonum, std::nullopt, std::nullopt, true);
}

void archivePurchaseVoid(Connection& db, const Recordset& stored, const QString& voidMemo,
                         const QString& userId) {
    Recordset archive = db.openForAdd(QStringLiteral("poinvvoid"));
    archive.addNew();
    for (const FieldDef& f : stored.fields())
        archive.setValue(f.name, stored.value(f.name));
    // These and the void stamp come after the loop, or the stored row's values would overwrite
    // them.
    archive.setValue(u"taxrate", 0.0);
    archive.setValue(u"commission", 0.0);
    Posting::stampVoid(archive, voidMemo, userId);
    archive.update();
}
