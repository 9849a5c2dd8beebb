#include "desktop/NumberBoxes.h"

#include <QAction>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QStackedWidget>
#include <QTabWidget>
#include <QValidator>
#include <algorithm>
#include <cmath>
#include <optional>
#include <stdexcept>

#include "base/NumberFormat.h"
#include "common/Module1.h"
#include "ui/Dialogs.h"
#include "ui/Focus.h"

namespace desk {

namespace {

// QLineEdit's maximum length when none is set.
constexpr int kNoMaxLength = 32767;

// --- reading a text --------------------------------------------------------------------------

bool isDigit(QChar c) {
    return c >= u'0' && c <= u'9';
}

bool allDigits(QStringView s) {
    return std::all_of(s.begin(), s.end(), isDigit);
}

// A number's text taken apart: its sign, its whole digits without separators and leading zeros,
// its decimals without trailing zeros.
struct Reading {
    bool negative = false;
    bool point = false;
    QString whole;
    QString fraction;

    bool isZero() const { return whole.isEmpty() && fraction.isEmpty(); }
    int significantDigits() const {
        QString all = whole + fraction;
        if (whole.isEmpty())
            while (all.startsWith(u'0'))
                all.remove(0, 1);
        return int(all.size());
    }
    // Plain decimal text a double reads exactly (within 15 significant digits).
    QString plain() const {
        QString t = whole.isEmpty() ? QStringLiteral("0") : whole;
        if (!fraction.isEmpty())
            t += u'.' + fraction;
        return negative && !isZero() ? u'-' + t : t;
    }
    double value() const { return plain().toDouble(); }
    // The digits of the whole part (separators taken out) and of the decimals.
    void take(QStringView wholeDigits, QStringView fractionDigits) {
        whole = wholeDigits.toString().remove(u',');
        while (whole.startsWith(u'0'))
            whole.remove(0, 1);
        fraction = fractionDigits.toString();
        while (fraction.endsWith(u'0'))
            fraction.chop(1);
    }
};

// The whole part of a number: digits, or digits grouped by thousands ("1,234,567"; not "1,23",
// "1234,567", ",5" or "0,123").
bool wholeShape(QStringView whole) {
    if (!whole.contains(u','))
        return allDigits(whole);
    const QList<QStringView> groups = whole.split(u',');
    for (qsizetype i = 0; i < groups.size(); ++i) {
        const QStringView g = groups[i];
        if (!allDigits(g) ||
            (i == 0 ? g.isEmpty() || g.size() > 3 || g.front() == u'0' : g.size() != 3))
            return false;
    }
    return true;
}

// The text as a number: an optional leading minus, the whole part, an optional point and its
// decimals, a digit at least. Blanks around it are ignored.
std::optional<Reading> readNumber(QStringView text) {
    text = text.trimmed();
    Reading r;
    if (text.startsWith(u'-')) {
        r.negative = true;
        text = text.sliced(1);
    }
    const qsizetype point = text.indexOf(u'.');
    const QStringView whole = point < 0 ? text : text.first(point);
    const QStringView fraction = point < 0 ? QStringView() : text.sliced(point + 1);
    if (!wholeShape(whole) || !allDigits(fraction) || (whole.isEmpty() && fraction.isEmpty()))
        return std::nullopt;
    r.point = point >= 0;
    r.take(whole, fraction);
    return r;
}

// How many decimals a number mask shows at most; -1 for the general form of an empty mask.
int maskDecimals(const QString& mask) {
    if (mask.isEmpty())
        return -1;
    const qsizetype point = mask.indexOf(u'.');
    if (point < 0)
        return 0;
    const QStringView after = QStringView(mask).sliced(point + 1);
    return int(
        std::count_if(after.begin(), after.end(), [](QChar c) { return c == u'0' || c == u'#'; }));
}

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

const QString& companyFormat(NumberKind kind) {
    static const QString none;
    switch (kind) {
        case NumberKind::Amount:
            return Module1::gAmountFormat;
        case NumberKind::UnitCost:
            return Module1::gUnitCostFormat;
        default:
            return none;
    }
}

// What the kind takes as it is typed: a point, a thousands separator.
Shown typedShape(NumberKind kind, NumberFlags flags) {
    Shown s = shownBy(companyFormat(kind));
    if (kind == NumberKind::Whole)
        s.point = false;
    if (kind == NumberKind::Amount)
        s.point = true;  // money always has its cents
    if (kind == NumberKind::Quantity || kind == NumberKind::Rate || kind == NumberKind::Whole ||
        flags.testFlag(NumberFlag::Plain))
        s.thousands = false;
    return s;
}

// The decimals the box shows once left, or -1 when it shows its number as it stands (the
// line's boxes, quantities, whole numbers, the general form). ownDecimals: those of the box's
// own format, when it has one.
int shownDecimals(NumberKind kind, NumberFlags flags, std::optional<int> ownDecimals) {
    if (flags.testFlag(NumberFlag::LineEntry))
        return -1;
    if (ownDecimals)
        return *ownDecimals;
    switch (kind) {
        case NumberKind::Amount:
            return flags.testFlag(NumberFlag::Cents) ? 2 : maskDecimals(Module1::gAmountFormat);
        case NumberKind::UnitCost:
            return maskDecimals(Module1::gUnitCostFormat);
        case NumberKind::Rate:
            return 2;
        case NumberKind::Quantity:
        case NumberKind::Whole:
            break;
    }
    return -1;
}

// Whether the box's format rounds what it does not show (and the box then shows, and its form
// stores, the rounded number) rather than refuse it: amounts kept to the cent, rates, and the
// boxes given a format of their own.
bool roundsToShown(NumberKind kind, NumberFlags flags, bool ownFormat) {
    return flags.testFlag(NumberFlag::Cents) || kind == NumberKind::Rate || ownFormat;
}

NumberLimits limitsOf(NumberKind kind, NumberFlags flags, std::optional<int> ownDecimals) {
    NumberLimits l;
    switch (kind) {
        case NumberKind::Amount:
        case NumberKind::UnitCost:
            // Money keeps four decimals, and every amount of 14 whole digits.
            l.wholeDigits = 14;
            l.decimals = 4;
            break;
        case NumberKind::Quantity:
        case NumberKind::Rate:
            l.wholeDigits = 15;
            l.decimals = -1;
            break;
        case NumberKind::Whole:
            // Every number of nine digits fits a 32-bit whole number.
            l.wholeDigits = 9;
            l.decimals = 0;
            break;
    }
    l.negative = flags.testFlag(NumberFlag::Negative);
    l.thousands = typedShape(kind, flags).thousands;
    const int shown = shownDecimals(kind, flags, ownDecimals);
    if (shown >= 0 && l.decimals != 0 && !roundsToShown(kind, flags, ownDecimals.has_value()))
        l.decimals = l.decimals < 0 ? shown : std::min(l.decimals, shown);
    // An amount kept to the cent takes the decimals the amount format shows, and rounds those
    // beyond the cent (a format of three or four decimals).
    if (flags.testFlag(NumberFlag::Cents) && !flags.testFlag(NumberFlag::LineEntry))
        if (const int company = maskDecimals(Module1::gAmountFormat); company >= 0)
            l.decimals = std::min(l.decimals, std::max(company, 2));
    return l;
}

// Whether a text the user is typing can still become a number within the limits: what
// checkNumberText takes, and the steps on the way to it ("", "-", "1,", "1,23", "12.").
bool typedOnTheWay(const QString& text, const NumberLimits& limits, bool point) {
    QStringView t(text);
    if (t.startsWith(u'-')) {
        if (!limits.negative)
            return false;
        t = t.sliced(1);
    }
    const qsizetype at = t.indexOf(u'.');
    if (at >= 0 && (!point || limits.decimals == 0 || t.indexOf(u'.', at + 1) >= 0))
        return false;
    const QStringView whole = at < 0 ? t : t.first(at);
    const QStringView fraction = at < 0 ? QStringView() : t.sliced(at + 1);
    if (!allDigits(fraction))
        return false;
    if (whole.contains(u',')) {
        if (!limits.thousands)
            return false;
        const QList<QStringView> groups = whole.split(u',');
        for (qsizetype i = 0; i < groups.size(); ++i) {
            const QStringView g = groups[i];
            const bool last = i == groups.size() - 1;
            if (!allDigits(g))
                return false;
            if (i == 0           ? g.isEmpty() || g.size() > 3 || g.front() == u'0'
                : last && at < 0 ? g.size() > 3
                                 : g.size() != 3)
                return false;
        }
    } else if (!allDigits(whole)) {
        return false;
    }
    Reading r;
    r.take(whole, fraction);
    return r.whole.size() <= limits.wholeDigits &&
           (limits.decimals < 0 || r.fraction.size() <= limits.decimals) &&
           r.significantDigits() <= limits.digits;
}

QString lengthRefusal(const QString& caption, int length) {
    return caption + QStringLiteral(" must be a number of at most %1 characters.").arg(length);
}

}  // namespace

NumberCheck checkNumberText(const QString& text, const NumberLimits& limits) {
    if (text.trimmed().isEmpty())
        return NumberCheck::Number;
    const std::optional<Reading> r = readNumber(text);
    if (!r || (r->point && limits.decimals == 0))
        return NumberCheck::NotNumber;
    if (r->negative && !limits.negative)
        return NumberCheck::Negative;
    if (r->whole.size() > limits.wholeDigits)
        return NumberCheck::WholeDigits;
    if (limits.decimals >= 0 && r->fraction.size() > limits.decimals)
        return NumberCheck::Decimals;
    if (r->significantDigits() > limits.digits)
        return NumberCheck::Digits;
    return NumberCheck::Number;
}

QString numberRefusal(const QString& caption, NumberCheck check, const NumberLimits& limits) {
    switch (check) {
        case NumberCheck::Number:
            return {};
        case NumberCheck::NotNumber:
            break;
        case NumberCheck::Negative:
            return caption + QStringLiteral(" must not be negative.");
        case NumberCheck::WholeDigits:
            return caption +
                   (limits.decimals == 0
                        ? QStringLiteral(" must be a whole number of at most %1 digits.")
                        : QStringLiteral(
                              " must be a number of at most %1 digits before the decimal point."))
                       .arg(limits.wholeDigits);
        case NumberCheck::Decimals:
            return caption +
                   QStringLiteral(" must be a number of at most %1 digits after the decimal point.")
                       .arg(limits.decimals);
        case NumberCheck::Digits:
            return caption +
                   QStringLiteral(" must be a number of at most %1 digits.").arg(limits.digits);
    }
    return caption + QStringLiteral(" must be a number.");
}

NumberLimits numberLimits(NumberKind kind, NumberFlags flags) {
    return limitsOf(kind, flags, std::nullopt);
}

bool isNumberText(const QString& text) {
    return text.trimmed().isEmpty() || readNumber(text).has_value();
}

namespace {

// The rule of one box, kept with it: its limits, its key filter (unless the form filters the
// keys), its paste, and its leaving.
class NumberBox : public QObject {
public:
    NumberBox(QLineEdit* box, NumberKind kind, NumberFlags flags, const QString& caption)
        : QObject(box), kind(kind), flags(flags), caption(caption) {
        setObjectName(QStringLiteral("numberBox"));
    }

    // The formats are the company's, set at start, so they are read when they are needed.
    std::optional<int> ownDecimals() const {
        if (!shownText)
            return std::nullopt;
        // The decimals the format writes for a value with many.
        QString t;
        try {
            t = shownText(1.0 / 7.0);
        } catch (const std::exception&) {
            return std::nullopt;
        }
        const qsizetype point = t.indexOf(u'.');
        if (point < 0)
            return 0;
        qsizetype n = 0;
        while (point + 1 + n < t.size() && isDigit(t[point + 1 + n]))
            ++n;
        return int(n);
    }
    // The kind's limits, and no more whole digits than the box's length shows in its format
    // (a longer text would be cut when the box shows it: 99,999,999,999,999.00 is no number
    // for a box of 15 characters).
    NumberLimits limits() const {
        NumberLimits l = limitsOf(kind, flags, ownDecimals());
        const auto* box = qobject_cast<const QLineEdit*>(parent());
        if (!box || box->maxLength() >= kNoMaxLength || shownDecimalsNow() < 0)
            return l;
        for (; l.wholeDigits > 1; --l.wholeDigits) {
            const double widest = std::pow(10.0, l.wholeDigits) - 1;
            QString text;
            try {
                text = textOf(l.negative ? -widest : widest);
            } catch (const std::exception&) {
            }
            if (text.isEmpty() || text.size() <= box->maxLength())
                break;
        }
        return l;
    }
    int shownDecimalsNow() const { return shownDecimals(kind, flags, ownDecimals()); }
    bool rounds() const { return roundsToShown(kind, flags, bool(shownText)); }

    NumberCheck check(const QString& text) const { return checkNumberText(text, limits()); }

    bool takes(const QLineEdit* box, const QString& typed) const {
        QString text = box->text();
        qsizetype at = box->cursorPosition();
        if (box->hasSelectedText()) {
            at = box->selectionStart();
            text.remove(at, box->selectedText().size());
        }
        text.insert(at, typed);
        return typedOnTheWay(text, limits(), typedShape(kind, flags).point);
    }

    // A paste (or a middle click's selection) goes in whole when the box then holds a number
    // within its limits and its length; otherwise it is refused whole, with the refusal.
    void paste(QLineEdit* box, const QString& clip) const {
        if (box->isReadOnly())
            return;
        const QString piece = clip.trimmed();
        QString text = box->text();
        qsizetype at = box->cursorPosition();
        if (box->hasSelectedText()) {
            at = box->selectionStart();
            text.remove(at, box->selectedText().size());
        }
        text.insert(at, piece);
        const NumberLimits l = limits();
        QString refusal;
        if (const NumberCheck c = checkNumberText(text, l); c != NumberCheck::Number)
            refusal = numberRefusal(numberBoxCaption(box), c, l);
        else if (text.size() > box->maxLength())
            refusal = lengthRefusal(numberBoxCaption(box), box->maxLength());
        if (refusal.isEmpty()) {
            box->insert(piece);
            return;
        }
        Dialogs::beep();
        Dialogs::message(refusal, QString::fromLatin1(Module1::kDesktopTitle), MsgIcon::Warning,
                         MsgButtons::Ok, MsgAnswer::Ok, box->window());
        box->setFocus(Qt::OtherFocusReason);
    }

    // The box's own menu, its Paste through the rule of the paste.
    void showMenu(QLineEdit* box, const QPoint& at) const {
        QMenu* menu = box->createStandardContextMenu();
        const QString pasteText = QCoreApplication::translate("QLineEdit", "&Paste");
        for (QAction* action : menu->actions()) {
            if (action->text().section(u'\t', 0, 0) != pasteText)
                continue;
            disconnect(action, &QAction::triggered, box, nullptr);
            connect(action, &QAction::triggered, box,
                    [this, box] { paste(box, QGuiApplication::clipboard()->text()); });
        }
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->popup(at);
    }

    // Leaving a box whose text the rule refuses: the box itself takes the focus's leaving, the
    // form's leave handling does not (it would read the text as a number, 0 or another), so the
    // text stays as it stands for the save to refuse.
    bool leaving(QLineEdit* box, QFocusEvent* event) const {
        const Qt::FocusReason reason = event->reason();
        if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason ||
            box->isReadOnly() || check(box->text()) == NumberCheck::Number)
            return false;
        static_cast<QObject*>(box)->event(event);
        Focus::unhighlight(box);
        return true;
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* box = qobject_cast<QLineEdit*>(watched);
        if (!box)
            return false;
        switch (event->type()) {
            case QEvent::KeyPress:
                return keyPressed(box, static_cast<QKeyEvent*>(event));
            case QEvent::FocusIn:
                // First among the box's filters again, so that its leaving comes before the
                // form's.
                box->installEventFilter(this);
                return false;
            case QEvent::FocusOut:
                return leaving(box, static_cast<QFocusEvent*>(event));
            case QEvent::ContextMenu:
                showMenu(box, static_cast<QContextMenuEvent*>(event)->globalPos());
                return true;
            case QEvent::MouseButtonRelease:
                if (static_cast<QMouseEvent*>(event)->button() == Qt::MiddleButton &&
                    QGuiApplication::clipboard()->supportsSelection()) {
                    paste(box, QGuiApplication::clipboard()->text(QClipboard::Selection));
                    return true;
                }
                return false;
            default:
                return false;
        }
    }

    bool keyPressed(QLineEdit* box, const QKeyEvent* key) const {
        if (key->matches(QKeySequence::Paste)) {
            paste(box, QGuiApplication::clipboard()->text());
            return true;
        }
        if (flags.testFlag(NumberFlag::OwnKeys))
            return false;
        const QString typed = key->text();
        // Control keys, Enter and the Ctrl shortcuts; a letter with Alt that no command took
        // would be typed, so it is held too.
        if (box->isReadOnly() || typed.isEmpty() || !typed.at(0).isPrint() ||
            (key->modifiers() & (Qt::ControlModifier | Qt::MetaModifier)))
            return false;
        return !takes(box, typed);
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

    // Before the form reads the box: a number with more decimals than its format shows, where
    // the format rounds, shows rounded (half away from zero, on the digits as typed); "-0"
    // shows without its minus.
    void settle(QLineEdit* box) const {
        std::optional<Reading> r = readNumber(box->text());
        if (!r)
            return;
        const int shown = shownDecimalsNow();
        if (rounds() && shown >= 0 && r->fraction.size() > shown) {
            QString digits = r->whole + r->fraction.left(shown);
            bool carry = r->fraction.at(shown) >= u'5';
            for (qsizetype i = digits.size() - 1; carry && i >= 0; --i) {
                carry = digits[i] == u'9';
                digits[i] = carry ? u'0' : QChar(digits[i].unicode() + 1);
            }
            if (carry)
                digits.prepend(u'1');
            r->whole = digits.first(digits.size() - shown);
            r->fraction = digits.sliced(digits.size() - shown);
            while (r->whole.startsWith(u'0'))
                r->whole.remove(0, 1);
            while (r->fraction.endsWith(u'0'))
                r->fraction.chop(1);
            const double value = r->isZero() ? 0.0 : r->value();
            QString text;
            try {
                text = textOf(value);
            } catch (const std::exception&) {
            }
            box->setText(text.isEmpty() ? r->plain() : text);
            return;
        }
        if (r->negative && r->isZero())
            box->setText(box->text().remove(u'-'));
    }

    NumberKind kind;
    NumberFlags flags;
    QString caption;
    std::function<QString(double)> shownText;
};

// Tells the box that its text is no number within the rule, so that it finishes no editing
// (editingFinished, on Enter or leaving) with it.
class NumberValidator : public QValidator {
public:
    NumberValidator(const NumberBox* rule, QObject* parent) : QValidator(parent), m_rule(rule) {}
    State validate(QString& input, int&) const override {
        return m_rule->check(input) == NumberCheck::Number ? Acceptable : Intermediate;
    }

private:
    const NumberBox* m_rule;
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

// The marked boxes inside root that a save (or the line's accept) checks.
QList<QLineEdit*> checkedBoxes(const QWidget* root, bool lineEntry) {
    QList<QLineEdit*> checked;
    if (!root)
        return checked;
    const QList<QLineEdit*> boxes = root->findChildren<QLineEdit*>();
    for (QLineEdit* box : boxes) {
        const NumberBox* rule = ruleOf(box);
        // A box the form has locked (read-only, or disabled itself rather than with its page)
        // holds what the form put there; the user could not put it right.
        if (!rule || rule->flags.testFlag(NumberFlag::LineEntry) != lineEntry ||
            box->isReadOnly() || box->testAttribute(Qt::WA_ForceDisabled) ||
            hiddenByForm(box, root))
            continue;
        checked << box;
    }
    return checked;
}

}  // namespace

void markNumberBox(QLineEdit* box, NumberKind kind, NumberFlags flags, const QString& caption) {
    if (!box)
        return;
    delete const_cast<NumberBox*>(ruleOf(box));
    auto* rule = new NumberBox(box, kind, flags, caption);
    box->installEventFilter(rule);
    box->setValidator(new NumberValidator(rule, rule));
    // Text dropped on the box would go in unchecked; a paste takes its place.
    box->setAcceptDrops(false);
}

bool isNumberBox(const QLineEdit* box) {
    return ruleOf(box) != nullptr;
}

std::optional<NumberKind> numberKind(const QLineEdit* box) {
    const NumberBox* rule = ruleOf(box);
    return rule ? std::optional<NumberKind>(rule->kind) : std::nullopt;
}

QString widestNumberText(const QLineEdit* box, int wholeDigits) {
    const NumberBox* rule = ruleOf(box);
    if (!rule)
        return {};
    const NumberLimits l = rule->limits();
    const int whole = std::max(1, std::min(l.wholeDigits, wholeDigits));
    int decimals = rule->shownDecimalsNow();
    if (decimals < 0)
        decimals = l.decimals < 0 ? 2 : std::min(l.decimals, 2);
    const double nines = std::pow(10.0, whole) - std::pow(10.0, -decimals);
    const double value = l.negative ? -nines : nines;
    QString text;
    try {
        text = rule->textOf(value);
    } catch (const std::exception&) {
    }
    return text.isEmpty() ? QString::number(value, 'f', decimals) : text;
}

NumberLimits numberLimits(const QLineEdit* box) {
    const NumberBox* rule = ruleOf(box);
    return rule ? rule->limits() : NumberLimits{};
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
            box->text().trimmed().isEmpty() || rule->check(box->text()) != NumberCheck::Number)
            continue;
        const std::optional<Reading> r = readNumber(box->text());
        if (!r)
            continue;
        try {
            const QString shown = rule->textOf(r->value());
            if (!shown.isEmpty() && shown != box->text())
                box->setText(shown);
        } catch (const std::exception&) {
            // A value its format cannot hold stays as typed.
        }
    }
}

QLineEdit* firstNonNumberBox(const QWidget* root, bool lineEntry) {
    for (QLineEdit* box : checkedBoxes(root, lineEntry)) {
        if (ruleOf(box)->check(box->text()) != NumberCheck::Number)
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
    if (!box) {
        for (QLineEdit* b : checkedBoxes(root, lineEntry))
            ruleOf(b)->settle(b);
        return true;
    }
    const NumberBox* rule = ruleOf(box);
    const NumberLimits limits = rule->limits();
    Dialogs::beep();
    Dialogs::message(numberRefusal(numberBoxCaption(box), rule->check(box->text()), limits),
                     QString::fromLatin1(Module1::kDesktopTitle), MsgIcon::Warning, MsgButtons::Ok,
                     MsgAnswer::Ok, root);
    bringToFront(box);
    box->setFocus(Qt::OtherFocusReason);
    box->selectAll();
    return false;
}

std::optional<double> numberIn(const QLineEdit* box) {
    if (!box)
        return std::nullopt;
    if (box->text().trimmed().isEmpty())
        return 0.0;
    const NumberBox* rule = ruleOf(box);
    if (rule ? rule->check(box->text()) != NumberCheck::Number : !isNumberText(box->text()))
        return std::nullopt;
    const std::optional<Reading> r = readNumber(box->text());
    return r ? std::optional<double>(r->value()) : std::nullopt;
}

std::optional<Money> moneyIn(const QLineEdit* box) {
    if (!numberIn(box))
        return std::nullopt;
    const QString text = box->text().trimmed();
    return text.isEmpty() ? std::optional<Money>(Money()) : Money::parse(text);
}

namespace {

[[noreturn]] void refuseStored(const QLineEdit* box) {
    const NumberBox* rule = ruleOf(box);
    const NumberLimits limits = rule ? rule->limits() : NumberLimits{};
    const NumberCheck check = rule ? rule->check(box->text()) : NumberCheck::NotNumber;
    throw std::invalid_argument(
        numberRefusal(numberBoxCaption(box),
                      check == NumberCheck::Number ? NumberCheck::NotNumber : check, limits)
            .toStdString());
}

}  // namespace

Money storedMoney(const QLineEdit* box) {
    const std::optional<Money> value = moneyIn(box);
    if (!value)
        refuseStored(box);
    return *value;
}

}  // namespace desk
