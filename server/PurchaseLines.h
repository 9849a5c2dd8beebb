#pragma once

#include <QString>
#include <optional>

#include "base/Connection.h"
#include "base/FieldAt.h"
#include "base/Recordset.h"
#include "server/SalesDocuments.h"

// Writes purchase document lines from one caller's record set into one target record set,
// with the fields of both matched once: a posting that adds many lines keeps one writer.
class PurchaseLineWriter {
public:
    PurchaseLineWriter(const Recordset& line, const Recordset& stored);
    void write(Recordset& stored, const Recordset& line, const QString& number,
               const QString& autonum, std::optional<double> remain, std::optional<double> received,
               bool returned) const;

private:
    ColumnMap m_columns;
    int m_lineQshp;
    int m_qord, m_qbord, m_qshp, m_autonum, m_invno, m_qremain, m_applytax, m_dcamount,
        m_commission;
};

// A purchase document line (an order line or a receipt line) written from the caller's line:
// the columns both documents copy, the line's key and document number, and the flags the
// purchasing side always stores as 0. remain, when given, is the line's open quantity;
// received, when given, the received quantity instead of the caller's qshp.
void writePurchaseLine(Recordset& stored, const Recordset& line, const QString& number,
                       const QString& autonum, std::optional<double> remain = std::nullopt,
                       std::optional<double> received = std::nullopt);

// A returned line (a debit memo's): the same columns, with the returned quantity as ordered
// and nothing on back order.
void writeReturnLine(Recordset& stored, const Recordset& line, const QString& number,
                     const QString& autonum);

// The void archive row of a purchase invoice or debit memo (poinv row as stored): its columns,
// no tax or commission, the void's date, time, user and memo, and payflag 5.
void archivePurchaseVoid(Connection& db, const Recordset& stored, const QString& voidMemo,
                         const QString& userId);
