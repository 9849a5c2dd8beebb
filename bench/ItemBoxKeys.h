#pragma once

// The item box of the document forms as the form benchmarks type into it: one round of keys
// ("I105", then down, down, up), a bare line edit that takes the same keys as the reference,
// and the items the round must end on.

#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>
#include <utility>

#include "BenchHarness.h"
#include "desktop/in/ItemNameList.h"

namespace bench {

// The typed keys and the arrow keys of one round, each timed into keyMs; what the box held after
// the typing and after the arrows.
inline std::pair<QString, QString> typeRound(QLineEdit* box, Samples& keyMs) {
    box->clear();
    for (const char* key : {"I", "1", "0", "5"})
        keyMs.add(timed([&] { QTest::keyClicks(box, QString::fromLatin1(key)); }) * 1000.0);
    const QString typed = box->text();
    for (Qt::Key key : {Qt::Key_Down, Qt::Key_Down, Qt::Key_Up})
        keyMs.add(timed([&] { QTest::keyClick(box, key); }) * 1000.0);
    return {typed, box->text()};
}

// A shown window holding a plain line edit with the focus.
struct BareBox {
    BareBox() : box(new QLineEdit(&window)) {
        (new QVBoxLayout(&window))->addWidget(box);
        window.show();
        box->setFocus();
    }
    QWidget window;
    QLineEdit* box;
};

// The item the completion of "I105" gives, and the one the arrows end on (down, down, up); empty
// when the list holds no such item.
inline std::pair<QString, QString> roundTargets(const ItemNameList& list) {
    const int first = list.firstByNumber(QStringLiteral("I105"));
    const QString completed = first >= 0 ? list.at(first).uid : QString();
    const QString next = first >= 0 && first + 1 < list.size() ? list.at(first + 1).uid : QString();
    return {completed, next};
}

}  // namespace bench
