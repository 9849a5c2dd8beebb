#pragma once

#include <QHash>
#include <QString>
#include <algorithm>
#include <iterator>
#include <vector>

#include "base/Recordset.h"
#include "reports/aging/AgingModel.h"

// The one pass over the document rows of an aging run: each row read once, in place, into the
// document of its owner's customer, and summed there.
namespace aging {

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
    DocumentList& documents = *model.documents;
    documents.reserve(documents.size() + std::size_t(std::max(0, rs.recordCount())));
    std::size_t first = documents.size();
    Money buckets[8] = {}, balance, total;  // the rules have six columns at most
    AgingCustomer* into = nullptr;
    const auto finish = [&] {
        if (into) {
            into->documents = DocumentRun(model.documents, first, documents.size() - first);
            if (into->sums.buckets.size() != n)
                into->sums = Sums(n);
            for (int i = 0; i < n; ++i)
                into->sums.buckets[i] = buckets[i];
            into->sums.balance = balance;
            into->sums.total = total;
        }
        first = documents.size();
        std::fill(std::begin(buckets), std::end(buckets), Money());
        balance = total = Money();
    };
    QString current;
    int row = 0;
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
        ++row;
        // While the owner stays, the rows hand out the same text, which compares at once.
        const QString no = rs.text(u"owner");
        if (row == 1 || (no.constData() != current.constData() && no != current)) {
            finish();
            current = no;
            if (customersGiven) {
                const auto at = position.constFind(no);
                into = at == position.cend() ? nullptr : &model.customers[*at];
            } else {
                AgingCustomer c;
                c.custno = no;
                c.sums = Sums(n);
                model.customers.append(std::move(c));
                into = &model.customers.last();
            }
        }
        if (!into)
            continue;
        AgingDocument d;
        if (!make(d, row))
            continue;
        buckets[d.bucket] += d.balance;
        balance += d.balance;
        total += d.total;
        documents.push_back(d);
    }
    finish();
}

}  // namespace aging
