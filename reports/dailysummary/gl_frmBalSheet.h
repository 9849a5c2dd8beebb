#pragma once

#include <QDialog>
#include <QPointer>

#include "common/spread/fS_spreadpreview.h"

class DirectTable;
class QLineEdit;
class QPushButton;
namespace grid {
class SpreadGrid;
}

// The daily transaction summary's form: the title, a From and a To date typed freely and
// checked when the box is left, Proceed filling the sheet with the four sections, and Print on
// the default printer or the spread preview of the sheet.
class gl_frmBalSheet : public QDialog {
    Q_OBJECT

public:
    explicit gl_frmBalSheet(QWidget* parent = nullptr);
    ~gl_frmBalSheet() override;

    // The form's part of the start-up: centred, today in both date boxes.
    void Form_Load(DirectTable* database);

    QLineEdit* title() const { return Text2; }
    QLineEdit* dateBox(int index) const { return meinvdate[index]; }
    QPushButton* proceedButton() const { return btnProceed; }
    QPushButton* printButton(int index) const { return btprint[index]; }
    grid::SpreadGrid* sheet() const { return fGridIs; }
    fS_spreadpreview* previewWindow() const { return m_preview; }
    // Whether the sheet may be printed: false after a Proceed whose section failed.
    bool printable() const { return m_printable; }

    // The date check when a box is left: empty gives today; a text that is no date gives the
    // message and today.
    void checkDateBox(int index);
    // The print options and the header of the sheet.
    void setupPrint();
    static QString printHeader(const QString& title, const QString& fromText,
                               const QString& toText);

public slots:
    void btnProceed_Click();
    // 0 prints, 1 previews.
    void btprint_Click(int index);
    void btnCal_Click(int index);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    DirectTable* m_db = nullptr;
    bool m_printable = true;
    QPointer<fS_spreadpreview> m_preview;
    QLineEdit* Text2;
    QLineEdit* meinvdate[2];
    QPushButton* btnCal[2];
    QPushButton* btnProceed;
    grid::SpreadGrid* fGridIs;
    QPushButton* btprint[2];
};
