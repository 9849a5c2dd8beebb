#pragma once

#include <QHash>
#include <QString>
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
    // One customer's documents while its rows are read, and its sums.
    std::vector<AgingDocument> documents;
    Sums sums(n);
    AgingCustomer* into = nullptr;
    const auto finish = [&] {
        if (into) {
            into->documents = QList<AgingDocument>(documents.begin(), documents.end());
            into->sums = sums;
        }
        documents.clear();
        sums = Sums(n);
    };
    QString current;
    int row = 0;
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
        ++row;
        const QString no = rs.text(u"owner");
        if (row == 1 || no != current) {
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
        sums.buckets[d.bucket] += d.balance;
        sums.balance += d.balance;
        sums.total += d.total;
        documents.push_back(d);
    }
    finish();
}

}  // namespace aging
