#pragma once

#include <QString>

#include "desktop/DocumentFormDescriptor.h"
#include "desktop/so/SalesInvoiceRules.h"

// What tells the sales invoice form and the sales credit memo form apart: one form class with
// one of these two policies.
struct SalesInvoicePolicy {
    bool creditMemo = false;
    soinvrules::Kind kind = soinvrules::Kind::SalesInvoice;
    // The frame's values: name, caption, table and key, right, numbering, locks, lists.
    DocumentFormDescriptor descriptor;
    // The document's source (an invoice's sales order, a credit memo's invoice) as Edit, Void
    // and Cancel lock it.
    QString sourceTable, sourceKeyCaption, sourceFormCaption;
    // The applications a void waits for: arpay rows whose column names the document, and the
    // refusal's texts around the transaction.
    QString linkColumn, linkPrefix, linkSuffix;
    // Set-up rows of the line entry.
    QString tabStopRow, gridWidthRow, lookupByNo, lookupByDesc;
    // The print program's RptType row and the section of veskRpt.ini that takes the number.
    QString reportType, printSection;

    // Captions that differ.
    QString deleteCaption, listCaption, browseByCaption;
    QString sourceLabel, sourceButton, billToLabel, dateLabel, typeLabel, statusLabel,
        referenceLabel, shippedHeader, salesAmountLabel, totalLabel;
    QStringList documentTypes;

    // The picker of the document's source: the open sales orders; the sales invoices of the
    // customer (all customers when custNo is empty).
    static lookup::LookupDefinition orderPicker();
    static lookup::LookupDefinition sourceInvoicePicker(const QString& custNo);

    static SalesInvoicePolicy invoice();
    static SalesInvoicePolicy creditMemoPolicy();
};
