#pragma once

#include <QString>
#include <QStringList>

#include "desktop/DocumentFormDescriptor.h"
#include "desktop/PaymentGrid.h"

// What a cash form adds to a document form's values: its captions, the kind it writes into
// header and lines, its pay types, the number box's messages, whether the bank deposit and the
// posted-document checks guard edit and void, its void question and its grid's query and texts.
struct CashFormDescriptor : DocumentFormDescriptor {
    QString amountLabel = QStringLiteral("Amount Paid :");
    QString dateLabel = QStringLiteral("Payment Date :");
    QString listCaption = QStringLiteral(" &List Payments ..");
    // The number box's not-found texts ("Payment Register No. : "); showscreen's is notFoundText.
    QString typedNotFoundLabel;
    QString documentKind = QStringLiteral("PAY");
    QStringList payTypes;
    bool bankDepositCheck = true;
    QString voidQuestion = QStringLiteral("Void current Payment ?");
    // The save check's texts where the forms differ.
    QString amountRequired = QStringLiteral("Must have payment amount!");
    QString subTypeLabel = QStringLiteral("Pay. Sub Type");
    // A reference typed by pay type ("Enter a check # here!"); one text for every pay type when
    // the form has only checks.
    bool checkReferenceOnly = false;
    // The entry panel's width in twips (a form with a command of its own needs more room).
    int frameWidthTwips = 8850;
    // A command of the form's own, placed before Exit (the post-dated check's conversion).
    QString extraCommandName, extraCommandText;
    PaymentGridTexts grid;
};
