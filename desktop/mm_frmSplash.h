#pragma once

#include <QWidget>

class QLabel;
class QTimer;

// The splash window of the start-up: "Loading ..." growing by a point every 50 ms, and by two
// after each larger step of the start-up. A click closes it.
class mm_frmSplash : public QWidget {
    Q_OBJECT

public:
    explicit mm_frmSplash(QWidget* parent = nullptr);

    // After a larger step: two points more, and a repaint.
    void progress();
    QString caption() const;

public slots:
    void Timer1_Timer();

protected:
    void mousePressEvent(QMouseEvent* event) override;

private:
    QLabel* SSPanel2;
    QTimer* Timer1;
};
