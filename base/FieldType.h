#pragma once

#include <QList>
#include <QString>

// The column types of record sets and of the company database.
enum class FieldType {
    Text,      // text(n): variable text of at most n characters
    LongText,  // long text(n)
    Currency,  // Money, four decimals
    Double,
    DateTime,  // QDateTime, stored "YYYY-MM-DD HH:MM:SS"
    Date,      // QDate, stored "YYYY-MM-DD"
    Time,      // QTime, stored "HH:MM:SS"
    Boolean,   // stored 1 / 0
    Integer,   // 32-bit whole number
};

struct FieldDef {
    QString name;
    FieldType type = FieldType::Text;
    int size = 0;  // declared size of text fields; 0 = not given
};

using FieldList = QList<FieldDef>;

QString fieldTypeName(FieldType type);
