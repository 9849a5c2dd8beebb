/*
 * Measures the texts of a form's visible controls against the room the widget style leaves them,
 * and gathers those that do not fit. A pass walks the form's descendants and hands a control to
 * the measuring method for its type, which compares a needed width with an available one in
 * pixels. Misfits go into one map keyed by the control's path of object names, which carries over
 * from pass to pass until it is read out as lines of text. The form has to be shown first, since
 * hidden controls are skipped.
 */
#pragma once

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QStyle>
#include <QStyleOption>
#include <QTabBar>
#include <QTabWidget>

// Whether a window shows its texts whole: no caption, column heading, tab caption or box text
// wider than the control that shows it, in the font the control draws with.
namespace captioncheck {

// The text a control draws: an access key's "&" is not drawn, "&&" draws one.
inline QString drawn(QString text, bool mnemonic) {
    if (!mnemonic)
        return text;
    // "&&" is parked as \x01 before the single "&" goes: "&Save && Close" becomes "Save \x01
    // Close", then "Save & Close". In the other order both characters of "&&" would be lost.
    text.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    text.remove(u'&');
    text.replace(u'\x01', u'&');
    return text;
}

inline int widest(const QFontMetrics& fm, const QString& text) {
    int w = 0;
    // Lines are measured one by one, as they are drawn below each other: lines of 40 and 65 px
    // give 65, not 105. An empty text gives 0.
    for (const QString& line : text.split(u'\n'))
        w = qMax(w, fm.horizontalAdvance(line));
    return w;
}

// Brings the pages that hold the widget to the front, without the page controls' own
// handlers (they would load or check something).
inline void bringToFront(QWidget* w, QWidget* form) {
    // Climbs from the widget to the form, so nested tab widgets are switched at every level,
    // innermost first. A null widget skips the loop.
    for (QWidget* p = w; p && p != form; p = p->parentWidget()) {
        auto* stack = qobject_cast<QStackedWidget*>(p->parentWidget());
        auto* tabs = stack ? qobject_cast<QTabWidget*>(stack->parentWidget()) : nullptr;
        if (tabs && tabs->currentWidget() != p) {
            // This silences the tab widget alone. Its inner tab bar still signals, so the page
            // does change while slots on the tab widget's currentChanged stay quiet.
            const QSignalBlocker quiet(tabs);
            tabs->setCurrentWidget(p);
        }
    }
    // Lets pending layout work run, so the sizes read next belong to the page now in front.
    QApplication::processEvents();
}

// Object names from the form (left out) down to the control, joined by "/". Names that start with
// "qt_" are Qt's own and are dropped, so a tab widget's inner bar goes by the name of the tab
// widget. Unnamed controls under one parent share a path.
inline QString where(const QWidget* w, const QWidget* form) {
    QStringList names;
    for (const QWidget* p = w; p && p != form; p = p->parentWidget())
        if (!p->objectName().isEmpty() && !p->objectName().startsWith(u"qt_"))
            names.prepend(p->objectName());
    return names.join(u'/');
}

class Checker {
public:
    explicit Checker(QWidget* form) : m_form(form) {}

    // The fixed captions, headings and tab captions.
    void captions() {
        for (QWidget* w : m_form->findChildren<QWidget*>()) {
            // Controls on a page that is not in front count as invisible, so they are judged only
            // once their page is brought forward.
            if (!w->isVisible() || w->width() <= 0)
                continue;
            if (auto* l = qobject_cast<QLabel*>(w))
                label(l);
            else if (auto* b = qobject_cast<QPushButton*>(w))
                button(b, QStyle::SE_PushButtonContents);
            else if (auto* c = qobject_cast<QCheckBox*>(w))
                button(c, QStyle::SE_CheckBoxContents);
            else if (auto* r = qobject_cast<QRadioButton*>(w))
                button(r, QStyle::SE_RadioButtonContents);
            else if (auto* g = qobject_cast<QGroupBox*>(w))
                groupBox(g);
            else if (auto* t = qobject_cast<QTabBar*>(w))
                tabs(t);
            else if (auto* h = qobject_cast<QHeaderView*>(w);
                     h && h->orientation() == Qt::Horizontal)
                headings(h);
        }
    }
    // What the boxes show now.
    void boxes() {
        for (QWidget* w : m_form->findChildren<QWidget*>()) {
            if (!w->isVisible() || w->width() <= 0)
                continue;
            if (auto* e = qobject_cast<QLineEdit*>(w)) {
                // The editor inside an editable combo box is left to combo(), which measures the
                // edit field of the whole box.
                if (!qobject_cast<QComboBox*>(e->parentWidget()) &&
                    !qobject_cast<QAbstractSpinBox*>(e->parentWidget()))
                    lineEdit(e, e->displayText());
            } else if (auto* c = qobject_cast<QComboBox*>(w)) {
                combo(c);
            } else if (auto* l = qobject_cast<QLabel*>(w)) {
                label(l);
            }
        }
    }
    // A box judged with a value it shows in the course of an entry (a line's unit).
    void boxValue(const QString& name, const QString& value) {
        // Several boxes may bear the name, and each is tried. The page brought forward for a box
        // stays in front afterwards.
        for (auto* e : m_form->findChildren<QLineEdit*>(name)) {
            bringToFront(e, m_form);
            if (e->isVisible())
                lineEdit(e, value);
        }
    }

    // Every page of every page control in turn, each laid out as it is shown.
    void everyPage() {
        captions();
        boxes();
        const QList<QTabWidget*> pageControls = m_form->findChildren<QTabWidget*>();
        for (QTabWidget* tabs : pageControls) {
            QList<QWidget*> pages;
            for (int i = 0; i < tabs->count(); ++i)
                pages << tabs->widget(i);
            // Null for a tab widget without pages; bringToFront() accepts that.
            QWidget* was = tabs->currentWidget();
            for (QWidget* page : std::as_const(pages)) {
                bringToFront(page, m_form);
                // A page can stay hidden even as the current one, when a widget further up is
                // itself hidden.
                if (!page->isVisible())
                    continue;
                captions();
                boxes();
            }
            bringToFront(was, m_form);
        }
    }

    // One line per fault, sorted by path because the map is. Line breaks in the text become
    // spaces, and the list is empty when nothing was too narrow.
    QStringList faults() const {
        QStringList out;
        for (auto f = m_faults.cbegin(); f != m_faults.cend(); ++f)
            out << QStringLiteral("%1 \"%2\" needs %3 px, has %4")
                       .arg(f.key(), QString(f->text).replace(u'\n', u' '))
                       .arg(f->need)
                       .arg(f->have);
        return out;
    }

private:
    // One fault a control: the widest text it was found too narrow for.
    void fault(const QWidget* w, const QString& text, int need, int have, int part = 0) {
        QString at = where(w, m_form);
        if (part)
            at += QStringLiteral(" #%1").arg(part);
        auto found = m_faults.find(at);
        // The larger shortfall wins: 120 px needed in 100 gives way to 130 in 100, but not to 110
        // in 100. On a tie the first text stays.
        if (found == m_faults.end() || found->need - found->have < need - have)
            m_faults.insert(at, {text, need, have});
    }
    void label(QLabel* l) {
        const QString text = drawn(l->text(), l->buddy() != nullptr);
        // Wrapped labels break their lines to fit, and rich text would be measured with its tags,
        // so neither is judged.
        if (text.trimmed().isEmpty() || l->wordWrap() || Qt::mightBeRichText(text))
            return;
        QRect r = l->contentsRect().adjusted(l->margin(), l->margin(), -l->margin(), -l->margin());
        int indent = l->indent();
        // A negative indent lets QLabel choose: none without a frame, otherwise half the width of
        // an "x" less the margin. With an "x" of 8 px and a margin of 1 that is 3 px.
        if (indent < 0 && l->frameWidth() > 0)
            indent = l->fontMetrics().horizontalAdvance(u'x') / 2 - l->margin();
        if (indent > 0 && (l->alignment() & (Qt::AlignLeft | Qt::AlignRight)))
            r.setWidth(r.width() - indent);
        const int need = widest(l->fontMetrics(), text);
        if (need > r.width())
            fault(l, text, need, r.width());
    }
    void button(QAbstractButton* b, QStyle::SubElement contents) {
        const QString text = drawn(b->text(), true);
        if (text.trimmed().isEmpty())
            return;
        // The style works out the contents rectangle from this option, so it is filled with the
        // button's own state, text and icon.
        QStyleOptionButton opt;
        opt.initFrom(b);
        opt.text = b->text();
        opt.icon = b->icon();
        opt.iconSize = b->iconSize();
        const QRect r = b->style()->subElementRect(contents, &opt, b);
        const int need = widest(b->fontMetrics(), text);
        if (need > r.width())
            fault(b, text, need, r.width());
    }
    void groupBox(QGroupBox* g) {
        const QString text = drawn(g->title(), true);
        if (text.trimmed().isEmpty())
            return;
        QStyleOptionGroupBox opt;
        opt.initFrom(g);
        opt.text = g->title();
        opt.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
        opt.textAlignment = g->alignment();
        const QRect label =
            g->style()->subControlRect(QStyle::CC_GroupBox, &opt, QStyle::SC_GroupBoxLabel, g);
        // The title may run from where the style starts it to the right edge of the box: with
        // right() at 199 and a start at 9, have is 190.
        const int have = g->rect().right() - label.left();
        const int need = g->fontMetrics().horizontalAdvance(text);
        if (need > have)
            fault(g, text, need, have);
    }
    void tabs(QTabBar* t) {
        // The padding the style adds beside a tab's text. It counts as part of the need because
        // tabRect() covers the whole tab.
        const int space = t->style()->pixelMetric(QStyle::PM_TabBarTabHSpace, nullptr, t);
        for (int i = 0; i < t->count(); ++i) {
            if (!t->isTabVisible(i))
                continue;
            const QString text = drawn(t->tabText(i), true);
            const QRect r = t->tabRect(i);
            // A tab scrolled out of the bar is whole once scrolled to.
            const int need = t->fontMetrics().horizontalAdvance(text) + space;
            const int have = r.width();
            if (need > have)
                fault(t, text, need, have, i + 1);
        }
    }
    void headings(QHeaderView* h) {
        const int margin = h->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, h);
        QAbstractItemModel* m = h->model();
        if (!m)
            return;
        for (int i = 0; i < m->columnCount(); ++i) {
            if (h->isSectionHidden(i) || h->sectionSize(i) <= 0)
                continue;
            const QString text = m->headerData(i, Qt::Horizontal).toString();
            if (text.trimmed().isEmpty())
                continue;
            // A font the model sets for the column takes precedence over the header's own.
            const QVariant font = m->headerData(i, Qt::Horizontal, Qt::FontRole);
            // A header that marks the selected columns draws their headings bold.
            QFont drawnWith = font.isValid() ? font.value<QFont>() : h->font();
            if (h->highlightSections())
                drawnWith.setBold(true);
            const QFontMetrics fm(drawnWith);
            // The margin applies on both sides: a 50 px text with a margin of 4 needs 58 px.
            const int need = widest(fm, text) + 2 * margin;
            const int size = h->sectionSize(i);
            const QString what = QStringLiteral("column %1: %2").arg(i + 1).arg(text);
            // Reported under the header's parent, with the column number keeping the faults of one
            // grid apart.
            if (need > size)
                fault(h->parentWidget(), what, need, size, i + 1);
        }
    }
    void lineEdit(QLineEdit* e, const QString& text) {
        if (text.isEmpty())
            return;
        QStyleOptionFrame opt;
        opt.initFrom(e);
        // A frameless box must pass 0 here, or the style would take a frame's width off the
        // contents.
        opt.lineWidth =
            e->hasFrame() ? e->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opt, e) : 0;
        const QMargins m = e->textMargins();
        // Besides the text margins, 2 px go off each side: contents of 100 px without text margins
        // leave 96.
        const int have = e->style()->subElementRect(QStyle::SE_LineEditContents, &opt, e).width() -
                         m.left() - m.right() - 2 * 2;
        const int need = e->fontMetrics().horizontalAdvance(text);
        if (need > have)
            fault(e, text, need, have);
    }
    void combo(QComboBox* c) {
        QStyleOptionComboBox opt;
        opt.initFrom(c);
        opt.editable = c->isEditable();
        opt.frame = c->hasFrame();
        const int have =
            c->style()
                ->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, c)
                .width() -
            2 * 2;
        // A name longer than its box (a printer's) is readable all the same where the box gives
        // it whole as its tool tip, and the open list gives every entry whole.
        const QString current = c->currentText();
        if (!current.isEmpty() && c->fontMetrics().horizontalAdvance(current) > have &&
            c->toolTip() != current)
            fault(c, current, c->fontMetrics().horizontalAdvance(current), have);
        for (int i = 0; i < c->count(); ++i) {
            const QString text = c->itemText(i);
            const int need = c->fontMetrics().horizontalAdvance(text);
            if (text.isEmpty() || need <= have)
                continue;
            // An entry too long for the closed box passes only if its tool tip repeats it exactly
            // and the open list has room for it. The list is opened just for entries that have
            // that tool tip.
            if (c->itemData(i, Qt::ToolTipRole).toString() != text)
                fault(c, text + QStringLiteral(" (no tool tip)"), need, have);
            else if (const int open = openListWidth(c);
                     c->view()->fontMetrics().horizontalAdvance(text) > open)
                fault(c, text + QStringLiteral(" (open list)"), need, open);
        }
    }
    // The room for an entry's text in the box's open list.
    static int openListWidth(QComboBox* c) {
        // The popup has to be shown for its viewport to take its real width; it is closed again
        // before returning.
        c->showPopup();
        const int room = c->view()->viewport()->width() - 2 * 4;
        c->hidePopup();
        return room;
    }

    struct Fault {
        QString text;
        int need, have;
    };
    // Not owned; the form must outlive the checker.
    QWidget* m_form;
    // Never cleared, so a checker reports the faults of all its passes together.
    QMap<QString, Fault> m_faults;
};

}  // namespace captioncheck
