#include <QTest>

#include "base/OnDemandLibrary.h"

// A library bound on demand: its functions when it and they are there, else a reason and no
// function, never a crash.
class TestOnDemandLibrary : public QObject {
    Q_OBJECT

private slots:
    void bindsOrSaysWhy_data();
    void bindsOrSaysWhy();
};

void TestOnDemandLibrary::bindsOrSaysWhy_data() {
    QTest::addColumn<QString>("soname");
    QTest::addColumn<QByteArray>("symbol");
    QTest::addColumn<bool>("bound");
    // The C library's mathematics, there wherever the programs run.
    QTest::newRow("library and function there") << "libm.so.6" << QByteArray("cos") << true;
    QTest::newRow("no such function") << "libm.so.6" << QByteArray("ledger_none") << false;
    QTest::newRow("no such library") << "libledger-none.so.1" << QByteArray("cos") << false;
}

void TestOnDemandLibrary::bindsOrSaysWhy() {
    QFETCH(QString, soname);
    QFETCH(QByteArray, symbol);
    QFETCH(bool, bound);
    OnDemandLibrary library(soname);
    double (*function)(double) = nullptr;
    library.bind(symbol.constData(), function);
    QCOMPARE(function != nullptr, bound);
    QCOMPARE(library.error().isEmpty(), bound);
    if (bound)
        QCOMPARE(function(0.0), 1.0);
}

QTEST_GUILESS_MAIN(TestOnDemandLibrary)
#include "tst_ondemandlibrary.moc"
