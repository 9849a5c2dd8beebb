// Screen settings shared by every workstation: a grid's column values and an option group's
// settings, one row each, found by name.
#include "server/Posting.h"
#include "server/PostingRights.h"
#include "server/SettingRow.h"
#include "server/clsServer.h"

namespace {

// Puts the key column form_name first, then the stem with a two-digit number counted from 01:
// "setting" and 5 give form_name and setting01 to setting05.
QStringList numberedColumns(const QString& stem, int count) {
    QStringList names{QStringLiteral("form_name")};
    for (int i = 1; i <= count; ++i)
        names << stem + QStringLiteral("%1").arg(i, 2, 10, QLatin1Char('0'));
    return names;
}

}  // namespace

QString clsServer::Update_GridColWidth(const QString& argGridName, const Recordset& rstBlank) {
    const PostingRights::Operation operation(*this, __func__);
    // Built on the first call and reused afterwards. It includes form_name, which is how a newly
    // added row gets its key from rstBlank.
    static const QStringList columns = numberedColumns(QStringLiteral("col_width"), 20);
    return saveSettingRow(*this, QStringLiteral("set_gridwidth"), QStringLiteral("form_name"),
                          argGridName, rstBlank, columns, {});
}

QString clsServer::Update_DefaultSetting(const QString& argFormName, const Recordset& rstBlank) {
    const PostingRights::Operation operation(*this, __func__);
    static const QStringList columns = numberedColumns(QStringLiteral("setting"), 5);
    return saveSettingRow(*this, QStringLiteral("set_default"), QStringLiteral("form_name"),
                          argFormName, rstBlank, columns, {});
}

namespace {

// What one item row and column usage changes: the default lookup variant and the widths of two
// sets of grids.
struct UsageChoice {
    const char* usage;
    const char* lookup;  // the set_lookup variant made the default
    // The three widths go to col_width02, col_width03 and col_width04, in that order; setWidths
    // binds them by position.
    const char* documentWidths[3];
    const char* creditWidths[3];
};

// Within a usage the three widths add up to the same total: 20500 for the document grids (10000 +
// 5500 + 5000 in usage "1") and 28500 for the credit grids. A changed width has to be balanced by
// another to keep that total.
constexpr UsageChoice kUsages[] = {
    {"0", "Item Lookup Standard", {"20500", "0", "0"}, {"28500", "0", "0"}},
    {"1", "Item Lookup with Item Row & Col", {"10000", "5500", "5000"}, {"18000", "5500", "5000"}},
    {"2", "Item Lookup with Item Col", {"15000", "0", "5500"}, {"23000", "0", "5500"}},
};

constexpr const char* kItemLookups[] = {"Item_lookupByItemNo-001", "item_lookupbydesc-001"};
constexpr const char* kDocumentGrids[] = {"fGridGroupPo", "fGridGroupSo", "fGridPo",
                                          "fGridSo",      "fGridPoinv",   "fGridSoinv"};
constexpr const char* kCreditGrids[] = {"fGridPocrd", "fGridSocrd"};

}  // namespace

// Switches the item usage as a whole: the default variant of both item lookups, the widths of the
// grids and the "itemdefault" settings row are all written inside one transact call.
QString clsServer::Update_ItemDefault(const QString& argUsage, const Recordset& rstBlank) {
    const PostingRights::Operation operation(*this, __func__);
    const UsageChoice* choice = nullptr;
    // The usage must match exactly. An empty text or "3" leaves choice null and is answered with
    // an error before anything is written.
    for (const UsageChoice& c : kUsages) {
        if (argUsage == QLatin1String(c.usage))
            choice = &c;
    }
    if (!choice)
        return QStringLiteral("Error : Item Row,Column Usage : ") + argUsage +
               QStringLiteral(" not found ! Update canceled !");
    static const QStringList columns = numberedColumns(QStringLiteral("setting"), 5);
    prepare(CursorGroup::Server);
    return Posting::transact(*this, QStringLiteral("System Default Setting"), [&](Connection& db) {
        const QString lookup = QString::fromLatin1(choice->lookup);
        for (const char* uid : kItemLookups) {
            const QString id = QString::fromLatin1(uid);
            // All variants of the lookup are cleared before the chosen one is marked. In the
            // opposite order the clearing would wipe out the new default as well.
            db.execute(QStringLiteral("UPDATE set_lookup SET defaultflag = 0 WHERE uid = ?"), {id});
            // A lookup without the chosen variant would be left without a default.
            if (db.execute(QStringLiteral(
                               "UPDATE set_lookup SET defaultflag = 1 WHERE uid = ? AND uname = ?"),
                           {id, lookup}) == 0)
                throw Posting::Refusal(QStringLiteral("Error : Lookup ") + id +
                                       QStringLiteral(" has no row ") + lookup +
                                       QStringLiteral(" ! Update canceled !"));
        }
        auto setWidths = [&](const char* grid, const char* const(&widths)[3]) {
            // A grid without a row keeps its designed widths.
            db.execute(QStringLiteral("UPDATE set_gridwidth SET col_width02 = ?, col_width03 = ?, "
                                      "col_width04 = ? WHERE form_name = ?"),
                       {QString::fromLatin1(widths[0]), QString::fromLatin1(widths[1]),
                        QString::fromLatin1(widths[2]), QString::fromLatin1(grid)});
        };
        for (const char* grid : kDocumentGrids)
            setWidths(grid, choice->documentWidths);
        for (const char* grid : kCreditGrids)
            setWidths(grid, choice->creditWidths);

        const QString name = QStringLiteral("itemdefault");
        Recordset row =
            db.openTable(QStringLiteral("set_default"), QStringLiteral("form_name = ?"), {name});
        if (row.eof())
            row.addNew();
        Recordset source = rstBlank;
        source.moveFirst();
        // The key is the fixed name, and the loop below skips form_name, so whatever name rstBlank
        // carries cannot turn this row into another form's settings.
        row.setValue(u"form_name", name);
        for (const QString& c : columns)
            if (c != u"form_name")
                row.setValue(c, source.value(c));
        row.update();
    });
}
