#pragma once

#include <QWidget>
#include <functional>

class QLabel;
class QPushButton;
class QScrollArea;

// The one window of the database utilities: a bordered red label that shows the progress and
// the outcome, and an OK button that stays disabled until the outcome is shown. The work runs
// once, at the first activation of the window.
class MaintenanceWindow : public QWidget {
    Q_OBJECT

public:
    using Work = std::function<QString()>;
    MaintenanceWindow(const QString& caption, Work work, QWidget* parent = nullptr);

    bool ran() const { return m_ran; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void runOnce();

    Work m_work;
    bool m_ran = false;
    QScrollArea* m_box;
    QLabel* m_label;
    QPushButton* m_ok;
};
