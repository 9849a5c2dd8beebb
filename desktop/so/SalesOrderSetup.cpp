#include "desktop/so/SalesOrderSetup.h"

#include "base/Recordset.h"
#include "common/Module1.h"

namespace sosetup {

namespace {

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
    for (int c = 1; c <= 20; ++c)
        text += u'|' + row.text(widthField(c));
    return text + u'|';
}

ItemInputOptions itemInputOptions(const QString& setting01) {
    const QStringList f = setting01.split(u'|');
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

}  // namespace sosetup
