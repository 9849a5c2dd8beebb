#pragma once

#include <QList>
#include <QString>
#include <functional>

class QAbstractButton;

// Yes/no options of a print window kept in one section of veskacc.ini: "Y" sets the option,
// any other value (a lower-case y too) clears it; a key that reads empty at start-up is first
// written "N". At close every option is written back "Y" or "N".
class OptionBoxes {
public:
    explicit OptionBoxes(QString section) : m_section(std::move(section)) {}

    // A check box, ticked by "Y".
    void add(const QString& key, QAbstractButton* box);
    // Any other yes/no state of the window.
    void add(const QString& key, std::function<bool()> get, std::function<void(bool)> set);

    // In the order added.
    void load(const QString& configPath) const;
    void save(const QString& configPath) const;

private:
    struct Option {
        QString key;
        std::function<bool()> get;
        std::function<void(bool)> set;
    };
    QString m_section;
    QList<Option> m_options;
};
