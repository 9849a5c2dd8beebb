/*
 * Carries sales document fields between record sets by lists of column names, so that a posting
 * and the void archive each copy a fixed set. The lists feed column maps: the header map is kept
 * per thread and used again, while the archive builds its own for the one row it writes. Lines are
 * read either by field name, or through an object that looks the fields up once and is then handed
 * one line after another. Apart from the kept map, nothing is remembered between calls, and
 * database errors pass to the caller.
 */
#include "server/SalesDocuments.h"

#include "server/Posting.h"

namespace SalesDocuments {

namespace {

// The header columns that the void archive keeps of the document row.
const QStringList kArchivedColumns = {
    QStringLiteral("custno"),       QStringLiteral("badressname"), QStringLiteral("baddress1"),
    QStringLiteral("baddress2"),    QStringLiteral("bcity"),       QStringLiteral("bstate"),
    QStringLiteral("bzip"),         QStringLiteral("bcountry"),    QStringLiteral("invno"),
    QStringLiteral("sono"),         QStringLiteral("invdate"),     QStringLiteral("orddate"),
    QStringLiteral("duedate"),      QStringLiteral("dcdate"),      QStringLiteral("freight"),
    QStringLiteral("tax"),          QStringLiteral("amount"),      QStringLiteral("dc"),
    QStringLiteral("dcamtentered"), QStringLiteral("tdcpercent"),  QStringLiteral("balance"),
    QStringLiteral("total"),        QStringLiteral("inputdate"),   QStringLiteral("inputtime"),
    QStringLiteral("userid"),       QStringLiteral("sadressname"), QStringLiteral("saddress1"),
    QStringLiteral("saddress2"),    QStringLiteral("scity"),       QStringLiteral("sstate"),
    QStringLiteral("szip"),         QStringLiteral("scountry"),    QStringLiteral("terms"),
    QStringLiteral("salesman"),     QStringLiteral("shipvia"),     QStringLiteral("ordtype"),
    QStringLiteral("ordstatus"),    QStringLiteral("type"),        QStringLiteral("housefactor"),
    QStringLiteral("custpo"),       QStringLiteral("taxrate"),     QStringLiteral("commission"),
    QStringLiteral("fob"),          QStringLiteral("remark"),      QStringLiteral("ordtyperef"),
    QStringLiteral("ordstatusref"), QStringLiteral("seasoncode"),  QStringLiteral("deptcode"),
    QStringLiteral("commrate1"),    QStringLiteral("commrate2"),   QStringLiteral("commrate3"),
    QStringLiteral("salesman2"),    QStringLiteral("salesman3"),
};

}  // namespace

// The list has neither shipdate nor orddate, because headerMap() adds that pair under two
// different names. Naming orddate here as well would give the column two sources. sono and invno
// are absent too, so a copy by this list leaves the document's numbers alone.
const QStringList kHeaderColumns = {
    QStringLiteral("custno"),      QStringLiteral("badressname"),
    QStringLiteral("baddress1"),   QStringLiteral("baddress2"),
    QStringLiteral("bcity"),       QStringLiteral("bstate"),
    QStringLiteral("bzip"),        QStringLiteral("bcountry"),
    QStringLiteral("sadressname"), QStringLiteral("saddress1"),
    QStringLiteral("saddress2"),   QStringLiteral("scity"),
    QStringLiteral("sstate"),      QStringLiteral("szip"),
    QStringLiteral("scountry"),    QStringLiteral("invdate"),
    QStringLiteral("canceldate"),  QStringLiteral("freight"),
    QStringLiteral("tax"),         QStringLiteral("amount"),
    QStringLiteral("dc"),          QStringLiteral("balance"),
    QStringLiteral("total"),       QStringLiteral("dcamtentered"),
    QStringLiteral("tdcpercent"),  QStringLiteral("payflag"),
    QStringLiteral("inputdate"),   QStringLiteral("inputtime"),
    QStringLiteral("userid"),      QStringLiteral("memo"),
    QStringLiteral("terms"),       QStringLiteral("salesman"),
    QStringLiteral("shipvia"),     QStringLiteral("ordtype"),
    QStringLiteral("ordstatus"),   QStringLiteral("orderholddatetime"),
    QStringLiteral("housefactor"), QStringLiteral("custpo"),
    QStringLiteral("taxrate"),     QStringLiteral("commission"),
    QStringLiteral("fob"),         QStringLiteral("remark"),
    QStringLiteral("ordtyperef"),  QStringLiteral("ordstatusref"),
    QStringLiteral("seasoncode"),  QStringLiteral("deptcode"),
    QStringLiteral("salesman2"),   QStringLiteral("salesman3"),
    QStringLiteral("commrate1"),   QStringLiteral("commrate2"),
    QStringLiteral("commrate3"),
};

// Holds what belongs to the line itself, linenum included. There is no sono or invno here, so
// copying a line does not tie it to its document.
const QStringList kLineColumns = {
    QStringLiteral("itemno"),     QStringLiteral("description"), QStringLiteral("qord"),
    QStringLiteral("qshp"),       QStringLiteral("qbord"),       QStringLiteral("um"),
    QStringLiteral("unit"),       QStringLiteral("extended"),    QStringLiteral("applytax"),
    QStringLiteral("dcpercent"),  QStringLiteral("dcamount"),    QStringLiteral("dcamtentered"),
    QStringLiteral("commission"), QStringLiteral("commrate"),    QStringLiteral("itype"),
    QStringLiteral("actualqty"),  QStringLiteral("scalefactor"), QStringLiteral("invdate"),
    QStringLiteral("shpdate"),    QStringLiteral("canceldate"),  QStringLiteral("rowtext"),
    QStringLiteral("coltext"),    QStringLiteral("linenum"),
};

const ColumnMap& headerMap(const Recordset& header, const Recordset& row) {
    // One map per thread, so threads share no state and need no lock. The reference handed back
    // points into this thread's storage and must not be passed to another thread.
    thread_local KeptLayout<ColumnMap> kept;
    // The lambda runs only when no map is kept for these two layouts. It must therefore depend on
    // the layouts alone, never on the values of the current row.
    return kept.of(header, row, [&] {
        ColumnMap map(header, row, kHeaderColumns);
        map.add(header, row, QStringLiteral("shipdate"), QStringLiteral("orddate"));
        return map;
    });
}

OrderQuantities::Cell cellOf(const Recordset& line) {
    return {line.text(u"itemno"), line.text(u"rowtext"), line.text(u"coltext")};
}

bool allQuantitiesZero(const Recordset& line) {
    // Each quantity is tested by itself, so 5 ordered and -5 shipped do not cancel out: the line
    // counts as filled. The test stops at the first quantity that is not zero.
    return line.toDouble(u"qord") == 0.0 && line.toDouble(u"qshp") == 0.0 &&
           line.toDouble(u"qbord") == 0.0;
}

// Only the layout of lines matters here, not its current row. The lines passed to the methods
// later must have that same layout, since the fields are not looked up again.
LineFields::LineFields(const Recordset& lines)
    : m_itemno(lines, u"itemno"),
      m_rowtext(lines, u"rowtext"),
      m_coltext(lines, u"coltext"),
      m_qord(lines, u"qord"),
      m_qshp(lines, u"qshp"),
      m_qbord(lines, u"qbord") {}

OrderQuantities::Cell LineFields::cellOf(const Recordset& line) const {
    return {m_itemno.text(line), m_rowtext.text(line), m_coltext.text(line)};
}

bool LineFields::allQuantitiesZero(const Recordset& line) const {
    // qshp and qbord are read only while the quantities before them are zero. A missing qbord
    // field thus goes unnoticed on a line with qord 12 and fails on one with qord 0 and qshp 0.
    return qord(line) == 0.0 && qshp(line) == 0.0 && qbord(line) == 0.0;
}

void archiveVoided(Connection& db, const Recordset& stored, const QString& voidMemo,
                   const QString& userId) {
    Recordset archive = db.openForAdd(QStringLiteral("soinvvoid"));
    archive.addNew();
    // The map is built for this single copy and not kept, as voids come one document at a time
    // through here.
    ColumnMap(stored, archive, kArchivedColumns).copy(stored, archive);
    archive.setValue(u"arinvflag", stored.toInt(u"arinvflag"));
    // Stamped after the copy, so that where both write the same column the void's value stands,
    // not the document's.
    Posting::stampVoid(archive, voidMemo, userId);
    // No transaction is opened here: whether the archive row stands or falls with the rest of the
    // void rests on the caller's.
    archive.update();
}

}  // namespace SalesDocuments
