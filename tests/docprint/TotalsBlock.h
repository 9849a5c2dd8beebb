#pragma once

#include <QImage>
#include <QPainter>
#include <QRect>
#include <QString>
#include <QTest>
#include <algorithm>
#include <optional>
#include <variant>
#include <vector>

#include "ui/page/Document.h"
#include "ui/page/PaintPage.h"

// The totals block of an invoice as printed, for the styles that draw their own: its rows, and
// what a taxed or an untaxed invoice's rows must show.

// A row of the block: its label, its amount and the box round both.
struct TotalsRow {
    QString label;
    double amount = 0;
    QRect box;
};

// The number of an amount text ("$ 1,234.50", ".00"); none for any other text.
inline std::optional<double> totalsAmount(QString text) {
    text.remove(u',');
    text.remove(u'$');
    text = text.trimmed();
    bool ok = false;
    const double v = text.toDouble(&ok);
    return ok && text.contains(u'.') ? std::optional<double>(v) : std::nullopt;
}

// The rows of the block on a page, top down: each amount run below top with the nearest label run
// on its line to its left (the two boxes share a band of the line's height).
inline std::vector<TotalsRow> totalsRows(const page::Document& d, int pageNo, int top) {
    const std::vector<page::TextRun> runs = d.textRuns(pageNo);
    std::vector<TotalsRow> rows;
    for (const page::TextRun& amount : runs) {
        const std::optional<double> value = totalsAmount(amount.text);
        if (!value || amount.box.top() < top)
            continue;
        const page::TextRun* label = nullptr;
        for (const page::TextRun& r : runs) {
            const bool sameLine =
                r.box.top() < amount.box.bottom() && r.box.bottom() > amount.box.top();
            if (!sameLine || r.box.right() > amount.box.left() || totalsAmount(r.text) ||
                r.text.trimmed().isEmpty())
                continue;
            if (!label || r.box.right() > label->box.right())
                label = &r;
        }
        if (label)
            rows.push_back({label->text.trimmed(), *value, label->box.united(amount.box)});
    }
    std::sort(rows.begin(), rows.end(),
              [](const TotalsRow& a, const TotalsRow& b) { return a.box.top() < b.box.top(); });
    return rows;
}

// A label without its padding and the colon some styles set after it, in capitals.
inline QString bareTotalsLabel(QString label) {
    if (label.endsWith(u':'))
        label.chop(1);
    return label.trimmed().toUpper();
}

// What an invoice of sub total 90.00 and its tax shows: the rows above the total add up to it,
// the tax a row of its own just before it (none for a tax of 0), the balance row after it where
// asked; every row on the page, one under the other, clear of the page's other texts and rules.
struct TotalsWanted {
    double subTotal = 90;
    double tax = 0;
    QString totalLabel;
    QString balanceLabel;  // empty: no row after the total
};

// QVERIFY's checks of a block; the caller stops on QTest::currentTestFailed().
inline void verifyTotals(const page::Document& d, int pageNo, const std::vector<TotalsRow>& rows,
                         const TotalsWanted& want) {
    QStringList shown;
    for (const TotalsRow& r : rows)
        shown << QStringLiteral("%1 %2").arg(r.label).arg(r.amount, 0, 'f', 2);
    const QByteArray why = shown.join(u", ").toUtf8();
    const auto at = [&](const QString& label) {
        for (std::size_t i = 0; i < rows.size(); ++i)
            if (bareTotalsLabel(rows[i].label) == bareTotalsLabel(label))
                return int(i);
        return -1;
    };
    const int total = at(want.totalLabel);
    QVERIFY2(total > 0, why);
    QCOMPARE(rows[std::size_t(total)].amount, want.subTotal + want.tax);
    QVERIFY2(bareTotalsLabel(rows.front().label) == u"SUB TOTAL", why);
    QCOMPARE(rows.front().amount, want.subTotal);
    const int tax = at(QStringLiteral("Tax"));
    if (want.tax != 0) {
        QVERIFY2(tax == total - 1, why);
        QCOMPARE(rows[std::size_t(tax)].amount, want.tax);
    } else {
        QVERIFY2(tax < 0, why);
    }
    double sum = 0;
    for (int i = 0; i < total; ++i) {
        const TotalsRow& r = rows[std::size_t(i)];
        sum += bareTotalsLabel(r.label).startsWith(u"DISCOUNT") ? -r.amount : r.amount;
    }
    QVERIFY2(qAbs(sum - (want.subTotal + want.tax)) < 0.001, why);
    QCOMPARE(int(rows.size()), total + 1 + (want.balanceLabel.isEmpty() ? 0 : 1));
    if (!want.balanceLabel.isEmpty())
        QCOMPARE(bareTotalsLabel(rows.back().label), bareTotalsLabel(want.balanceLabel));

    const QRect pageRect(QPoint(0, 0), d.page(pageNo).sizeTwips);
    std::vector<int> rules;
    for (const page::Op& op : d.page(pageNo).ops)
        if (const auto* l = std::get_if<page::Line>(&op.what); l && l->from.y() == l->to.y())
            rules.push_back(l->from.y());
    const std::vector<page::TextRun> runs = d.textRuns(pageNo);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const TotalsRow& row = rows[i];
        const QByteArray label = row.label.toUtf8();
        QVERIFY2(pageRect.contains(row.box), label);
        if (i > 0)
            QVERIFY2(row.box.top() >= rows[i - 1].box.bottom(), label);
        // No other text on the row, no rule through its letters.
        for (const page::TextRun& r : runs) {
            const bool own =
                row.box.contains(r.box) && (r.text.trimmed() == row.label || totalsAmount(r.text));
            if (!own && !r.text.trimmed().isEmpty())
                QVERIFY2(!r.box.intersects(row.box), label + " meets " + r.text.toUtf8());
        }
        for (int y : rules)
            QVERIFY2(y < row.box.top() + row.box.height() / 5 ||
                         y > row.box.bottom() - row.box.height() / 5,
                     label);
    }
}

// The page from top (twips) to its foot at 300 dpi into LEDGER_PRINT_PNG's prefix + "-" + name +
// ".png", when that variable names a prefix.
inline void renderTotals(const page::Document& d, int pageNo, int top, const QString& name) {
    const QString prefix = qEnvironmentVariable("LEDGER_PRINT_PNG");
    if (prefix.isEmpty())
        return;
    constexpr double kScale = 300.0 / 1440;
    const QSize size = d.page(pageNo).sizeTwips;
    QImage image(qRound(size.width() * kScale), qRound((size.height() - top) * kScale),
                 QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    page::paintPage(d.page(pageNo), p,
                    QRectF(0, -top * kScale, size.width() * kScale, size.height() * kScale));
    p.end();
    image.save(QStringLiteral("%1-%2.png").arg(prefix, name));
}
