/*
 * Turns typed amounts and day counts, and stored percentages, into the text their boxes show,
 * keeping no state between calls.
 */
#include "desktop/ar/CodeFields.h"

#include <QLineEdit>
#include <QRegularExpression>

#include "base/NumberFormat.h"
#include "common/Module1.h"

namespace codefields {

namespace {

// Numeric as the entry boxes read numbers: blanks around it and thousands commas allowed.
bool numeric(const QString& text, double* value) {
    QString t = text.trimmed();
    // "1,234.5" is read as 1234.5; commas are dropped wherever they stand.
    t.remove(u',');
    bool ok = false;
    *value = t.toDouble(&ok);
    return ok && !t.isEmpty();
}

}  // namespace

void rewriteAmount(QLineEdit* box) {
    double value = 0;
    box->setText(numeric(box->text(), &value) ? Module1::formatAmount(value) : QString());
}

int leadingNumber(const QString& text) {
    static const QRegularExpression lead(QStringLiteral(R"(^\s*([-+]?\d+))"));
    const QRegularExpressionMatch m = lead.match(text);
    if (!m.hasMatch())
        return 0;
    bool ok = false;
    const int value = m.captured(1).toInt(&ok);
    // Digits too long for an int make toInt fail, so they give 0 just as text without a leading
    // number does.
    return ok ? value : 0;
}

void rewriteDays(QLineEdit* box) {
    box->setText(QString::number(leadingNumber(box->text())));
}

QString percentText(const QString& stored) {
    if (stored.trimmed().isEmpty())
        return {};
    return NumberFormat::format(stored.toDouble(), u"###.00");
}

}  // namespace codefields
