#pragma once

#include <QDate>
#include <QLineEdit>

// The date box of the entry and report screens: month and day of two digits each, a year of
// two digits with room for two more ("07/04/03" or "07/04/2003"), the separators in place and
// "_" in the places not typed yet. The box takes digits only; whether they make a date is
// checked when the box is used (date(), normalize()).
class DateMaskEdit : public QLineEdit {
    Q_OBJECT

public:
    static constexpr char kInputMask[] = "00/00/0000;_";

    explicit DateMaskEdit(QWidget* parent = nullptr);

    // The date the box shows (a two-digit year 00-29 is 2000-2029, 30-99 is 1930-1999); an
    // invalid QDate when it holds none.
    QDate date() const;
    bool hasDate() const { return date().isValid(); }
    // True when no digit has been typed.
    bool isBlank() const;
    // Shows the date as 07/04/2003; an invalid date empties the box.
    void setDate(QDate date);
    // Writes a date typed with a two-digit year back with four digits; true when the box holds
    // a date. A box holding no date is left as it is.
    bool normalize();
    // Empties the box and puts the caret in the first place, where typing starts.
    void clearDate();

protected:
    void focusInEvent(QFocusEvent* event) override;
};
