#pragma once

#include <QDateTime>

#include "common/preview/fVantorPrint.h"
#include "docprint/checkprint/CheckLayout.h"

class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class RangeBox;

// The check form: the page preview form with the check drawn on it and a print range of its
// own ("All", or "Pages" From..To, checked against the page count). Print sends the check to
// the page control's printer without a dialog; after a print the form unloads itself and
// signals printed(), upon which the program's main window closes.
class fvantorcheck : public fVantorPrint {
    Q_OBJECT

public:
    explicit fvantorcheck(QWidget* parent = nullptr);
    ~fvantorcheck() override;

    // The program's one check form, loaded (unseen) on first reference; after an unload the next
    // reference loads a fresh one.
    static fvantorcheck& instance();
    static bool isLoaded();

    // Draws the check of the pay register number as the form's document.
    checkprint::CheckOutcome CheckPrint(DirectTable& db, const QString& number,
                                        const QDateTime& now, const QString& userId);

    // The grey of a range box that does not take a range, the white of one that does.
    static constexpr QRgb kGrey = 0xC0C0C0;
    static constexpr QRgb kWhite = 0xFFFFFF;

signals:
    void printed();

public slots:
    void Option1_Click(int index);
    void cmdPrint_Click(int index);

private:
    void setRangeBox(int index, const QString& text, QRgb background, bool enabled);
    // The first failed range check's message and the box it sends the focus to; false when
    // the range is good.
    bool rangeFails(double from, double to, int pages);

    QGroupBox* Frame1;
    QRadioButton* Option1[2];
    QLabel* Label2[2];
    RangeBox* prange[2];
    QPushButton* cmdPrint0;
};
