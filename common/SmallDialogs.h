#pragma once

#include <exception>
#include <functional>

#include <QDialog>
#include <QPointer>

class QCalendarWidget;
class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;

// The desktop's small windows: the input box, the override password box, the wait box and
// the calendar to look at.

// One line of text asked from the user. The caller sets the caption and the prompt and shows
// it modal; afterwards dialogOK() tells whether the user confirmed and dialogText() holds the
// answer exactly as typed. A blank answer is refused with the prompt as the message.
class mm_inputbox : public QDialog {
    Q_OBJECT

public:
    explicit mm_inputbox(QWidget* parent = nullptr);

    void setPrompt(const QString& prompt);
    QString prompt() const;

    bool dialogOK() const { return m_dialogOK; }
    QString dialogText() const { return m_dialogText; }

public slots:
    void btnOK_Click();
    void btnCancel_Click();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool m_dialogOK = false;
    QString m_dialogText;
    QLabel* panelInputMessage;
    QLineEdit* txtAnswer;
    QPushButton* btnOK;
    QPushButton* btnCancel;
};

// The override password box: hands what was typed to the screen that opened it, as the
// screen's "Tag" property; the screen compares it. Closing by the close box leaves the tag as
// the screen set it.
class mm_ovpass : public QDialog {
    Q_OBJECT

public:
    explicit mm_ovpass(QWidget* parent = nullptr);

    void setcurform(QWidget* argform);

public slots:
    void Command1_Click();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<QWidget> m_form;
    QLabel* Label1;
    QLineEdit* Text1;
    QPushButton* Command1;
};

// The wait box of a posting screen: a modal pause of at most a second while another
// workstation holds the stock update lock, then "Saving .." while the screen posts.
class mm_wait : public QDialog {
    Q_OBJECT

public:
    static constexpr int kPauseMs = 1000;
    // How often a pause asks for the lock again.
    static constexpr int kAskMs = 2;

    explicit mm_wait(QWidget* parent = nullptr);

    // "Initializing ..", shown modal until Timer1 closes it after a second.
    int pauseForLock();
    // "Initializing ..", shown modal while the lock is held elsewhere: lockTaken asks for it
    // again every kAskMs and closes the box as soon as it answers true. The box closes anyway
    // after a second: by Timer1, or once elapsedMs (the milliseconds since it was asked first;
    // a steady clock of its own when not given) reaches kPauseMs. Close ends it at once. Whether
    // lockTaken answered true.
    bool pauseForLock(const std::function<bool()>& lockTaken,
                      const std::function<qint64()>& elapsedMs = {});
    // The pause of pauseForLock, then the save in the same box: as the pause ends (the lock
    // taken, the second over, Close), "Saving .." is painted and save runs (told whether the
    // lock was taken) while the box stays up, and the box closes after it. The box neither
    // goes away nor comes back between the two, so the save follows the lock at once. A pause
    // ended any other way (Escape) runs save after it, as showSavingWhile does. What save throws is
    // thrown on from here, the box closed.
    void pauseThenSave(const std::function<bool()>& lockTaken,
                       const std::function<qint64()>& elapsedMs,
                       const std::function<void(bool lockTaken)>& save);
    // "Saving ..", shown modeless (owned by the screen that opened it) while the screen posts.
    void showSaving();
    // showSaving, painted, while save runs; the box closed after it, also when it throws.
    void showSavingWhile(const std::function<void()>& save);

    QString status() const;

public slots:
    void Timer1_Timer();
    void btnClose_Click();

private:
    // Ends the pause: the save waiting for it runs first, when there is one.
    void endPause(bool lockTaken);

    QLabel* lblStatus;
    QPushButton* btnClose;
    QTimer* Timer1;
    QTimer* askTimer_;
    bool taken_ = false;
    std::function<void(bool)> save_;
    std::exception_ptr saveError_;
};

// A calendar to look at, opened from the main window: always on today, writes nothing; OK,
// Enter, a double-click on a day and Escape close it.
class mm_frmcalendar : public QDialog {
    Q_OBJECT

public:
    explicit mm_frmcalendar(QWidget* parent = nullptr);

public slots:
    void btnOK_Click();

private:
    QCalendarWidget* calendar;
    QPushButton* btnOK;
};
