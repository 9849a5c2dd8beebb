#pragma once

#include <QWidget>

#include "server/clsServer.h"

class QPushButton;
class Recordset;
namespace grid {
class SpreadGrid;
}

// The bank account that each pay sub type takes by default: one row per sub type, its account
// number and name picked from two paired lists of the bank accounts. A save rewrites every row.
// The outgoing payments' defaults and the customer receipts' deposit defaults differ only in
// the values below.
class DefaultBankForm : public QWidget {
    Q_OBJECT

public:
    struct Kind {
        const char* formName;
        const char* caption;
        const char* label;
        const char* table;
        QString (clsServer::*save)(const Recordset&);
        const char* savedText;
    };

    DefaultBankForm(const Kind& kind, QWidget* parent = nullptr);

    bool mf_CreateNewField(Recordset& rs);

public slots:
    void fGrid_ComboSelChange(int col, int row);
    void btnSave_Click();
    void btnExit_Click();

private:
    void load();

    const Kind& m_kind;
    grid::SpreadGrid* fGrid;
    QPushButton *btnSave, *btnExit;
};
