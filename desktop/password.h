#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;

// The login form: the user id and password are checked by the posting library, the user's
// cost-view right read, and the workstation's session registered. While userinfo holds no
// user at all (a new company), the installation's bootstrap user id logs in without a
// password; any other id is refused.
class password : public QDialog {
    Q_OBJECT

public:
    explicit password(QWidget* mainWindow = nullptr);

    // The start-up's part: the database in use, a prefilled user id (the password box then
    // takes the focus first), and whether this is the bootstrap login.
    void setDataLocation(const QString& text);
    void prefillUserId(const QString& userId);

    bool loginDone() const { return m_loginDone; }

public slots:
    void btnOK_Click();
    void Timer1_Timer();

protected:
    void closeEvent(QCloseEvent* event) override;
    void reject() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool askExit();
    void registerSession();
    // "Login failed!", and the named box emptied.
    void refuse(QLineEdit* emptied);

    QWidget* m_main;
    bool m_loginDone = false;
    QLineEdit* Text1;
    QLineEdit* Text2;
    QPushButton* btnOK;
    QLabel* d;
    QLabel* t;
    QLabel* Label3;
    QLabel* lblDataLocation;
    QLabel* lblConnectionCount;
    QTimer* Timer1;
};
