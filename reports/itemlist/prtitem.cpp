/*
 * Sets up the item list's form on the shared ListProgramForm and adds the box that switches to the
 * detail layout. A button click picks the layout from that box, and both layouts end in run(),
 * which reads the options, the selection and the header from the controls and then hands runPages
 * a callback that writes the body.
 */
#include "reports/itemlist/prtitem.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

#include "common/DirectTable.h"
#include "common/Module1.h"
#include "common/ReportBase.h"
#include "common/report/CriteriaPanel.h"
#include "common/report/PagedReport.h"
#include "common/report/ReportProgram.h"
#include "common/report/ReportReader.h"
#include "ui/Dialogs.h"

namespace {

report::ListProgramDescriptor itemListForm() {
    report::ListProgramDescriptor d;
    d.objectName = QStringLiteral("prtitem");
    d.caption = QStringLiteral(" Item Listing");
    d.heightTwips = 5340;
    d.criteria = report::itemListCriteria(QStringLiteral(" 1. Select Criteria "));
    // The captions come from the table that orderBy() indexes, so the list's current index can
    // serve directly as the sort number.
    d.sortCaptions = itemlist::sortCaptions();
    d.titleFrameCaption = QStringLiteral("  3.Title");
    d.titleLabelName = QStringLiteral("Label4");
    d.defaultTitle = QStringLiteral("Item List");
    return d;
}

}  // namespace

prtitem::prtitem(QWidget* parent) : report::ListProgramForm(itemListForm(), parent) {
    ckdetail = new QCheckBox(QStringLiteral("Detail Report"), this);
    ckdetail->setObjectName(QStringLiteral("ckdetail"));
    addBeforeButtons(ckdetail);
    finish({ckdetail}, {}, {ckdetail});
}

void prtitem::btnprint_Click(int index) {
    // 0 prints and 1 previews; any other index is ignored.
    if (index != 0 && index != 1)
        return;
    if (ckdetail->isChecked())
        printItemDetail(index == 1);
    else
        printItemList(index == 1);
}

QString prtitem::criteriaLine() const {
    // The kit's text starts with a blank, for reports that append it to a line of their own.
    return criteria().criteriaText(QStringLiteral("Selected Item No :")).mid(1);
}

// Criteria can fail in two ways, and both give nullopt: whereClause returns nothing, or it throws,
// in which case the message is shown here. With no database the clause is built in the Sqlite
// form.
std::optional<itemlist::ItemSelection> prtitem::selection() {
    try {
        const auto where = criteria().whereClause(
            QStringLiteral("itemcopy.uid"),
            database() ? database()->connection().engine() : Connection::Engine::Sqlite);
        if (!where)
            return std::nullopt;
        return itemlist::ItemSelection{where->sql, where->params, sortList()->currentIndex()};
    } catch (const std::exception& e) {
        Dialogs::message(QString::fromStdString(e.what()),
                         QString::fromLatin1(Module1::kReportTitle), MsgIcon::None);
        return std::nullopt;
    }
}

bool prtitem::printItemList(bool preview) {
    return run(preview, false);
}

bool prtitem::printItemDetail(bool preview) {
    return run(preview, true);
}

// A refused selection returns before the header is built. The callback uses chosen and detail by
// reference, so it is valid only during this call.
bool prtitem::run(bool preview, bool detail) {
    const report::ReportOptions options = report::ReportProgram::options();
    const std::optional<itemlist::ItemSelection> chosen = selection();
    if (!chosen)
        return false;
    const report::PageHeader header =
        itemlist::itemListHeader(title()->text(), criteriaLine(), report::gReportUserId, detail);
    return runPages(options, preview, detail ? 1900 : 1700, header,
                    [&](page::PageWriter& w, report::ReportReader& reader) {
                        if (detail)
                            itemlist::printItemDetail(w, reader, *chosen);
                        else
                            itemlist::printItemList(w, reader, *chosen);
                    });
}
