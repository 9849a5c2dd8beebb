#pragma once

#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QString>
#include <QStringList>
#include <QTest>

// The texts the number box tests put into boxes, and a paste as the user makes it.
namespace numbertexts {

inline const QString kTwentyNines = QString(20, u'9');
inline const QString kManyNines = QString(400, u'9');
inline const QString kLong = QStringLiteral("1234567890123456.78");

// The texts every box meets typed and pasted: groups that are none, two points, too many
// digits, an exponent, a minus zero, a point or a minus alone.
inline const QStringList kHardTexts = {QStringLiteral("1,2,3"),
                                       QStringLiteral("12.345.67"),
                                       kTwentyNines,
                                       kManyNines,
                                       kLong,
                                       QStringLiteral("1e308"),
                                       QStringLiteral("-0"),
                                       QStringLiteral("."),
                                       QStringLiteral("-")};

// Ctrl+V in the box with text on the clipboard.
inline void paste(QLineEdit* box, const QString& text) {
    QGuiApplication::clipboard()->setText(text);
    QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
}

}  // namespace numbertexts
