/*
 * Fills a printer box from the catalogue, then measures its entries so that the open list fits the
 * longest name. Entries added later are not covered until showWholeNames runs again.
 */
#include "ui/page/PrinterBox.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QStyle>

#include "ui/page/PrinterCatalog.h"

namespace page::PrinterBox {

namespace {

constexpr char kFollowsChoice[] = "ledgerToolTipFollowsChoice";

}  // namespace

QStringList addPrinters(QComboBox* list) {
    const QStringList names = PrinterCatalog::names();
    list->addItems(names);
    showWholeNames(list);
    return names;
}

void showWholeNames(QComboBox* list) {
    QAbstractItemView* view = list->view();
    const QFontMetrics metrics(view->font());
    int widest = 0;
    for (int i = 0; i < list->count(); ++i) {
        const QString name = list->itemText(i);
        list->setItemData(i, name, Qt::ToolTipRole);
        widest = qMax(widest, metrics.horizontalAdvance(name));
    }
    // Beside the name: the entry's margins, the list's frame and a scroll bar it may need.
    const int margins =
        2 * view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) +
        2 * view->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, view) +
        view->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, view) + 8;
    // Widens only the open list; the box keeps its own width.
    view->setMinimumWidth(widest + margins);
    // Set here for the present choice, as the signal below comes only with the next change.
    list->setToolTip(list->currentText());
    // The mark is kept on the box itself, so repeated calls connect the signal once.
    if (!list->property(kFollowsChoice).toBool()) {
        list->setProperty(kFollowsChoice, true);
        QObject::connect(list, &QComboBox::currentTextChanged, list,
                         [list](const QString& text) { list->setToolTip(text); });
    }
}

}  // namespace page::PrinterBox
