#pragma once

#include <QList>
#include <QString>

#include "base/Notifier.h"

// Stands in for the user while a test runs: installed for its lifetime, it answers the
// library's questions from a queue (the default button when the queue is empty) and keeps a
// log of every message.
class ScriptedNotifier final : public Notifier {
public:
    struct Entry {
        QString text;
        QString title;
        MsgIcon icon;
        MsgButtons buttons;
        MsgAnswer defaultAnswer;
    };

    ScriptedNotifier() { Notifier::install(this); }
    ~ScriptedNotifier() override { Notifier::install(nullptr); }

    void answer(MsgAnswer a) { m_answers.append(a); }
    const QList<Entry>& log() const { return m_log; }
    int beeps() const { return m_beeps; }

    void beep() override { ++m_beeps; }
    MsgAnswer message(const QString& text, const QString& title, MsgIcon icon, MsgButtons buttons,
                      MsgAnswer defaultAnswer) override {
        m_log.append({text, title, icon, buttons, defaultAnswer});
        return m_answers.isEmpty() ? defaultAnswer : m_answers.takeFirst();
    }

private:
    QList<MsgAnswer> m_answers;
    QList<Entry> m_log;
    int m_beeps = 0;
};
