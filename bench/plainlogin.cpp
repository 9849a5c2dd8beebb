// plainlogin: the plain program that desktopbench launches beside the desktop program, a small
// program of its own linked to Qt Widgets and SQLite alone, that does the desktop's start-up
// work to its login the plain way: the company file opened through the SQLite C API, its user
// table read, and a plain dialog with the login window's controls (the same captions, boxes and
// button in the same grid) of the size given, shown; once it is painted the program prints
// "shown <CLOCK_MONOTONIC ns> <painted> <width> <height> <user+sys CPU ns>" and ends.
//
//   plainlogin <company file> <width> <height>

#include <sqlite3.h>
#include <QApplication>
#include <QDate>
#include <QDialog>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QTime>
#include <cstdio>
#include <cstdlib>

#include "ShowAndTell.h"

namespace {

// The user ids of userinfo, -1 when the file or the table cannot be read.
int readUsers(const char* path) {
    sqlite3* db = nullptr;
    int users = -1;
    if (sqlite3_open_v2(path, &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
        sqlite3_stmt* s = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT uid FROM userinfo", -1, &s, nullptr) == SQLITE_OK) {
            users = 0;
            while (sqlite3_step(s) == SQLITE_ROW)
                users += sqlite3_column_text(s, 0) != nullptr;
        }
        sqlite3_finalize(s);
    }
    sqlite3_close(db);
    return users;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: plainlogin <company file> <width> <height>\n");
        return 2;
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (readUsers(argv[1]) < 0) {
        std::fprintf(stderr, "plainlogin: no user table in %s\n", argv[1]);
        return 1;
    }
    QApplication app(argc, argv);
    QDialog login;
    login.setWindowTitle(QStringLiteral("Quillory Login"));
    auto* grid = new QGridLayout(&login);
    const auto label = [&](const QString& text, int row, int column, int span = 1) {
        grid->addWidget(new QLabel(text, &login), row, column, 1, span);
    };
    const QDate today = QDate::currentDate();
    label(QStringLiteral("Date:"), 0, 0);
    label(today.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" (") +
              QLocale::c().dayName(today.dayOfWeek()) + QStringLiteral(" )"),
          0, 1);
    label(QStringLiteral("Time :"), 1, 0);
    label(QLocale::c().toString(QTime::currentTime(), QStringLiteral("hh:mm AP")), 1, 1);
    label(QStringLiteral("** Please Check Date And Time"), 2, 0, 2);
    label(QStringLiteral("User ID"), 3, 0);
    grid->addWidget(new QLineEdit(&login), 3, 1);
    label(QStringLiteral("Password"), 4, 0);
    auto* password = new QLineEdit(&login);
    password->setEchoMode(QLineEdit::Password);
    grid->addWidget(password, 4, 1);
    grid->addWidget(new QPushButton(QStringLiteral("OK"), &login), 5, 1);
    label(QStringLiteral("Data : ") + QString::fromLocal8Bit(argv[1]), 6, 0, 2);
    label(QStringLiteral("0 user(s) currently connected"), 7, 0, 2);
    login.resize(std::atoi(argv[2]), std::atoi(argv[3]));
    bench::showAndTell(login);
    return 0;
}
