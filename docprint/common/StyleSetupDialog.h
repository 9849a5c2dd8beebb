#pragma once

#include <QDialog>
#include <QList>
#include <QSize>
#include <QString>
#include <QStringList>
#include <functional>

class QComboBox;
class QLabel;
class QPushButton;

// The style dialog of a print program: a list of style codes, the description of the chosen
// one, and optionally a frame of further buttons that one code shows. OK stores the chosen code
// in veskacc.ini (nothing when none is chosen); Close stores nothing. Each opening reads the
// stored code afresh; a stored code that is not listed selects nothing.
class StyleSetupDialog : public QDialog {
    Q_OBJECT

public:
    struct Style {
        QString code;
        QString description;  // lines separated by carriage returns
    };
    struct Config {
        QString objectName;
        QString caption;
        QString heading;
        QList<Style> styles;
        QString section;  // where the code is stored, in veskacc.ini
        QString key;
        QSize size;  // in twips
        // The frame's code and its buttons' captions with what each opens (empty: no frame).
        QString frameCode;
        QStringList frameButtons;
        std::function<void(int index, QWidget* owner)> frameClicked;
    };

    StyleSetupDialog(Config config, const QString& configPath, QWidget* parent = nullptr);

    QString description() const { return m_description; }
    QComboBox* list() const { return Combo1; }
    QWidget* frame() const { return Frame1; }

public slots:
    void Combo1_Click();
    void btnOK_Click();

private:
    Config m_config;
    QString m_configPath;
    QString m_description;
    QComboBox* Combo1;
    QLabel* Label2;
    QWidget* Frame1 = nullptr;
};
