#include "desktop/NumberBoxes.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QStackedWidget>
#include <QTabWidget>
#include <algorithm>
#include <optional>
#include <stdexcept>

#include "base/NumberFormat.h"
#include "common/Module1.h"
#include "ui/Dialogs.h"

namespace desk {

namespace {

// What a format shows: its decimals and whether it groups thousands. An empty format writes
// numbers in their general form, with decimals and no separator.
struct Shown {
    bool point = true;
    bool thousands = false;
};

Shown shownBy(const QString& format) {
    if (format.isEmpty())
        return {};
    const qsizetype point = format.indexOf(u'.');
    return {point >= 0 && point + 1 < format.size(), format.left(point).contains(u',')};
}

// The rule of one box, kept with it; also its key filter unless the form filters the keys.
class NumberBox : public QObject {
public:
    NumberBox(QLineEdit* box, NumberKind kind, NumberFlags flags, const QString& caption)
        : QObject(box), kind(kind), flags(flags), caption(caption) {
        setObjectName(QStringLiteral("numberBox"));
    }

    // The formats are the company's, set at start, so they are read when a key comes.
    Shown shown() const {
        Shown s;
        switch (kind) {
            case NumberKind::Amount:
                s = shownBy(Module1::gAmountFormat);
                break;
            case NumberKind::UnitCost:
                s = shownBy(Module1::gUnitCostFormat);
                break;
            case NumberKind::Quantity:
            case NumberKind::Rate:
                break;
            case NumberKind::Whole:
                s.point = false;
                break;
        }
        if (kind == NumberKind::Amount)
            s.point = true;  // money always has its cents
        if (flags.testFlag(NumberFlag::Plain))
            s.thousands = false;
        return s;
    }

    bool takes(const QLineEdit* box, QChar c) const {
        QString rest = box->text();
        qsizetype at = box->cursorPosition();
        if (box->hasSelectedText()) {
            at = box->selectionStart();
            rest.remove(at, box->selectedText().size());
        }
        const Shown s = shown();
        if (c.isDigit())
            return c.unicode() < 128;
        if (c == u'.')
            return s.point && !rest.contains(u'.');
        if (c == u'-')
            return flags.testFlag(NumberFlag::Negative) && at == 0 && !rest.contains(u'-');
        if (c == u',') {
            const qsizetype point = rest.indexOf(u'.');
            return s.thousands && (point < 0 || at <= point) && !(at == 0 && rest.startsWith(u'-'));
        }
        return false;
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress)
            return false;
        auto* box = qobject_cast<QLineEdit*>(watched);
        const auto* key = static_cast<QKeyEvent*>(event);
        const QString typed = key->text();
        // Control keys, Enter and the Ctrl shortcuts (Ctrl+V too: pasted text meets the save's
        // check); a letter with Alt that no command took would be typed, so it is held too.
        if (!box || box->isReadOnly() || typed.isEmpty() || !typed.at(0).isPrint() ||
            (key->modifiers() & (Qt::ControlModifier | Qt::MetaModifier)))
            return false;
        for (QChar c : typed) {
            if (!takes(box, c))
                return true;
        }
        return false;
    }

    // The text the box shows for value; empty when its number stays as it stands.
    QString textOf(double value) const {
        if (shownText)
            return shownText(value);
        QString mask;
        switch (kind) {
            case NumberKind::Amount:
                mask = Module1::gAmountFormat;
                break;
            case NumberKind::UnitCost:
                mask = Module1::gUnitCostFormat;
                break;
            case NumberKind::Rate:
                return NumberFormat::format(value, u"######.00");
            case NumberKind::Quantity:
            case NumberKind::Whole:
                return {};
        }
        if (flags.testFlag(NumberFlag::Plain))
            mask.remove(u',');
        if (flags.testFlag(NumberFlag::Cents))
            value = NumberFormat::roundHalfAway(value, 2);
        return NumberFormat::format(value, mask);
    }

    NumberKind kind;
    NumberFlags flags;
    QString caption;
    std::function<QString(double)> shownText;
};

const NumberBox* ruleOf(const QLineEdit* box) {
    return box ? box->findChild<NumberBox*>(QStringLiteral("numberBox"), Qt::FindDirectChildrenOnly)
               : nullptr;
}

// Hidden by the form (itself or a frame around it), not merely on a tab page not in front.
bool hiddenByForm(const QWidget* box, const QWidget* root) {
    for (const QWidget* w = box; w && w != root; w = w->parentWidget()) {
        if (w->isHidden() && !qobject_cast<const QStackedWidget*>(w->parentWidget()))
            return true;
    }
    return false;
}

QString cleanCaption(QString text) {
    text.remove(u'&');
    text = text.simplified();
    while (!text.isEmpty() && (text.endsWith(u':') || text.endsWith(u'?') || text.endsWith(u' ')))
        text.chop(1);
    return text;
}

QString captionBeside(const QLineEdit* box, bool heading) {
    const QWidget* parent = box->parentWidget();
    if (!parent)
        return {};
    const QList<QLabel*> labels = parent->findChildren<QLabel*>(Qt::FindDirectChildrenOnly);
    for (const QLabel* l : labels) {
        if (l->buddy() == box)
            return l->text();
    }
    const QRect g = box->geometry();
    // A caption hidden while its box shows belongs to another box in its place.
    auto hidden = [box](const QLabel* l) { return l->isHidden() && !box->isHidden(); };
    const QLabel* best = nullptr;
    int bestGap = 0;
    // The caption on the left of the box, on its row.
    for (const QLabel* l : labels) {
        const QRect lg = l->geometry();
        if (heading || hidden(l) || lg.left() >= g.left() || lg.right() > g.left() + 4 ||
            qAbs(lg.center().y() - g.center().y()) > g.height() / 2)
            continue;
        const int gap = g.left() - lg.right();
        if (!best || gap < bestGap) {
            best = l;
            bestGap = gap;
        }
    }
    if (best)
        return best->text();
    // The column heading above a line box.
    for (const QLabel* l : labels) {
        const QRect lg = l->geometry();
        if (hidden(l) || lg.bottom() > g.top() + 4 || lg.right() < g.left() ||
            lg.left() > g.right())
            continue;
        const int gap = g.top() - lg.bottom();
        if (!best || gap < bestGap) {
            best = l;
            bestGap = gap;
        }
    }
    return best ? best->text() : QString();
}

void bringToFront(QWidget* box) {
    for (QWidget* w = box; w; w = w->parentWidget()) {
        auto* stack = qobject_cast<QStackedWidget*>(w->parentWidget());
        if (!stack)
            continue;
        if (auto* tabs = qobject_cast<QTabWidget*>(stack->parentWidget()))
            tabs->setCurrentWidget(w);
        else
            stack->setCurrentWidget(w);
    }
}

}  // namespace

void markNumberBox(QLineEdit* box, NumberKind kind, NumberFlags flags, const QString& caption) {
    if (!box)
        return;
    delete const_cast<NumberBox*>(ruleOf(box));
    auto* rule = new NumberBox(box, kind, flags, caption);
    if (!flags.testFlag(NumberFlag::OwnKeys))
        box->installEventFilter(rule);
}

bool isNumberBox(const QLineEdit* box) {
    return ruleOf(box) != nullptr;
}

void setShownFormat(QLineEdit* box, const QString& mask) {
    setShownFormat(box, [mask](double value) { return NumberFormat::format(value, mask); });
}

void setShownFormat(QLineEdit* box, std::function<QString(double)> text) {
    if (auto* rule = const_cast<NumberBox*>(ruleOf(box)))
        rule->shownText = std::move(text);
}

void showNumbers(QWidget* root) {
    if (!root)
        return;
    const QList<QLineEdit*> boxes = root->findChildren<QLineEdit*>();
    for (QLineEdit* box : boxes) {
        const NumberBox* rule = ruleOf(box);
        if (!rule || rule->flags.testFlag(NumberFlag::LineEntry) ||
            box->text().trimmed().isEmpty() || !isNumberText(box->text()))
            continue;
        const std::optional<double> value = Module1::numericValue(box->text());
        if (!value)
            continue;
        try {
            const QString shown = rule->textOf(*value);
            if (!shown.isEmpty() && shown != box->text())
                box->setText(shown);
        } catch (const std::exception&) {
            // A value its format cannot hold (an amount beyond the money range) stays as typed.
        }
    }
}

bool isNumberText(const QString& text) {
    static const QRegularExpression number(QStringLiteral("^-?[0-9,]*(\\.[0-9]*)?$"));
    const QString t = text.trimmed();
    if (t.isEmpty())
        return true;
    return number.match(t).hasMatch() &&
           std::any_of(t.cbegin(), t.cend(), [](QChar c) { return c.isDigit(); });
}

QLineEdit* firstNonNumberBox(const QWidget* root, bool lineEntry) {
    if (!root)
        return nullptr;
    const QList<QLineEdit*> boxes = root->findChildren<QLineEdit*>();
    for (QLineEdit* box : boxes) {
        const NumberBox* rule = ruleOf(box);
        // A box the form has locked (read-only, or disabled itself rather than with its page)
        // holds what the form put there; the user could not put it right.
        if (!rule || rule->flags.testFlag(NumberFlag::LineEntry) != lineEntry ||
            box->isReadOnly() || box->testAttribute(Qt::WA_ForceDisabled) ||
            hiddenByForm(box, root))
            continue;
        if (!isNumberText(box->text()))
            return box;
    }
    return nullptr;
}

QString numberBoxCaption(const QLineEdit* box) {
    const NumberBox* rule = ruleOf(box);
    if (rule && !rule->caption.isEmpty())
        return rule->caption;
    const QString beside =
        cleanCaption(captionBeside(box, rule && rule->flags.testFlag(NumberFlag::Heading)));
    return beside.isEmpty() ? box->objectName() : beside;
}

bool numberBoxesValid(QWidget* root, bool lineEntry) {
    QLineEdit* box = firstNonNumberBox(root, lineEntry);
    if (!box)
        return true;
    Dialogs::beep();
    Dialogs::message(numberBoxCaption(box) + QStringLiteral(" must be a number."),
                     QString::fromLatin1(Module1::kDesktopTitle), MsgIcon::Warning, MsgButtons::Ok,
                     MsgAnswer::Ok, root);
    bringToFront(box);
    box->setFocus(Qt::OtherFocusReason);
    box->selectAll();
    return false;
}

}  // namespace desk
