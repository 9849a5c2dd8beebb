#pragma once

#include <optional>

#include "reports/common/ListProgramForm.h"
#include "reports/itemlist/ItemList.h"

class QCheckBox;

// The item list's form: printer, the item criteria, the sort option, the title and "Detail
// Report"; Print and Print Preview run the item list, or with the box ticked the item detail
// report, on the page preview.
class prtitem : public report::ListProgramForm {
    Q_OBJECT

public:
    explicit prtitem(QWidget* parent = nullptr);

    QCheckBox* detailBox() const { return ckdetail; }

    // The items the criteria and the sort option choose; nullopt when the criteria were
    // refused (the message shown: the empty row 1, a date that is none).
    std::optional<itemlist::ItemSelection> selection();
    // The criteria line of the page header, from the controls as they stand.
    QString criteriaLine() const;

public slots:
    void btnprint_Click(int index) override;

public:
    // The two layouts on the chosen printer, previewed or printed; false when the criteria
    // were refused or the run failed.
    bool printItemList(bool preview);
    bool printItemDetail(bool preview);

private:
    bool run(bool preview, bool detail);

    QCheckBox* ckdetail;
};
