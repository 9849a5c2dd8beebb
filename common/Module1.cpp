/*
 * Gives the forms their shared helpers for messages, typing, formats and field checks. Two kinds
 * of state last between calls: the titles, read each time a box is shown, and the two money
 * formats, which formatUnitCost and formatAmount read at each call, so they must be set before the
 * first amount is formatted. Checks that refuse a field beep, show a box and then move the focus.
 * Conversions from text meet in numericValue, which toNumber and controlValue build on.
 */
#include "common/Module1.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QWidget>

#include "base/Dates.h"
#include "base/IniFile.h"
#include "base/NumberFormat.h"
#include "base/Recordset.h"
#include "base/SqlText.h"
#include "ui/DateMaskEdit.h"
#include "ui/Dialogs.h"
#include "ui/Focus.h"
#include "ui/WindowPlacement.h"

namespace Module1 {

QString gUnitCostFormat;
QString gAmountFormat;

namespace {

QString g_messageTitle = QString::fromLatin1(kReportTitle);
// Stays unset until setProgramTitle is called, so the application name is looked up at the time of
// asking and may itself be set late.
std::optional<QString> g_programTitle;

const QString kTierFormat = QStringLiteral("###,###.00");

void focusBox(QWidget* box) {
    if (box)
        box->setFocus(Qt::OtherFocusReason);
}

}  // namespace

QString messageTitle() {
    return g_messageTitle;
}

void setMessageTitle(const QString& title) {
    g_messageTitle = title;
}

QString programTitle() {
    return g_programTitle.value_or(QCoreApplication::applicationName());
}

void setProgramTitle(const QString& title) {
    g_programTitle = title;
}

void showErrorMessage(int code, const QString& errorText) {
    Dialogs::beep();
    QString text;
    MsgIcon icon = MsgIcon::None;
    switch (code) {
        case 1:
            text = QStringLiteral("Error ! ") + errorText +
                   QStringLiteral(" Press OK to Continue ...");
            icon = MsgIcon::Warning;
            break;
        case 2:
            text = QStringLiteral("No record selected !");
            icon = MsgIcon::Information;
            break;
        case 3:
            text = QStringLiteral("Error occured! Error Msg: ") + errorText +
                   QStringLiteral(". Cancel this transaction then try again!");
            icon = MsgIcon::Critical;
            break;
        case 4:
            text = QStringLiteral("Error Msg: ") + errorText +
                   QStringLiteral(" Please try again after few seconds..");
            icon = MsgIcon::Critical;
            break;
        case 5:
            text = QStringLiteral("Cannot display detail information! Source Form is in use!");
            break;
        default:
            return;
    }
    Dialogs::message(text, messageTitle(), icon, MsgButtons::Ok, MsgAnswer::Ok);
}

void centerForm(QWidget* form) {
    // Forms call this while they are being built, before their layout has its size: centre
    // them when they are shown (and now, when one is on the screen already).
    if (!form)
        return;
    if (form->isVisible())
        WindowPlacement::centre(form);
    WindowPlacement::centreWhenShown(form);
}

void sendTabKey(QWidget* from, int* keyAscii) {
    Focus::next(from);
    if (keyAscii)
        *keyAscii = 0;
}

void Fix_Quote(QString& text) {
    if (text.contains(u'\''))
        text = sql::fixQuote(text);
}

// In mode 2, "new y" with the caret at 5 has a blank at index 3, so the y at index 4 becomes Y.
// The tests on caret keep both indexes inside the text.
CaseResult applyTextCase(const QString& text, int caret, int mode) {
    CaseResult r{text, caret};
    switch (mode) {
        case 1:
            r.text = text.toUpper();
            break;
        case 2:
            // caret counts the characters before it: the one just typed is text[caret - 1].
            if (caret > 1 && caret <= text.size() && text.at(caret - 2) == u' ')
                r.text[caret - 1] = text.at(caret - 1).toUpper();
            else if (caret == 1 && !text.isEmpty())
                r.text[0] = text.at(0).toUpper();
            break;
        case 3:
            if (text.size() == 1) {
                r.text = text.toUpper();
                r.caret = 1;
            }
            break;
        default:
            break;
    }
    return r;
}

void setTextCase(QLineEdit* box, int mode) {
    if (!box)
        return;
    const CaseResult r = applyTextCase(box->text(), box->cursorPosition(), mode);
    // setText emits textChanged, which under keepTextCase calls this function again. The second
    // pass finds nothing to change, and this test ends the round there. The caret is put back
    // afterwards because setText moves it to the end.
    if (r.text != box->text())
        box->setText(r.text);
    box->setCursorPosition(r.caret);
}

void keepTextCase(QLineEdit* box, int mode) {
    if (!box)
        return;
    // The box is also the context object, so the connection ends with it and the lambda cannot run
    // on a deleted box.
    QObject::connect(box, &QLineEdit::textChanged, box, [box, mode] { setTextCase(box, mode); });
}

QString nullToEmpty(const QVariant& value) {
    if (!value.isValid() || value.isNull())
        return {};
    return value.toString();
}

QString getAppPath() {
    QString path = QCoreApplication::applicationDirPath();
    // Qt gives the folder without a closing slash, except for a root folder, which already ends in
    // one.
    if (!path.endsWith(u'/'))
        path += u'/';
    return path;
}

// The path comes last here but first in IniFile::read.
QString readIniValue(const QString& section, const QString& key, const QString& path) {
    return IniFile::read(path, section, key);
}

std::optional<QString> formatDateText(const QString& date) {
    return Dates::formatDateText(date);
}

QString formatDateText(QDate date) {
    return Dates::formatMdy(date, true);
}

void highlightField(QWidget* field) {
    Focus::highlight(field);
}

void unhighlightField(QWidget* field) {
    Focus::unhighlight(field);
}

MoneyFormats moneyFormatsFor(std::optional<int> decimals) {
    if (!decimals)
        return {};
    switch (*decimals) {
        case 3:
            return {QStringLiteral("###,###.000"), QStringLiteral("###,###.00#")};
        case 4:
            return {QStringLiteral("###,###.0000"), QStringLiteral("###,###.00##")};
        default:
            return {QStringLiteral("###,###.00"), QStringLiteral("###,###.00")};
    }
}

QString formatUnitCost(double value) {
    return NumberFormat::format(value, gUnitCostFormat);
}

QString formatAmount(double value) {
    return NumberFormat::format(value, gAmountFormat);
}

QString formatTierCommission(double value) {
    return NumberFormat::format(value, kTierFormat);
}

QString formatTierPrice(double value) {
    return NumberFormat::format(value, kTierFormat);
}

// Numeric types convert directly; whatever is left goes through its text. " 1,250.50 " gives
// 1250.5, while "abc" and an empty text give 0, so a caller that must tell zero from no number
// needs numericValue.
double toNumber(const QVariant& value) {
    if (!value.isValid() || value.isNull())
        return 0;
    switch (value.metaType().id()) {
        case QMetaType::Bool:
            // A true Boolean is -1 as a number, as the forms' checks expect.
            return value.toBool() ? -1 : 0;
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
        case QMetaType::Double:
        case QMetaType::Float:
            return value.toDouble();
        default:
            break;
    }
    // Money is a registered type whose id is not a compile-time constant, so it cannot be a case
    // label above.
    if (value.metaType() == QMetaType::fromType<Money>())
        return value.value<Money>().toDouble();
    return numericValue(value.toString()).value_or(0);
}

// Commas are dropped wherever they stand, so "1,2,3" reads as 123. The decimal sign is the point
// whatever the system's locale, and exponent forms such as "1e3" are numbers too.
std::optional<double> numericValue(const QString& text) {
    QString t = text.trimmed();
    t.remove(u',');
    bool ok = false;
    const double d = t.toDouble(&ok);
    return ok ? std::optional<double>(d) : std::nullopt;
}

double controlValue(const QLineEdit* box) {
    return box ? toNumber(box->text()) : 0;
}

bool validateDateField(QLineEdit* box, int required) {
    if (!box)
        return false;
    QString text = box->text().trimmed();
    auto* dateBox = qobject_cast<DateMaskEdit*>(box);
    // A masked box decides for itself whether it is blank; its text then counts as empty, whatever
    // characters it reports.
    if (dateBox && dateBox->isBlank())
        text.clear();
    box->setText(text);
    if (text.isEmpty())
        box->setCursorPosition(0);
    if (text.isEmpty()) {
        if (required != 1)
            return true;
        Dialogs::beep();
        Dialogs::message(QStringLiteral("Date required here!"), QStringLiteral("Date Required"),
                         MsgIcon::Warning, MsgButtons::Ok, MsgAnswer::Ok);
        focusBox(box);
        return false;
    }
    // The digits are cut by position, so month and day need two each. "01/05/98" becomes "010598",
    // is rebuilt as "01/05/98" and is written back as 01/05/1998.
    text.remove(u'/');
    const QString rebuilt = text.mid(0, 2) + u'/' + text.mid(2, 2) + u'/' + text.mid(4, 4);
    const QDate date = Dates::parseMdy(rebuilt);
    if (date.isValid()) {
        box->setText(Dates::formatMdy(date, true));
        return true;
    }
    Dialogs::beep();
    Dialogs::message(QStringLiteral("Date or Date format is incorrect ! Correct Ex. For "
                                    "01/05/1998 -> Enter 010598 or 01/05/98 !"),
                     messageTitle(), MsgIcon::Information, MsgButtons::Ok, MsgAnswer::Ok);
    box->clear();
    box->setCursorPosition(0);
    focusBox(box);
    return false;
}

// True means the field is missing, the reverse of validateDateField, where true means the box may
// be used. A null box gives false in both, which here reads as nothing missing.
bool requireField(QLineEdit* box, const QString& label, QWidget* focusTo) {
    if (!box)
        return false;
    box->setText(box->text().trimmed());
    if (!box->text().isEmpty())
        return false;
    Dialogs::beep();
    Dialogs::message(label.isEmpty() ? QStringLiteral("Blank not allowed here! ")
                                     : label + QStringLiteral(" is required ! "),
                     messageTitle(), MsgIcon::Warning, MsgButtons::Ok, MsgAnswer::Ok);
    focusBox(focusTo ? focusTo : box);
    return true;
}

QString replaceText(QString& text, const QString& searched, const QString& replacement) {
    // An empty search text would match between all characters, so it is turned away before any
    // replacing.
    if (searched.isEmpty())
        return text;
    if (replacement.contains(searched)) {
        text.replace(searched, replacement);
        return text;
    }
    // Starting again from the front also catches matches that a replacement creates. Turning two
    // blanks into one in "a", three blanks, "b" first leaves two blanks, then one; a single pass
    // would stop at two.
    for (qsizetype at = text.indexOf(searched); at >= 0; at = text.indexOf(searched))
        text.replace(at, searched.size(), replacement);
    return text;
}

void digitsOnlyKeyPress(int& keyAscii) {
    const bool passes = keyAscii == 13 || keyAscii == 8 || (keyAscii >= '0' && keyAscii <= '9');
    if (!passes)
        keyAscii = 0;
}

// The list has 20 entries even without a row, so an entry's position is its column number less
// one: col_width03 is at index 2. A stored 1500 gives 1.5, and a stored 0 is a width of 0, not a
// missing one.
QList<std::optional<double>> storedGridWidths(const Recordset& row) {
    QList<std::optional<double>> widths;
    const bool hasRow = !row.bof() && !row.eof();
    for (int i = 1; i <= 20; ++i) {
        const QString field = QStringLiteral("col_width%1").arg(i, 2, 10, QLatin1Char('0'));
        std::optional<double> width;
        if (hasRow && row.hasField(field)) {
            bool ok = false;
            const double stored = row.text(field).trimmed().toDouble(&ok);
            if (ok && stored >= 0)
                width = stored / 1000.0;
        }
        widths.append(width);
    }
    return widths;
}

}  // namespace Module1
