#pragma once

#include <QHash>
#include <QString>
#include <algorithm>
#include <iterator>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/AsciiCopy.h"
#include "base/Recordset.h"
#include "reports/aging/AgingModel.h"

// The one pass over the document rows of an aging run: each row read once, in place, into the
// document of its owner's customer, and summed there.
namespace aging {

// The documents of one customer after another as a pass meets them: each appended to the
// model's list and added into its customer's sums in plain amounts, which its Sums take when
// the customer's rows end.
class CustomerDocuments {
public:
    explicit CustomerDocuments(AgingModel& model)
        : m_model(model),
          m_documents(*model.documents),
          m_first(m_documents.size()),
          m_columns(model.bucketCount()) {}

    AgingCustomer* customer() const { return m_into; }
    // The documents that follow are into's (none: passed over); finish() the one before first.
    void startCustomer(AgingCustomer* into) { m_into = into; }
    void add(const AgingDocument& d) {
        m_buckets[d.bucket] += d.balance;
        m_balance += d.balance;
        m_total += d.total;
        m_documents.push_back(d);
    }
    // The current customer's documents and sums set down; the next starts from nothing.
    void finish() {
        if (m_into) {
            m_into->documents =
                DocumentRun(m_model.documents, m_first, m_documents.size() - m_first);
            if (m_into->sums.buckets.size() != m_columns)
                m_into->sums = Sums(m_columns);
            for (int i = 0; i < m_columns; ++i)
                m_into->sums.buckets[i] = m_buckets[i];
            m_into->sums.balance = m_balance;
            m_into->sums.total = m_total;
        }
        m_into = nullptr;
        m_first = m_documents.size();
        std::fill(std::begin(m_buckets), std::end(m_buckets), Money());
        m_balance = m_total = Money();
    }

private:
    AgingModel& m_model;
    DocumentList& m_documents;
    std::size_t m_first;
    int m_columns;
    Money m_buckets[8] = {}, m_balance, m_total;  // the rules have six columns at most
    AgingCustomer* m_into = nullptr;
};

// The rows come by owner (their column owner). With customersGiven each owner's documents go
// to the first of the model's customers of that number (an owner without one is passed over);
// otherwise the model takes one customer an owner, in the order the rows give them. make(d,
// row) fills the document of the current row (1-based), answering false for a row to leave out.
// Each customer's documents are summed into its sums as they come.
template <typename Make>
void readDocumentsByOwner(Recordset& rs, AgingModel& model, bool customersGiven, Make make) {
    const int n = model.bucketCount();
    QHash<QString, qsizetype> position;
    if (customersGiven) {
        for (qsizetype i = 0; i < model.customers.size(); ++i) {
            if (!position.contains(model.customers.at(i).custno))
                position.insert(model.customers.at(i).custno, i);
        }
    }
    // The documents go into the model's list, each customer's together, as its rows come; its
    // sums in plain amounts, which its Sums take when its rows end.
    model.documents->reserve(model.documents->size() + std::size_t(std::max(0, rs.recordCount())));
    CustomerDocuments sums(model);
    QString current;
    int row = 0;
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
        ++row;
        // While the owner stays, the rows hand out the same text, which compares at once.
        const QString no = rs.text(u"owner");
        if (row == 1 || (no.constData() != current.constData() && no != current)) {
            sums.finish();
            current = no;
            if (customersGiven) {
                const auto at = position.constFind(no);
                sums.startCustomer(at == position.cend() ? nullptr : &model.customers[*at]);
            } else {
                AgingCustomer c;
                c.custno = no;
                c.sums = Sums(n);
                model.customers.append(std::move(c));
                sums.startCustomer(&model.customers.last());
            }
        }
        if (!sums.customer())
            continue;
        AgingDocument d;
        if (make(d, row))
            sums.add(d);
    }
    sums.finish();
}

// Two numbers as the company file compares them: their ASCII letters folded.
inline bool sameNumber(QStringView a, QStringView b) {
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        char16_t x = a[i].unicode(), y = b[i].unicode();
        if (x >= u'A' && x <= u'Z')
            x = char16_t(x + (u'a' - u'A'));
        if (y >= u'A' && y <= u'Z')
            y = char16_t(y + (u'a' - u'A'));
        if (x != y)
            return false;
    }
    return true;
}

// The owners of rows (their column owner) that come ordered by owner as the engine compares
// numbers: each once, as the first of its rows spells it (UTF-8), and where each run of one
// owner's rows begins (its first row, 1-based) with the position of its owner.
struct OwnerRuns {
    std::vector<std::string> numbers;
    std::vector<std::pair<int, std::size_t>> runs;
};

// A number's UTF-8: an ASCII one, as numbers mostly are, narrowed straight, without a
// QString or a QByteArray made for it.
inline std::string utf8Of(QStringView number) {
    std::string out(std::size_t(number.size()), '\0');
    if (AsciiCopy::narrow(number.utf16(), out.data(), out.size()))
        return out;
    return number.toUtf8().toStdString();
}

inline OwnerRuns ownerRunsOf(Recordset& rs) {
    OwnerRuns out;
    // The last owner's characters, in a buffer that a shorter or equal number reuses.
    std::u16string current;
    int row = 0;
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
        ++row;
        // Compared in the row's own characters: a text is made once an owner.
        const QStringView no = rs.textView(u"owner");
        if (row != 1 && sameNumber(no, current))
            continue;
        // In the rows' order an owner once past does not come again.
        current.assign(no.utf16(), std::size_t(no.size()));
        out.runs.emplace_back(row, out.numbers.size());
        out.numbers.push_back(utf8Of(no));
    }
    return out;
}

// The party of owner i, met as uid, appended to the model's customers with empty sums: the
// runs of that owner go into it (partyOf[i] its position).
inline void appendParty(AgingModel& model, std::vector<qsizetype>& partyOf, std::string_view uid,
                        std::size_t i) {
    partyOf[i] = model.customers.size();
    AgingCustomer c;
    c.custno = QString::fromUtf8(uid.data(), qsizetype(uid.size()));
    if (c.sums.buckets.size() != model.bucketCount())
        c.sums = Sums(model.bucketCount());
    model.customers.append(std::move(c));
}

// The documents of rows whose owner runs are owners, each run into the model's customer at
// partyOf[its owner's position] (none for -1: the run is passed over); make as
// readDocumentsByOwner's, and each customer's documents summed into its sums likewise.
template <typename Make>
void readDocumentsOfRuns(Recordset& rs, AgingModel& model, const OwnerRuns& owners,
                         const std::vector<qsizetype>& partyOf, Make make) {
    model.documents->reserve(model.documents->size() + std::size_t(std::max(0, rs.recordCount())));
    CustomerDocuments sums(model);
    std::size_t run = 0;
    int row = 0;
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
        ++row;
        if (run < owners.runs.size() && owners.runs[run].first == row) {
            sums.finish();
            const qsizetype at = partyOf[owners.runs[run].second];
            sums.startCustomer(at < 0 ? nullptr : &model.customers[at]);
            ++run;
        }
        if (!sums.customer())
            continue;
        AgingDocument d;
        if (make(d, row))
            sums.add(d);
    }
    sums.finish();
}

}  // namespace aging
