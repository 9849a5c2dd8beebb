#pragma once

#include <QString>
#include <QStringList>
#include <optional>
#include <utility>

#include "base/ColumnMap.h"
#include "base/Connection.h"
#include "base/FieldAt.h"
#include "base/Recordset.h"
#include "server/OrderQuantities.h"

// What the sales order and pick ticket postings share: the fields they copy from the forms'
// header and line record sets, and the line key of a line.
namespace SalesDocuments {

// Header fields copied by name into so, soserver and sopick; shipdate goes to orddate.
extern const QStringList kHeaderColumns;
// Line fields copied by name into the line tables.
extern const QStringList kLineColumns;

// The header columns of an order or ticket row from the current row of the header record set,
// kept for the next document of the same layouts on this thread.
const ColumnMap& headerMap(const Recordset& header, const Recordset& row);

// The cell a line names.
OrderQuantities::Cell cellOf(const Recordset& line);

bool allQuantitiesZero(const Recordset& line);

// The fields of a document's lines that the postings read line by line, found once for all
// the lines; a field the lines lack fails where it is read, as reading it by name does.
class LineFields {
public:
    explicit LineFields(const Recordset& lines);
    OrderQuantities::Cell cellOf(const Recordset& line) const;  // as cellOf above
    bool allQuantitiesZero(const Recordset& line) const;
    double qord(const Recordset& line) const { return m_qord.number(line); }
    double qshp(const Recordset& line) const { return m_qshp.number(line); }
    double qbord(const Recordset& line) const { return m_qbord.number(line); }

private:
    FieldAt m_itemno, m_rowtext, m_coltext, m_qord, m_qshp, m_qbord;
};

// The void archive row of a sales invoice or credit memo (soinv row as stored): its header
// columns, the void's date, time, user and memo, and payflag 5.
void archiveVoided(Connection& db, const Recordset& stored, const QString& voidMemo,
                   const QString& userId);

}  // namespace SalesDocuments
