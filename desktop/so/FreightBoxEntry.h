#pragma once

#include <QObject>
#include <QString>

class QLineEdit;
namespace grid {
class SpreadGrid;
}

// The freight box entry of the invoice's freight detail, the carrier rate calculator and the
// pick ticket freight form: the number of boxes typed in digits only, the grid of boxes with
// the box number in column 1 and the weight, a whole number from 0 to 100000, in column 2, and
// Enter moving down the weights and on out of the grid after the last.
class FreightBoxEntry : public QObject {
    Q_OBJECT

public:
    static constexpr int kBoxCol = 1;
    static constexpr int kWeightCol = 2;
    static constexpr int kMaxWeight = 100000;

    FreightBoxEntry(QLineEdit* count, grid::SpreadGrid* boxes, QObject* parent = nullptr);

    // The number in the count box, 0 when it is empty.
    int count() const;
    // The grid gets count() rows: the rows past it are dropped, each new row is numbered with
    // weight 0, and the weight column takes whole numbers 0 to 100000.
    void applyCount();
    // The same with rows copied in: the count box shows their number.
    void setWeightColumn();

    // The message of the first box without a weight ("box #:" ... "Must have more than 0"), or
    // the empty text when every box has one.
    QString zeroWeightMessage() const;
    // Shows it (warning icon) and answers false when a box has no weight.
    bool checkWeights(QWidget* parent) const;
    // The sum of the weights as whole numbers.
    qint64 totalWeight() const;

signals:
    // Enter in the count box; what follows is the form's.
    void countEntered();
    // The focus left the count box for another control of the window.
    void countLeft();
    // Enter in the weight of the last row.
    void leftLastRow();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void enterInGrid();

    QLineEdit* m_count;
    grid::SpreadGrid* m_grid;
};
