#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <stdexcept>

// A text joined from stored values the way the layouts join their row and header texts. Every
// document prints what it has: a stored text that is Null reads as empty text. A number (a
// quantity or an amount, already in its printed form) that is Null leaves the whole text
// without a value, and taking the text of a joined text without a value fails the step, as
// handing it to the page writer would.
class NullValueError : public std::runtime_error {
public:
    NullValueError() : std::runtime_error("Invalid use of Null") {}
};

class NullJoin {
public:
    NullJoin() = default;
    explicit NullJoin(const QString& text) : m_text(text) {}

    // A stored text: a Null is empty text.
    NullJoin& field(const QVariant& value) {
        if (!value.isNull())
            m_text += value.toString();
        return *this;
    }
    // A number in its printed form: a Null makes the whole text Null.
    NullJoin& number(const QVariant& value) {
        if (value.isNull())
            m_null = true;
        else
            m_text += value.toString();
        return *this;
    }
    NullJoin& text(const QString& part) {
        m_text += part;
        return *this;
    }
    NullJoin& join(const NullJoin& other) {
        m_null = m_null || other.m_null;
        m_text += other.m_text;
        return *this;
    }

    // Ends the current cell of a row: what follows goes into the next one. A row's cells go to
    // the page writer as cells, so that a "|" or ";" in a stored text stays text.
    NullJoin& cell() {
        m_cells << m_text;
        m_text.clear();
        return *this;
    }

    // Further cells after the current one, as they stand.
    NullJoin& cells(const QStringList& texts) {
        for (const QString& t : texts)
            cell().text(t);
        return *this;
    }

    bool isNull() const { return m_null; }
    QVariant value() const { return m_null ? QVariant() : QVariant(m_text); }
    // The joined text; throws NullValueError when it has no value.
    QString take() const {
        if (m_null)
            throw NullValueError();
        return m_text;
    }
    // The row's cells; throws NullValueError when it has no value.
    QStringList takeCells() const {
        if (m_null)
            throw NullValueError();
        return m_cells + QStringList{m_text};
    }

private:
    QStringList m_cells;
    QString m_text;
    bool m_null = false;
};
