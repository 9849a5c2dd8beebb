#pragma once

struct InvoiceStyle;
struct LayoutContext;

// One Print or Print Preview of the sales invoices in a style of the invoice run: the selection,
// every invoice's pages (head, line table, closing blocks, page foot), the printed marks, the
// packing lists, and on Print one document per invoice, numbered "Page: n/N", with the company
// block and its copies; on Print Preview one document for the run, shown modal. Every failure is
// handled inside: its message is shown, the document being built is discarded and the marks of
// a document that did not reach the printer are taken back.
void runInvoices(const LayoutContext& ctx, const InvoiceStyle& style, bool preview);
