#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include "base/Recordset.h"

namespace report {
class ReportReader;
}

// The rows of a run's customers read ahead a block of customers at a time: one statement per
// block instead of one per customer, which is what a run over thousands of customers costs on a
// server database. Each customer's rows keep the statement's order.
namespace custstmt {

class ReadAhead {
public:
    static constexpr qsizetype kBlock = 250;

    // sql holds "%1" where the placeholders of a block's customer numbers go, in the first
    // condition of its WHERE clause; they are bound first, then params. The rows name their
    // customer in the column custno.
    ReadAhead(report::ReportReader& reader, const QStringList& customers, QString sql,
              QVariantList params = {});

    // The rows of customer i, its block read when it is not yet: the set and the positions
    // (from 1) of the customer's rows in it.
    struct Rows {
        Recordset* set = nullptr;
        QList<int> positions;
    };
    Rows rows(qsizetype customer);

private:
    void readBlock(qsizetype first);

    report::ReportReader& m_reader;
    const QStringList& m_customers;
    QString m_sql;
    QVariantList m_params;
    qsizetype m_first = -1;
    Recordset m_set;
    QHash<QString, QList<int>> m_byCustomer;
};

}  // namespace custstmt
