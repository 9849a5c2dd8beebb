#pragma once

#include <QDialog>
#include <QList>
#include <QStringList>

#include <functional>

#include "common/report/CriteriaPanel.h"

class DirectTable;
class QComboBox;
class QHBoxLayout;
class QLineEdit;
class QPushButton;
class QVBoxLayout;
namespace page {
class PageWriter;
}

// The frame of the list and label programs: the printer row, the criteria panel, the sort
// option, the title, and the bottom row with Print and Print Preview. A descriptor gives what
// differs; a form adds its own frames and controls, then calls finish().
namespace report {

class ReportReader;
struct PageHeader;
struct ReportOptions;

struct ListProgramDescriptor {
    QString objectName;  // prtcust
    QString caption;
    int widthTwips = 7400;
    int heightTwips = 0;  // 0: no minimum height
    // The printer row: its label's name (empty: none), the box after a stretch or stretching.
    QString printerLabelName = QStringLiteral("Label1_2");
    bool printerBoxStretches = false;
    CriteriaDescriptor criteria;
    // The criteria box the tab order leaves for the sort list; the filter rows Form_Load resets.
    int lastCriteriaBox = 3;
    int resetRows = 2;
    bool resetConditions = true;
    QString sortFrameCaption = QStringLiteral(" 2. Sort Option");
    QString sortLabelName = QStringLiteral("Label1_4");
    QString sortName = QStringLiteral("Combo1_2");
    QStringList sortCaptions;  // empty: the filter's field captions
    int sortWidthTwips = 2955;
    // The title frame (no caption: none).
    QString titleFrameCaption;
    QString titleLabelName;
    QString defaultTitle;
    // A stretch between the frames and the bottom row.
    bool stretchAboveButtons = true;
};

class ListProgramForm : public QDialog {
    Q_OBJECT

public:
    explicit ListProgramForm(ListProgramDescriptor descriptor, QWidget* parent = nullptr);

    // The form's part of the start-up: centred, the printer list filled, the criteria rows
    // and the lists at their first entries.
    void Form_Load(DirectTable* database);

    QComboBox* printers() const { return cmb_printers; }
    CriteriaPanel& criteria() const { return *m_criteria; }
    QComboBox* sortList() const { return m_sort; }
    QLineEdit* title() const { return m_title; }
    QPushButton* button(int index) const { return btnprint[index]; }

public slots:
    virtual void btnprint_Click(int index) = 0;

protected:
    // A frame of the form's own below the shared ones.
    void addFrame(QWidget* frame);
    // A control of the form's own left of the buttons.
    void addBeforeButtons(QWidget* control);
    // Builds the buttons and the layout; the tab order runs from the sort list (and the title)
    // through `beforeButtons` to the buttons, then `afterButtons`; Enter moves on in
    // `enterMovesOn` besides the printer and the sort list.
    void finish(QList<QWidget*> beforeButtons, QList<QWidget*> afterButtons = {},
                QList<QWidget*> enterMovesOn = {});
    // What a form resets at Form_Load besides the shared controls.
    virtual void resetOwnControls() {}
    // A list on the chosen printer, previewed or printed, its pages written from the open
    // database; false when the run failed.
    using ListBody = std::function<void(page::PageWriter&, ReportReader&)>;
    bool runPages(const ReportOptions& options, bool preview, int marginTop,
                  const PageHeader& header, const ListBody& body);
    // After a run that reached its end: the program ends, its Running key emptied.
    void endProgram();

    const ListProgramDescriptor& descriptor() const { return m_desc; }
    DirectTable* database() const { return m_db; }

private:
    ListProgramDescriptor m_desc;
    DirectTable* m_db = nullptr;
    QHBoxLayout* m_printerRow;
    QComboBox* cmb_printers;
    CriteriaPanel* m_criteria;
    QWidget* m_sortFrame;
    QComboBox* m_sort;
    QWidget* m_titleFrame = nullptr;
    QLineEdit* m_title = nullptr;
    QList<QWidget*> m_frames;
    QList<QWidget*> m_bottomControls;
    QPushButton* btnprint[2] = {nullptr, nullptr};
};

}  // namespace report
