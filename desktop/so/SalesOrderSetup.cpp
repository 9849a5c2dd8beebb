/*
 * Turns stored rows of set_gridwidth and set_default into the state a sales form's line entry
 * starts with. loadLineEntrySetup runs the queries and hands each row to a converter that touches
 * no widget (tabStops, groupWidthText, itemInputOptions). It applies part of the result to the
 * form and the grid, part to the global desk::gInvoiceNumberStyles, and returns the rest. A
 * missing row, or one without the probed column, leaves what was there before. defaultRemark
 * stands apart and reads the ini file.
 */
#include "desktop/so/SalesOrderSetup.h"

#include <QLabel>
#include <QLineEdit>

#include "base/Recordset.h"
#include "common/Module1.h"
#include "desktop/DesktopState.h"
#include "desktop/GridWidths.h"
#include "desktop/Lookup.h"
#include "desktop/so/OrderLineGrid.h"
#include "server/clsServer.h"
#include "ui/grid/SpreadGrid.h"

namespace sosetup {

namespace {

// The number is padded with zeros to two digits: 1 gives col_width01, 12 gives col_width12.
QString widthField(int column) {
    return QStringLiteral("col_width%1").arg(column, 2, 10, QChar(u'0'));
}

}  // namespace

QStringList tabStops(const Recordset& row) {
    QStringList boxes;
    for (const TabStopBox& b : kTabStopBoxes) {
        const QString value = row.text(widthField(b.column)).trimmed();
        bool ok = false;
        const double v = value.toDouble(&ok);
        if (!(ok && v == 0))
            boxes << QString::fromLatin1(b.box);
    }
    return boxes;
}

QString groupWidthText(const Recordset& row) {
    QString text;
    // An empty value still gets its bar, because so_GroupInput::setGridWidth finds a column by
    // counting bars: 1200, nothing, 800 begin "|1200||800".
    for (int c = 1; c <= 20; ++c)
        text += u'|' + row.text(widthField(c));
    return text + u'|';
}

ItemInputOptions itemInputOptions(const QString& setting01) {
    const QStringList f = setting01.split(u'|');
    // A flag is on for exactly "1", and one past the end of a short setting is off: "1|0|1" turns
    // on the first and third.
    auto on = [&](int i) { return f.size() > i && f[i] == u"1"; };
    return {on(0), on(1), on(2), on(3), on(4)};
}

QString defaultRemark(const QString& iniPath) {
    const QString section = QStringLiteral("DefaultRemark");
    const QString l1 = Module1::readIniValue(section, QStringLiteral("Line1"), iniPath);
    const QString l2 = Module1::readIniValue(section, QStringLiteral("Line2"), iniPath);
    const QString l3 = Module1::readIniValue(section, QStringLiteral("Line3"), iniPath);
    const QString crlf = QStringLiteral("\r\n");
    if (!l3.isEmpty())
        return l1 + crlf + l2 + crlf + l3;
    if (!l2.isEmpty())
        return l1 + crlf + l2;
    return l1;
}

LineEntrySetup loadLineEntrySetup(QWidget* form, grid::SpreadGrid& grid, QLabel* lblColor,
                                  QLabel* lblSize, const LineEntryRows& rows) {
    LineEntrySetup setup;
    auto read = [](const char* table, const QString& formName) {
        return desk::gServer->Get_sqlResult(
            QStringLiteral("SELECT * FROM %1 WHERE form_name = ?").arg(QLatin1String(table)),
            {formName});
    };
    const Recordset tabs = read("set_gridwidth", rows.tabStops);
    if (!tabs.eof() && tabs.hasField(u"col_width01")) {
        // A box that is no Tab stop still takes focus by mouse click, and a box the form lacks is
        // skipped.
        const QStringList stops = tabStops(tabs);
        for (const TabStopBox& b : kTabStopBoxes)
            if (auto* w = form->findChild<QLineEdit*>(QString::fromLatin1(b.box)))
                w->setFocusPolicy(stops.contains(QString::fromLatin1(b.box)) ? Qt::StrongFocus
                                                                             : Qt::ClickFocus);
    }
    const Recordset group = read("set_gridwidth", QStringLiteral("fgridgroupso"));
    if (!group.eof() && group.hasField(u"col_width01"))
        setup.groupWidths = groupWidthText(group);
    const Recordset defaults = read("set_default", QStringLiteral("sodefault"));
    if (!defaults.eof() && defaults.hasField(u"setting01")) {
        setup.options = itemInputOptions(defaults.text(u"setting01"));
        desk::gInvoiceNumberStyles = setup.options.invoiceNumberStyles;
    }

    const QString rowCaption = desk::gRowDesc.isEmpty() ? QStringLiteral("Color") : desk::gRowDesc;
    const QString colCaption = desk::gColDesc.isEmpty() ? QStringLiteral("Size") : desk::gColDesc;
    grid.setText(3, 0, rowCaption);
    grid.setText(4, 0, colCaption);
    // The design widths fit the longest values; the widths the user saved hold as saved.
    solines::fitColumns(grid);
    Module1::applyGridWidths(grid, rows.gridWidths);
    lblColor->setText(rowCaption);
    lblSize->setText(colCaption);
    setup.itemLookupByNo = Module1::getLookupDefinition(rows.lookupByNo);
    setup.itemLookupByDesc = Module1::getLookupDefinition(rows.lookupByDesc);
    return setup;
}

}  // namespace sosetup
