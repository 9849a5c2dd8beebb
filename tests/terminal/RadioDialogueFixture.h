#pragma once

#include <QDir>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>

#include "../support/CompanyUser.h"
#include "../support/TestDatabase.h"
#include "server/clsServer.h"
#include "terminal/radiolink/TerminalDialogue.h"

// The terminal dialogue on a company database of its own with a program folder that holds the
// queue and void folders; the screens it sends are kept in order.
struct RadioDialogueFixture {
    struct Screen {
        int terminal;
        QString command;
        QString promptId;
        QString text;
    };

    TestDatabase db;
    QTemporaryDir folder;
    clsServer server;
    QList<Screen> sent;
    QStringList reported;  // what the host's status line was told
    std::unique_ptr<TerminalDialogue> dialogue;

    RadioDialogueFixture() {
        QDir(folder.path()).mkdir(QStringLiteral("ordqueue"));
        QDir(folder.path()).mkdir(QStringLiteral("ordvoid"));
        server.setDataSource(db.dataSource());
        // The items of a test are entered through the item posting.
        testsupport::signInAs(server, db.db(), QStringLiteral("PC1"), QStringLiteral("ANN"));
        dialogue = std::make_unique<TerminalDialogue>(
            folder.path(), server,
            [this](int t, const QString& c, const QString& id, const QString& text) {
                sent << Screen{t, c, id, text};
            });
        dialogue->setReport([this](const QString& text) { reported << text; });
    }

    void item(const QString& uid, const QString& uname, const QString& upc, double price = 1,
              double stock = 0, const QVariant& m2 = 0) {
        db.db().execute(
            QStringLiteral("INSERT INTO item (uid, itemrow, itemcol, uname, upcno, price, stock, "
                           "m2, m3, m4) VALUES (?, '', '', ?, ?, ?, ?, ?, 0, 0)"),
            {uid, uname, upc, price, stock, m2});
    }
    void customer(const QString& uid, const QString& uname, const QString& tel,
                  const QString& level = {}) {
        db.db().execute(
            QStringLiteral(
                "INSERT INTO customer (uid, uname, tel, pricelevel) VALUES (?, ?, ?, ?)"),
            {uid, uname, tel, level});
    }

    TerminalDialogue::Slot& slot(int t) { return dialogue->slot(t); }
    int code(int t) { return TerminalDialogue::code(slot(t)); }
    // An answer the dialogue takes as new: "D" while the digit is "0", "E" while it is "1".
    void say(int t, const QString& data) {
        dialogue->IncomingData(t, data,
                               slot(t).seq == u"1" ? QStringLiteral("E") : QStringLiteral("D"),
                               slot(t).promptId);
    }
    QString last() const { return sent.isEmpty() ? QString() : sent.last().text; }
    QString path(const QString& name) const { return QDir(folder.path()).filePath(name); }
    QStringList orderLines(int t) const {
        QFile f(path(QStringLiteral("Terminal%1.txt").arg(t)));
        if (!f.open(QIODevice::ReadOnly))
            return {};
        return QString::fromLatin1(f.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    }
    // Log-in, start menu answered, customer found: the terminal is at the item scan.
    void toItems(int t, const QString& customerNo) {
        dialogue->Login(t);
        say(t, QStringLiteral("1"));
        say(t, customerNo);
        QCOMPARE(code(t), 2);
    }
};
