#pragma once

#include <QString>

// What the open purchase order list and the open sales order list differ in: their tables, the
// texts of the form, of the columns, of the totals and of the titles, and how the form's boxes
// and buttons behave.
namespace orderlist {

struct OrderListKind {
    QString programFile;  // openpo, openso
    QString formCaption;
    int clientWidth;  // twips
    int clientHeight;
    QString orderTable;   // po, so
    QString masterTable;  // vendor, customer
    QString newOnlyCaption;
    QString sortCaption;
    QString masterTitles;
    QString orderTitles;
    QString countLine;
    QString amountLine;
    QString openLine;
    // New orders only, back orders only, all open orders.
    QString titles[3];
    // Ticking one of the two order kind boxes clears the other.
    bool exclusiveKinds;
    // The program ends after one list, printed or previewed.
    bool endsAfterList;
    // Left of the check boxes and of the buttons, top of the first box and of the buttons.
    int checkLeft;
    int checkTop;
    int buttonLeft;
    int buttonTop;

    static const OrderListKind& purchases();
    static const OrderListKind& sales();
};

}  // namespace orderlist
