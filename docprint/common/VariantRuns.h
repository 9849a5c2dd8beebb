#pragma once

#include <QString>

namespace grouping {

// Where a negative entry's minus stands: before the whole entry's "-(" ("--(3") or on the
// quantity inside it, as the quantity's own mask gives it ("-(-3").
enum class MinusPlace { BeforeEntry, OnQuantity };

// An entry's quantity: "-(" and the quantity rounded to a whole number, halves away from zero
// ("-(###0"), a further leading minus for a negative one: 12 "-(12", -3 "--(3".
QString memberQuantity(double quantity);

// The variant list of one group: consecutive lines with the same suffix are one run, closed as
// suffix + "-(###0" + ")"; the runs are joined by two blanks. A suffix that returns after
// another one opens a new run.
class VariantRuns {
public:
    explicit VariantRuns(MinusPlace minus = MinusPlace::BeforeEntry) : m_minus(minus) {}

    bool isOpen() const { return m_open; }
    // The next line of the group: its suffix and quantity.
    void add(const QString& suffix, double quantity);
    // The list with the open run closed; the runs start empty again. Empty when none was open.
    QString close();

private:
    QString entry() const;

    MinusPlace m_minus;
    bool m_open = false;
    QString m_list;
    QString m_suffix;
    double m_quantity = 0;
};

}  // namespace grouping
