#include <QTest>
#include <QTimeZone>
#include <cstring>
#include <limits>

#include "base/InlineVariant.h"
#include "base/Money.h"

// A variant built in place must be the one Qt's own constructor builds for the same value: its
// copies, its destructor and every reader of it are Qt's, and look at its inside.
class TestInlineVariant : public QObject {
    Q_OBJECT

    // ours against Qt's built of value: inside, as Qt reads it, copied, moved and let go.
    template <typename T>
    static void compareWithQt(const QVariant& ours, const QVariant& qts, const T& value) {
        const QVariant::Private& a = ours.data_ptr();
        const QVariant::Private& b = qts.data_ptr();
        QCOMPARE(bool(a.is_shared), bool(b.is_shared));
        QCOMPARE(bool(a.is_null), bool(b.is_null));
        QCOMPARE(quintptr(a.packedType), quintptr(b.packedType));
        QVERIFY(std::memcmp(&a.data, &b.data, sizeof(a.data)) == 0);
        QCOMPARE(ours.metaType(), qts.metaType());
        QCOMPARE(ours.metaType(), QMetaType::fromType<T>());
        QCOMPARE(ours.typeId(), qts.typeId());
        QCOMPARE(ours.userType(), qts.userType());
        QCOMPARE(ours.isNull(), qts.isNull());
        QCOMPARE(ours.isValid(), qts.isValid());
        QCOMPARE(ours.typeName(), qts.typeName());
        QVERIFY(ours == qts);
        QCOMPARE(ours.toString(), qts.toString());
        QCOMPARE(qvariant_cast<T>(ours), value);
        QVariant copy = ours;
        QVERIFY(copy == qts);
        QVariant moved = std::move(copy);
        QCOMPARE(qvariant_cast<T>(moved), value);
        QVariant assigned;
        assigned = moved;
        moved = QVariant();
        QVERIFY(assigned == qts);
    }

    template <typename T>
    static void compareOf(const T& value) {
        compareWithQt(InlineVariant::of(value), QVariant(value), value);
    }

private slots:
    void builtAsQtBuildsThem() {
        for (int v : {0, -1, 1, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()}) {
            compareOf(v);
            if (QTest::currentTestFailed())
                return;
        }
        for (qlonglong v : {0LL, -1LL, std::numeric_limits<qlonglong>::min(),
                            std::numeric_limits<qlonglong>::max()}) {
            compareOf(v);
            if (QTest::currentTestFailed())
                return;
        }
        for (double v : {0.0, -0.0, 1.5, -1e300, std::numeric_limits<double>::denorm_min()}) {
            compareOf(v);
            if (QTest::currentTestFailed())
                return;
        }
        compareOf(true);
        compareOf(false);
        for (QDate v : {QDate(2026, 12, 31), QDate(1, 1, 1), QDate()}) {
            compareOf(v);
            if (QTest::currentTestFailed())
                return;
        }
        for (QTime v : {QTime(0, 0), QTime(23, 59, 59, 999), QTime()}) {
            compareOf(v);
            if (QTest::currentTestFailed())
                return;
        }
        // A date-time of local time kept in the variant's space or in a block of its own, as
        // the date-time itself keeps it.
        for (const QDateTime& v :
             {QDateTime(QDate(2026, 3, 29), QTime(2, 30)), QDateTime(QDate(1900, 1, 1), QTime()),
              QDateTime(QDate(2026, 6, 1), QTime(12, 0), QTimeZone(3600)), QDateTime()}) {
            compareOf(v);
            if (QTest::currentTestFailed())
                return;
        }
    }

    // Our own type as QVariant::fromValue builds it: kept in the variant's space, its converters
    // those registered for it.
    void moneyBuiltAsFromValue() {
        for (qint64 raw : {qint64(0), qint64(-12345), qint64(1234567890123), qint64(-7)}) {
            const Money m = Money::fromRaw(raw);
            compareWithQt(InlineVariant::of(m), QVariant::fromValue(m), m);
            if (QTest::currentTestFailed())
                return;
            // Read through the converters registered for it.
            const QVariant ours = InlineVariant::of(m);
            QCOMPARE(ours.toDouble(), m.toDouble());
            QCOMPARE(Money::parse(ours.toString()), std::optional<Money>(m));
        }
    }

    // A text whose characters it takes over: the same as the variant of that text, which holds
    // the one reference the characters had.
    void textBuiltAsQtBuildsIt() {
        for (const QString& t : {QStringLiteral("Customer 1"), QStringLiteral("Ünal"), QString(),
                                 QString(QLatin1String("")), QString(5000, QLatin1Char('x'))}) {
            QString characters = t;
            if (!t.isNull())
                characters.detach();
            const QString same = characters;
            const QVariant qts(characters);
            const QVariant ours = InlineVariant::ofText(std::move(characters.data_ptr()));
            QVERIFY(characters.isNull());
            compareWithQt(ours, qts, same);
            if (QTest::currentTestFailed())
                return;
        }
    }
};

QTEST_GUILESS_MAIN(TestInlineVariant)
#include "tst_inlinevariant.moc"
