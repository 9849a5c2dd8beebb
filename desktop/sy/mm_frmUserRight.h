#pragma once

#include <QList>
#include <array>

#include "desktop/MasterForm.h"
#include "desktop/ProgramTables.h"
#include "desktop/sy/RightTicks.h"

class QCheckBox;
class QGroupBox;
class QTabWidget;
class QTableWidget;
class QTableWidgetItem;

// The security levels (table usersecuritytable) with their rights rows (userright): the 54
// desktop rights, one row per report program of the Reports folder (right id: the program's
// file name) and one per add-on program the main window found (right id: its product name,
// at most 10 characters). Saving writes every row under the level; nothing is deleted, and a
// level whose rows would share a right id is refused. Opening the form gives the level ADMIN
// the rows it lacks of the programs listed.
class mm_frmUserRight : public MasterForm {
    Q_OBJECT

public:
    explicit mm_frmUserRight(QWidget* parent = nullptr, QList<desk::AddOnRow> addOns = {});
    static MasterFormDescriptor makeDescriptor();

    const rights::RightTicks& ticks() const { return m_ticks; }

public slots:
    void btnMarkAll_Click();
    void btnUnmarkAll_Click();

protected:
    FieldList recordLayout() const override;
    void fillFields(const Recordset& row) override;
    void clearFields() override;
    void writeFields(Recordset& rs) override;
    QString postRecord(QString& key, int mode, const Recordset& rs) override;
    bool checkFields() override;
    bool refuseEditAtOnce(const QString& key) override;
    bool refuseDelete(const QString& key) override;
    QString deleteRecord(const QString& key) override;
    void entryEnabled(bool editing) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QGroupBox* buildGroup(rights::Group group, QWidget* page);
    QTableWidget* buildGrid(const char* name, const QString& nameTitle, QWidget* page);
    void addGridRow(QTableWidget* grid, const QString& module, const QString& name,
                    const QString& uid);
    void listReports();
    void listAddOns(const QList<desk::AddOnRow>& addOns);
    void tickClicked(int row, rights::Tick t, bool on);
    void gridItemChanged(QTableWidgetItem* item);
    void refreshTicks();
    void setGridTicks(QTableWidget* grid, int row, bool view, bool afp);
    void clearGridTicks(QTableWidget* grid);
    void setGridEditable(QTableWidget* grid, bool editable);
    int gridRowOf(const QTableWidget* grid, const QString& uid) const;
    void addLines(Recordset& lines, const QString& level) const;

    // One rights row of the level as the save writes it: a desktop right, a report program or
    // an add-on program, under its right id, with its caption and its five ticks.
    struct RightEntry {
        enum Kind { Desktop, Report, AddOn } kind;
        QString uid;
        QString name;
        std::array<bool, rights::kTicks> ticks{};
    };
    // Every rights row, in the order the save writes them.
    QList<RightEntry> rightEntries() const;
    // The refusal naming the first two rows that share a right id; empty when none do.
    QString collidingRights() const;
    // ADMIN's rows of the listed programs it has none of.
    void completeAdminRights();

    QLineEdit* txtUname;
    QTabWidget* Tab1;
    QList<QGroupBox*> m_groups;
    QCheckBox* m_boxes[rights::kDesktopRights][rights::kTicks] = {};
    QPushButton *btnMarkAll, *btnUnmarkAll;
    QTableWidget *fs, *fP;
    rights::RightTicks m_ticks;
    bool m_filling = false;
};
