#pragma once

// A company for queued order postings: customer C1 (tax rate 8.25, discount 5, billed and
// shipped to its own address, salesperson S1), taxable item A100 at 8.50, item B200 at 2.00
// and item C300, the sales order numbers from 123, and ANN, an administrator, signed in to the
// desktop on this computer (the user the order terminal posts as); and an order file writer.
#include <QDir>
#include <QFile>
#include <QTest>

#include "../support/CompanyUser.h"
#include "../support/TestDatabase.h"
#include "base/Money.h"
#include "base/Workstation.h"
#include "server/clsServer.h"

struct PostingFixture {
    TestDatabase db;

    PostingFixture() {
        Connection& c = db.db();
        c.execute(QStringLiteral(
            "INSERT INTO customer (uid, uname, address1, address2, city, st, zip, country, "
            "shipto, terms, salesperson, shipvia, taxrate, DcPercent, pricelevel) VALUES "
            "('C1', 'Harbor Supply', '1 Dock St', 'Unit 2', 'Portland', 'ME', '04101', 'USA', "
            "' Same As Bill To', 'NET30', 'S1', 'UPS', 8.25, 5, '')"));
        c.execute(QStringLiteral(
            "INSERT INTO employee (uid, uname, commission) VALUES ('S1', 'Sam', 2.5)"));
        c.execute(QStringLiteral(
            "INSERT INTO item (uid, itemrow, itemcol, uname, price, cost, salesum, taxable, "
            "commission, salesfactor, onso) VALUES "
            "('A100', '', '', 'Anchor bolt', 8.5, 4, 'EA', 1, 1, 1, 0), "
            "('B200', '', '', 'Bracket', 2, 1, 'BX', 0, 0, 1, 0), "
            "('C300', '', '', 'Cable', 3, 1, 'FT', 0, 0, 1, 0)"));
        c.execute(
            QStringLiteral("UPDATE no_setup SET nnextno = 123 WHERE sourcename = 'no_salesorder'"));
        c.execute(QStringLiteral("INSERT INTO loginuser (computername, userid) VALUES (?, 'ANN')"),
                  {Workstation::name()});
        testsupport::addCompanyUser(c, QStringLiteral("ANN"));
    }

    // A server of the test's own posts as the order terminal does: as ANN.
    void signIn(clsServer& server) const {
        server.setIdentity(Workstation::name(), QStringLiteral("ANN"));
    }

    // An order file in the test's folder.
    QString orderFile(const QByteArray& lines, const QString& name = "20240315_142530T3.ord") {
        QDir(db.folder()).mkpath(QStringLiteral("ordqueue"));
        const QString path = db.folder() + QStringLiteral("/ordqueue/") + name;
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly))
            qFatal("cannot write %s", qPrintable(path));
        f.write(lines);
        return path;
    }

    Recordset rows(const QString& sql, const QVariantList& params = {}) {
        return db.db().query(sql, params);
    }
};
