#pragma once

#include <QString>

// Message boxes as the programs ask for them. The posting library has no widgets: where it
// must ask the user something it goes through the Notifier that the program installs (the
// desktop shows a box; tests answer from a script). Forms use ui/Dialogs, which speaks the
// same types.
enum class MsgIcon { None, Information, Question, Warning, Critical };
enum class MsgButtons { Ok, OkCancel, YesNo };
enum class MsgAnswer { Ok, Cancel, Yes, No };

class Notifier {
public:
    virtual ~Notifier() = default;
    virtual void beep() = 0;
    // Shows text with the given title, icon and buttons; defaultAnswer is the button that
    // Enter chooses (and the answer when nobody can be asked).
    virtual MsgAnswer message(const QString& text, const QString& title, MsgIcon icon,
                              MsgButtons buttons, MsgAnswer defaultAnswer) = 0;

    // The program's notifier. Until one is installed, messages go to the log and the default
    // button answers.
    static Notifier& current();
    // Installs n (not owned; nullptr puts the logging default back).
    static void install(Notifier* n);
};
