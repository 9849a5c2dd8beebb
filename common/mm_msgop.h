#pragma once

#include <QDialog>
#include <functional>

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

// The password confirmation dialog: a second user signs on with user id and password to let
// the workstation's user through a right that the user's level may override. The dialog
// decides nothing itself: the check it is given (the data object's Gettf_UserRight) answers
// with an empty text to confirm, or with the refusal to show. One attempt per opening.
class mm_msgop : public QDialog {
    Q_OBJECT

public:
    // (user id, password, id of the form or program) -> empty to confirm, else the message.
    using UserRightCheck = std::function<QString(const QString& userId, const QString& password,
                                                 const QString& formId)>;

    explicit mm_msgop(UserRightCheck check, QWidget* parent = nullptr);

    // The id of the form or program whose right is to be confirmed; a desktop form's number
    // is kept as its decimal text.
    void setFormid(const QString& argFormid);
    void setFormid(int argFormid);
    QString formid() const { return m_formid; }

    // True once a confirmation succeeded; false when it failed, was cancelled or the dialog
    // was closed by its close box.
    bool overrideOK() const { return m_overrideOK; }

public slots:
    void Command1_Click();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void confirm();

    UserRightCheck m_check;
    QString m_formid;
    bool m_overrideOK = false;
    QFrame* Frame1;
    QLabel* Label1_2;
    QLineEdit* Text1;
    QLabel* Label1_1;
    QLineEdit* Text2;
    QPushButton* Command1;
};
