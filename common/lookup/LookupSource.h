#pragma once

#include <QString>
#include <QVariantList>
#include <functional>

#include "base/Recordset.h"

// What the lookup dialog asks of a program's data object: one Get_ListData fetch and, for the
// stored definitions, one select. The desktop's server object and the report programs' data
// class both serve it, so one dialog serves every program.
namespace lookup {

struct ListRequest {
    QString startId;
    QString startDesc;
    QString selectStr;
    QString tableName;
    QString extendedWhere;
    QString orderBy;
    QString ascDes;
    QString uniqueField;
    QString uniqueFieldOp;
    QString descField;
    QString descFieldOp;
    QString selectedField;
    QString sqlStr;
    QVariantList extendedParams;  // the values of the "?" of extendedWhere or of sqlStr
};

struct LookupSource {
    std::function<Recordset(const ListRequest&)> list;
    std::function<Recordset(const QString& sql, const QVariantList& params)> select;
};

// A source on any data object with the two operations of that name.
template <class Server>
LookupSource sourceOf(Server& server) {
    LookupSource source;
    source.list = [&server](const ListRequest& r) {
        return server.Get_ListData(r.startId, r.startDesc, r.selectStr, r.tableName,
                                   r.extendedWhere, r.orderBy, r.ascDes, r.uniqueField,
                                   r.uniqueFieldOp, r.descField, r.descFieldOp, r.selectedField,
                                   r.sqlStr, r.extendedParams);
    };
    source.select = [&server](const QString& sql, const QVariantList& params) {
        return server.Get_sqlResult(sql, params);
    };
    return source;
}

}  // namespace lookup
