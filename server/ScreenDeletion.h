#pragma once

#include <QString>
#include <QVariantList>
#include <optional>

class Connection;

// A master screen's deletion handed to Delete_A_Record as a statement, "DELETE FROM <table>
// <condition>": the condition is the caller's text. It never runs inside the write: the keys
// of the rows it names are read first, as every statement handed in as text is read (on its
// own, read-only, with every guard of Connection::readOnlyQuery), and the rows are then
// deleted by those keys alone. Whatever the condition calls can take no lock, setting or
// number that outlives the read, and nothing but the rows it names is deleted.
struct ScreenDeletion {
    QString table;      // in lower case, as the statement names it
    QString condition;  // the rest of the statement, as written (" WHERE uid = ?")

    // The deletion the statement is, when it is one of a table by a plain name.
    static std::optional<ScreenDeletion> of(const QString& sql);

    // The key values of the rows the condition names (one list a row, in the order of the
    // table's key columns), read with the statement's params. Throws DbError.
    QList<QVariantList> namedRows(Connection& db, const QVariantList& params) const;
    // Deletes those rows by key; in the caller's transaction. Throws DbError.
    void deleteRows(Connection& db, const QList<QVariantList>& rows) const;
};
