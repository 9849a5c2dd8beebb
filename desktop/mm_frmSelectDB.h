#pragma once

#include <QDialog>

class QPushButton;

// The company database chooser of the first start: open an existing company database, open the
// sample company, or create a new company database from the empty one beside the program. The
// choice is written into veskacc.ini (Access/DBName and the item picture folder).
class mm_frmSelectDB : public QDialog {
    Q_OBJECT

public:
    explicit mm_frmSelectDB(QWidget* parent = nullptr);

    // Points the workstation's configuration file at the company database file dbPath:
    // Access/DBName, and Access/DBType set to the file engine (0) unless it is so already: a
    // type of the server database would open that again, whatever DBName says, and a missing
    // one stops the report and print programs, which read the type as a number. False when the
    // file could not be written.
    static bool useCompanyFile(const QString& configPath, const QString& dbPath);

public slots:
    void btnOpen_Click();
    void btnOpenSampleCompany_Click();
    void btnNew_Click();
    void SSCommand1_Click();

private:
    void openWith(const QString& title, const QString& preset, const QString& filter);
    // Writes the choice and closes the chooser.
    void choose(const QString& dbPath);

    QPushButton* btnOpen;
    QPushButton* btnNew;
    QPushButton* btnOpenSampleCompany;
    QPushButton* SSCommand1;
};
