#pragma once

#include <QDialog>

#include "common/report/SheetReport.h"
#include "reports/common/OpenOrders/OpenOrderCriteria.h"

class DirectTable;
class QCheckBox;
class QHBoxLayout;
class QVBoxLayout;

namespace report {
class ReportReader;
}
class QComboBox;
class QLineEdit;
class QPushButton;

// The form of an open-order by item program: its criteria, "&Print" and "&Print Preview" of
// the open quantities by item sheet (and, for purchases, "E&xit"), a hidden check box of a
// layout the program does not offer, and the hidden column count.
namespace openorders {

struct FormDescriptor {
    QString objectName;  // so_soStatus
    QString caption;
    CriteriaDescriptor criteria;
    QString detailTitle;      // the detail column's title
    QString hiddenCheckName;  // ckMatrix, Check1
    QString hiddenCheckCaption;
    bool printerList = false;  // the printer list on the top line
    bool exitButton = false;   // "E&xit", named btnpreview
    // The check box is offered: shown and unticked when the form loads.
    bool offerCheck = false;
    QString previewCaption = QStringLiteral("&Print Preview");
};

class OpenOrderForm : public QDialog {
    Q_OBJECT

public:
    explicit OpenOrderForm(FormDescriptor descriptor, QWidget* parent = nullptr);
    ~OpenOrderForm() override;

    // The form's part of the start-up, once the frame has opened the database (null when it
    // could not): the lists and defaults, the form centred.
    void Form_Load(DirectTable* database);

    const FormDescriptor& descriptor() const { return m_desc; }
    OpenOrderCriteria& criteria() const { return *m_criteria; }
    report::SheetReport& report() { return m_report; }
    QPushButton* button(int index) const { return btnprint[index]; }

    // Fills the sheet from the criteria; false (buildFailed) when refused or failed.
    bool buildOpenOrderSheet();
    bool buildFailed() const { return m_report.buildFailed(); }
    // The sheet the print command outputs: by default the open quantities by item.
    virtual bool buildSheet() { return buildOpenOrderSheet(); }
    // The texts the print command gives the sheet's print layout.
    virtual QString columnList() const;
    virtual QString headerText() const;
    // The width of column 2 of the printed sheet; 0 keeps the default.
    virtual double secondColumnWidth() const { return 0; }
    virtual double thirdColumnWidth() const { return 0; }

public slots:
    // 0 print on the default printer, 1 preview.
    virtual void btnprint_Click(int index);

protected:
    // The further outputs of a program's form: the check box, the column box, the printer
    // list and the database; a frame added below the criteria and a box beside the check box.
    QCheckBox* check() const { return m_hiddenCheck; }
    QLineEdit* columnBox() const { return Text3; }
    QComboBox* printerList() const { return cmb_printers; }
    DirectTable* database() const { return m_db; }
    void addFrame(QWidget* frame);
    void addBox(QWidget* box);
    // Runs a builder of the form's sheet on the checked selection, the form disabled meanwhile;
    // false when refused or failed.
    using SheetBuilder =
        std::function<void(report::ReportReader&, const Selection&, grid::SheetModel&)>;
    bool buildWith(const SheetBuilder& builder);

private:
    void chainTabs(const QList<QWidget*>& widgets);
    QVBoxLayout* m_layout = nullptr;
    QHBoxLayout* m_bottom = nullptr;

    FormDescriptor m_desc;
    DirectTable* m_db = nullptr;
    report::SheetReport m_report;
    OpenOrderCriteria* m_criteria;
    QComboBox* cmb_printers = nullptr;
    QCheckBox* m_hiddenCheck;
    QLineEdit* Text3;
    QPushButton* btnprint[2];
    QPushButton* btnpreview = nullptr;
};

}  // namespace openorders
