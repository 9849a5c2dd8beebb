#pragma once

#include <QString>
#include <array>

class Recordset;

// The five level rows of the price code form without widgets: what each row's boxes hold and
// whether they take input, as the method and the typed upper quantities decide. The form
// copies the rows into its boxes after every step.
namespace pricecodes {

constexpr int kLevels = 5;
constexpr double kNoUpperLimit = 9999999;

// The priority of a rule from its kinds, each counted from 0 in list order (item: number,
// price group, all items; customer likewise): item numbers weigh first.
int priority(int itemKind, int customerKind);

struct LevelRow {
    QString from;
    QString to;
    QString price;
    QString commission;
    bool open = false;       // price and commission take input
    bool toEnabled = false;  // the upper quantity takes input
};

class LevelRows {
public:
    const LevelRow& row(int r) const { return m_rows[std::size_t(r - 1)]; }
    int method() const { return m_method; }

    // A method chosen: the rows as that method starts them (the values on screen are dropped).
    void chooseMethod(int method);
    // The rows of a stored price code: its method, then its levels until the first unused one.
    void load(const Recordset& code);
    // Rows r to 5 emptied and closed.
    void closeFrom(int r);
    // Row r's boxes emptied; whether they take input stays (the empty screen keeps row 1 open).
    void emptyRow(int r);

    // The upper quantity of row r left with this text. A refusal gives its message and the
    // box, reset, takes the focus back.
    QString leaveTo(int r, const QString& text);
    // A price or commission box of row r left with this text.
    void leavePrice(int r, const QString& text);
    void leaveCommission(int r, const QString& text);

private:
    LevelRow& at(int r) { return m_rows[std::size_t(r - 1)]; }
    void open(int r, bool toEnabled);
    void groupNext(int r);

    std::array<LevelRow, kLevels> m_rows;
    int m_method = 0;
};

// A number written plainly, as the level boxes show quantities.
QString plain(double value);
// The number a text starts with (0 when it starts with none), as a typed quantity is read.
double leadingNumber(const QString& text);

}  // namespace pricecodes
