#pragma once

#include <QString>
#include <functional>
#include <optional>

#include "server/clsServer.h"

class QWidget;

namespace desk {

// How a form shows what a save said: a plain message box over parent, with title (empty: the
// application's), and one OK button.
std::function<void(const QString&)> messageBoxOver(QWidget* parent,
                                                   const QString& title = QString());

// The ask-before-post step of a form's save. A save whose commit went unanswered, while the
// server could not be asked afterwards, may have been stored: the form keeps it here, and its
// next save asks the server first, so that a stored document is reported as saved instead of
// being stored a second time. Every form that posts through the library keeps one.
class LastSave {
public:
    // Before a save: true when it goes ahead (nothing unsettled, or the last save was not
    // stored). Otherwise nothing is posted: saved runs when the last save was stored
    // (storedNumber), refused with the message when the server cannot tell yet. noun names the
    // document and command the button that saves it.
    bool proceed(const QString& noun, const std::function<void()>& saved,
                 const std::function<void(const QString&)>& refused,
                 const QString& command = QStringLiteral("Save"));
    // After a posting that answered answer: keeps the save when it may have been stored.
    // Returns the message to show for a refusal (desk::unreachableSave), empty for a save.
    QString answered(const QString& answer, const QString& noun,
                     const QString& command = QStringLiteral("Save"));
    // The number the save that proceed found stored was stored under; empty when the posting
    // numbered nothing of its own.
    const QString& storedNumber() const { return m_storedNumber; }
    // A new document on the form: what the last one left unsettled no longer applies.
    void forget() { m_save.reset(); }
    bool unsettled() const { return m_save.has_value(); }

private:
    std::optional<clsServer::UnsettledSave> m_save;
    QString m_storedNumber;
};

}  // namespace desk
