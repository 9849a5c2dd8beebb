/*
 * Spreads one sequence of menus over several stacked menu bars, breaking to a new bar where the
 * next menu would pass the window's edge. Adding a menu, a change to a menu's action and a resize
 * all lead to relayout, which asks split for the wanted rows, refills the bars only when that
 * differs from m_shown, then sets the height and places the bars. Item sizes come from a hidden
 * bar, so menus can be measured before they sit in a row. Nothing is laid out before the first
 * resize event.
 */
#include "desktop/MenuRows.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QResizeEvent>
#include <QStyle>
#include <QStyleOptionMenuItem>

namespace {

// One row: a menu bar that tells how wide the style draws an item of it.
class MenuRow : public QMenuBar {
public:
    explicit MenuRow(QWidget* parent) : QMenuBar(parent) {
        // The rows stay in the window, also where the desktop offers a menu bar of its own.
        setNativeMenuBar(false);
    }

    QSize itemSize(QAction* action) const {
        QString text = action->text();
        if (const qsizetype tab = text.indexOf(u'\t'); tab >= 0)
            text.truncate(tab);
        // The mnemonic flag keeps the "&" of an access key out of the measured width.
        const QSize textSize = fontMetrics().size(Qt::TextShowMnemonic, text);
        QStyleOptionMenuItem opt;
        initStyleOption(&opt, action);
        opt.rect = QRect(QPoint(), textSize);
        return style()->sizeFromContents(QStyle::CT_MenuBarItem, &opt, textSize, this);
    }
    int metric(QStyle::PixelMetric m) const { return style()->pixelMetric(m, nullptr, this); }
    // The room before the first item and after the last one.
    int edge() const {
        return metric(QStyle::PM_MenuBarPanelWidth) + metric(QStyle::PM_MenuBarHMargin);
    }
};

// The cast holds because m_measure and the bars in m_rows are created here as MenuRow.
MenuRow* row(QMenuBar* bar) {
    return static_cast<MenuRow*>(bar);
}

}  // namespace

MenuRows::MenuRows(QWidget* parent) : QWidget(parent), m_measure(new MenuRow(this)) {
    setObjectName(QStringLiteral("menuRows"));
    m_measure->hide();
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

QMenu* MenuRows::addMenu(const QString& title) {
    auto* menu = new QMenu(title, this);
    QAction* action = menu->menuAction();
    m_menus.append(action);
    // A menu shown or hidden later (the add-on menu) moves the others along.
    connect(action, &QAction::changed, this, [this] {
        relayout();
        updateGeometry();
    });
    relayout();
    updateGeometry();
    return menu;
}

QList<QMenuBar*> MenuRows::rows() const {
    return m_rows.mid(0, m_shown.size());
}

// Greedy, in menu order. With edge 4, spacing 2 and width 200, items of 80, 80 and 60 start at x =
// 6, 88 and 170; 170 + 60 passes 196, so the third opens a second row.
QList<QList<QAction*>> MenuRows::split(int width) const {
    const MenuRow* measure = row(m_measure);
    const int spacing = measure->metric(QStyle::PM_MenuBarItemSpacing);
    const int edge = measure->edge();
    QList<QList<QAction*>> rows;
    int x = 0;
    for (QAction* a : m_menus) {
        if (!a->isVisible())
            continue;
        const int w = measure->itemSize(a).width();
        if (rows.isEmpty() || (!rows.last().isEmpty() && x + w > width - edge)) {
            rows.append(QList<QAction*>());
            x = edge + spacing;
        }
        rows.last().append(a);
        x += w + spacing;
    }
    return rows;
}

// Hidden menus count too, so showing one later leaves the row height as it is.
int MenuRows::rowHeight() const {
    const MenuRow* measure = row(m_measure);
    int item = 0;
    for (QAction* a : m_menus)
        item = std::max(item, measure->itemSize(a).height());
    return item + 2 * (measure->metric(QStyle::PM_MenuBarPanelWidth) +
                       measure->metric(QStyle::PM_MenuBarVMargin));
}

int MenuRows::heightForWidth(int width) const {
    return std::max<qsizetype>(1, split(width).size()) * rowHeight();
}

QSize MenuRows::sizeHint() const {
    return {width(), int(std::max<qsizetype>(1, m_shown.size())) * rowHeight()};
}

// Width 0 lets the window shrink freely; the menus then wrap.
QSize MenuRows::minimumSizeHint() const {
    return {0, sizeHint().height()};
}

void MenuRows::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    m_sized = true;
    relayout();
}

void MenuRows::relayout() {
    // The rows wait for the width the window gives (one row until then).
    if (!m_sized)
        return;
    const QList<QList<QAction*>> wanted = split(width());
    if (wanted != m_shown) {
        for (QMenuBar* bar : std::as_const(m_rows))
            bar->clear();
        while (m_rows.size() < wanted.size()) {
            auto* bar = new MenuRow(this);
            bar->setObjectName(QStringLiteral("menuRow%1").arg(m_rows.size() + 1));
            m_rows.append(bar);
        }
        for (qsizetype i = 0; i < wanted.size(); ++i)
            m_rows[i]->addActions(wanted[i]);
        // Stored before the height changes: setFixedHeight can bring a resize event that re-enters
        // relayout, which must find the rows settled.
        m_shown = wanted;
    }
    const int h = rowHeight();
    if (const int rowsHeight = int(std::max<qsizetype>(1, m_shown.size())) * h;
        rowsHeight != height()) {
        setFixedHeight(rowsHeight);
        updateGeometry();
    }
    for (qsizetype i = 0; i < m_rows.size(); ++i) {
        QMenuBar* bar = m_rows[i];
        // Bars left over from a narrower width stay in m_rows, hidden, for reuse.
        bar->setVisible(i < m_shown.size());
        bar->setGeometry(0, int(i) * h, width(), h);
    }
}
