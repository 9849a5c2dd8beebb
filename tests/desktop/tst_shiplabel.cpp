#include <QTest>
class TestShipLabel : public QObject {
    Q_OBJECT
};
QTEST_MAIN(TestShipLabel)
#include "tst_shiplabel.moc"
