#pragma once

#include <QString>
#include <QWidget>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class Recordset;

namespace page {
class PageWriter;
}

// Shipping labels, one per carton, for the sales invoices of a range of invoice numbers: four
// labels a page on a laser printer, one a page on a dot-matrix printer's 4 by 3 inch labels.
// The labels are drawn on the page preview's document, previewed there or printed on the chosen
// printer; the form closes after each run. The invoice form's F11 opens it with its own number
// in both range boxes.
class mm_prtShipLabel : public QWidget {
    Q_OBJECT

public:
    // Dot-matrix label paper, twips.
    static constexpr int kLabelWidth = 5760;
    static constexpr int kLabelHeight = 4320;

    // The load: centred, the company lines read and the printer list filled.
    explicit mm_prtShipLabel(QWidget* parent = nullptr);

public slots:
    // Both range boxes from one invoice number (trimmed), as the invoice form hands it over.
    void setInvoiceRange(const QString& invoiceNo);

    void OptPrtType_Click(int index);
    void cmb_printers_Click();
    void btnprint_Click();
    void btnpreview_Click();
    void printLaserLabels(bool preview);
    void printDotMatrixLabels(bool preview);

private:
    enum class Kind { Laser, DotMatrix };
    void buildForm();
    void readCompany();
    void fillPrinters();
    void run(Kind kind, bool preview);
    // One label of the invoice at the current row; carton of the invoice's nOfBox.
    void drawLabel(page::PageWriter& w, Kind kind, int labelIndex, const Recordset& invoice,
                   int carton);
    QString shipToName(const Recordset& invoice);

    QString m_companyName;
    QString m_address1;
    QString m_address2;

    QLineEdit* txtfrom[2];
    QRadioButton* OptPrtType[2];
    QCheckBox* Check1;
    QComboBox* cmb_printers;
    QPushButton* btnprint;
    QPushButton* btnpreview;
};
