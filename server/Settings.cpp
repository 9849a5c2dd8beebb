// Screen settings shared by every workstation: a grid's column values and an option group's
// settings, one row each, found by name.
#include "server/SettingRow.h"
#include "server/clsServer.h"

namespace {

QStringList numberedColumns(const QString& stem, int count) {
    QStringList names{QStringLiteral("form_name")};
    for (int i = 1; i <= count; ++i)
        names << stem + QStringLiteral("%1").arg(i, 2, 10, QLatin1Char('0'));
    return names;
}

}  // namespace

QString clsServer::Update_GridColWidth(const QString& argGridName, const Recordset& rstBlank) {
    static const QStringList columns = numberedColumns(QStringLiteral("col_width"), 20);
    return saveSettingRow(*this, QStringLiteral("set_gridwidth"), QStringLiteral("form_name"),
                          argGridName, rstBlank, columns, {});
}

QString clsServer::Update_DefaultSetting(const QString& argFormName, const Recordset& rstBlank) {
    static const QStringList columns = numberedColumns(QStringLiteral("setting"), 5);
    return saveSettingRow(*this, QStringLiteral("set_default"), QStringLiteral("form_name"),
                          argFormName, rstBlank, columns, {});
}
