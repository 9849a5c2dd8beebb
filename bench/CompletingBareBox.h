#pragma once

// The reference of a completing key in the item box of the document forms: a bare line edit in a
// window of its own that, at each typed key, completes its text to the first item number that
// begins with it (the completed rest selected), by one seek on the item number's index through
// the SQLite C API, the statement prepared once on a connection already open.

#include <sqlite3.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTabWidget>
#include <QVBoxLayout>
#include <QWidget>
#include <functional>
#include <string>

#include "BenchHarness.h"
#include "RawSqlite.h"

namespace bench {

// A key pressed and released in a box, as the keyboard gives it.
inline void typeKey(QWidget* box, Qt::Key key, const QString& text) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(box, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(box, &release);
}

// The indexed prefix lookup of the first item number that begins with a text: its own connection
// to the company, open, and its statement, prepared once; kept across the boxes that use it, as
// the program keeps its connection.
class FirstItemLookup {
public:
    explicit FirstItemLookup(const QString& companyPath) : raw_(companyPath, false) {
        first_ =
            raw_.prepare("SELECT uid FROM item WHERE uid >= ?1 AND uid < ?2 ORDER BY uid LIMIT 1");
    }

    // Empty when no item number begins with the text. The texts that begin with it, without
    // regard to ASCII case, run from it up to its lower case with the last character raised.
    QString operator()(const QString& typed) {
        std::string to = typed.toLower().toStdString();
        ++to.back();
        bindText(first_, 1, typed.toStdString());
        bindText(first_, 2, to);
        QString found;
        if (sqlite3_step(first_) == SQLITE_ROW)
            found = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(first_, 0)),
                                      sqlite3_column_bytes(first_, 0));
        sqlite3_reset(first_);
        return found;
    }

private:
    RawSqlite raw_;
    sqlite3_stmt* first_ = nullptr;
};

// A shown window with a plain line edit whose every typed key completes its text by the lookup,
// the completed rest selected.
class CompletingBareBox {
public:
    explicit CompletingBareBox(FirstItemLookup& lookup) : box(new QLineEdit(&window)) {
        (new QVBoxLayout(&window))->addWidget(box);
        window.show();
        box->setFocus();
        QObject::connect(box, &QLineEdit::textEdited, box, [this, &lookup](const QString& typed) {
            const int caret = box->cursorPosition();
            if (typed.isEmpty() || caret == 0)
                return;
            const QString found = lookup(typed);
            if (found.isEmpty())
                return;
            box->setText(found);
            box->setSelection(int(found.size()), caret - int(found.size()));
        });
    }

    QWidget window;
    QLineEdit* box;
};

// A document form's item box on its item tab, with the focus: the form shown in add mode.
inline QLineEdit* itemBoxOnItemTab(QWidget& form) {
    form.findChild<QTabWidget*>(QStringLiteral("bkTab"))->setCurrentIndex(1);
    auto* item = form.findChild<QLineEdit*>(QStringLiteral("txtItemNo"));
    item->setFocus();
    return item;
}

// The first key "I" of the item box on a new form beside the first key of a new completing bare
// line edit, in turns, `samples` of each: openBox gives a new form's item box in add mode, with
// the focus, and closeForm ends that form. Counts the first keys that completed to `first`.
struct FirstKeys {
    Samples form, bare;
    int formRight = 0, bareRight = 0;
};
inline FirstKeys firstKeysInTurns(int samples, FirstItemLookup& lookup, const QString& first,
                                  const std::function<QLineEdit*()>& openBox,
                                  const std::function<void()>& closeForm) {
    FirstKeys keys;
    for (int i = 0; i < samples; ++i) {
        QLineEdit* item = openBox();
        keys.form.add(timed([&] { typeKey(item, Qt::Key_I, QStringLiteral("I")); }) * 1000.0);
        keys.formRight += item->text() == first;
        item->clear();
        closeForm();
        CompletingBareBox bare(lookup);
        keys.bare.add(timed([&] { typeKey(bare.box, Qt::Key_I, QStringLiteral("I")); }) * 1000.0);
        keys.bareRight += bare.box->text() == first && bare.box->selectedText() == first.mid(1);
    }
    return keys;
}

}  // namespace bench
