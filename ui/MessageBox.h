#pragma once

#include <QMessageBox>
#include <QRect>
#include <QSize>

class QLabel;

// The programs' message box: a QMessageBox that never grows past its screen. A text that would
// make it taller or wider than the screen's available area (a program's error output, a long
// list) scrolls inside the box, whose buttons stay on the screen; a box that fits is the plain
// one.
class MessageBox : public QMessageBox {
    Q_OBJECT

public:
    // area: where the box is kept; its screen's available area when null.
    MessageBox(Icon icon, const QString& title, const QString& text, QWidget* parent = nullptr,
               const QRect& area = {});

    // The scroll area the text lies in once it did not fit; nullptr while it fits.
    QWidget* textScroll() const { return m_scroll; }

    void setVisible(bool visible) override;

protected:
    void showEvent(QShowEvent* event) override;
    bool event(QEvent* event) override;

private:
    QRect room() const;
    // The box sized to what it asks for, within the room; the text put into a scroll area the
    // first time it does not fit.
    void fit();
    void scrollText();

    QRect m_area;
    QWidget* m_scroll = nullptr;
    QLabel* m_label = nullptr;
    QSize m_asked;  // the box's own size, before the text scrolled
    bool m_fitting = false;
    bool m_placedByCaller = false;  // moved before it was shown
};
