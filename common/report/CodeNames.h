#pragma once

#include <QHash>
#include <QString>
#include <optional>

class Connection;

// A code table (employee, terms, shipvia) read once into memory: the name of each code, found
// by the code without regard to case as the table's key compares it.
namespace report {

class CodeNames {
public:
    CodeNames() = default;
    // Every uid and uname of the table; throws DbError when it cannot be read.
    static CodeNames load(Connection& connection, const QString& table);

    // The name of a code; nullopt when the table has no such code. A Null name is empty.
    std::optional<QString> name(const QString& code) const;
    // The name, or empty text for a code the table does not have.
    QString nameOrEmpty(const QString& code) const { return name(code).value_or(QString()); }

private:
    QHash<QString, QString> m_names;
};

}  // namespace report
