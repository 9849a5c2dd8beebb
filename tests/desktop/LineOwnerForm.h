#pragma once

#include "tests/desktop/ScanOwnerForm.h"

// A document form as the line-entry dialogs see it: named like one of the seven document
// forms, with its line grid, order type, customer (or vendor), price group, document number and
// insert switch.
class LineOwnerForm : public ScanOwnerForm {
public:
    explicit LineOwnerForm(const QString& name, int orderType = 0)
        : ScanOwnerForm(name, QString(), orderType) {}

    QString customerNo() const override { return customer; }
    QString priceGroup() const override { return group; }
    QString documentNo() const override { return document; }
    bool insertFlag() const override { return insert; }

    // Lines 1 to n, each named by its item number "Ln".
    void addLines(int n) {
        for (int i = 1; i <= n; ++i)
            addLine({QStringLiteral("L%1").arg(i)});
    }
    QStringList itemColumn() const {
        QStringList items;
        for (int r = 1; r <= fGrid->maxRows(); ++r)
            items << cell(1, r);
        return items;
    }

    QString customer = QStringLiteral("C1");
    QString group;
    QString document = QStringLiteral("SO000001");
    bool insert = false;
};
