#pragma once

#include <QString>
#include <QStringList>
#include <functional>

#include "base/Recordset.h"

class clsServer;

// Runs inside the save's transaction on the stored row, read for update (eof when there is
// none), before anything is written; a Posting::Refusal it throws is the save's answer.
using SettingRowCheck = std::function<void(const Recordset& stored)>;

// The save of a one-row setting found by its name (a number source, a grid's widths, an option
// group): added when missing, else the first row found is changed; the listed columns are
// copied from the first row of the caller's record set; one transaction of its own.
QString saveSettingRow(clsServer& server, const QString& table, const QString& keyColumn,
                       const QString& keyValue, const Recordset& from, const QStringList& columns,
                       const QString& caption, const SettingRowCheck& check = {});
