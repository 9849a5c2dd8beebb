/*
 * Serves one customer's rows out of a result set that covers a whole block of customers. rows()
 * takes an index into the customer list, reads the block around it when another is held, and
 * returns the shared set with that customer's positions. Reading another block replaces the set,
 * so use up one customer's rows before asking for the next.
 */
#include "reports/custstmt/ReadAhead.h"

#include "common/report/ReportReader.h"

namespace custstmt {

// The customer list is kept by reference and must outlive this object.
ReadAhead::ReadAhead(report::ReportReader& reader, const QStringList& customers, QString sql,
                     QVariantList params)
    : m_reader(reader),
      m_customers(customers),
      m_sql(std::move(sql)),
      m_params(std::move(params)) {}

void ReadAhead::readBlock(qsizetype first) {
    const qsizetype count = qMin(kBlock, m_customers.size() - first);
    QStringList marks;
    QVariantList params;
    for (qsizetype i = 0; i < count; ++i) {
        marks.append(QStringLiteral("?"));
        params.append(m_customers.at(first + i));
    }
    params += m_params;
    m_set = m_reader.query(m_sql.arg(marks.join(u", ")), params);
    m_byCustomer.clear();
    // Customer numbers compare without regard to case, as the database compares them.
    for (m_set.moveFirst(); !m_set.eof(); m_set.moveNext())
        m_byCustomer[m_set.text(u"custno").toUpper()].append(m_set.absolutePosition());
    m_first = first;
}

ReadAhead::Rows ReadAhead::rows(qsizetype customer) {
    // Blocks start at multiples of kBlock: customer 612 reads from 500, and 500 to 749 then need
    // no query.
    if (m_first < 0 || customer < m_first || customer >= m_first + kBlock)
        readBlock(customer - customer % kBlock);
    return {&m_set, m_byCustomer.value(m_customers.at(customer).toUpper())};
}

}  // namespace custstmt
