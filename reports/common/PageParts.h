#pragma once

#include <QString>
#include <QStringView>
#include <QVariant>

namespace page {
class PageWriter;
}

namespace report {

// A rule across the page at the current position, ending 60 twips short of the right margin.
void pageRule(page::PageWriter& w);

// A field's amount in the mask given, and its date as mm/dd/yy.
QString fieldMoney(const QVariant& value, QStringView mask);
QString fieldDate(const QVariant& value);

}  // namespace report
