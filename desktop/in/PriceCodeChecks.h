#pragma once

#include <QString>

class clsServer;

// The checks of a price code before it is saved, without widgets: whether its item and
// customer sides are on file, and that no other price code has the same two sides. The form
// asks, shows and moves the focus by the outcome.
namespace pricecodes {

struct Check {
    enum class Outcome {
        Passed,
        Ask,     // not on file: the text asks whether to save anyway (No preselected)
        Refuse,  // the text says why the save stops
        Failed,  // the read failed: the text is shown and the save stops
    };
    Outcome outcome = Outcome::Passed;
    QString text;
};

// The item side by its kind (0 number, 1 price group, 2 all items) and its box.
Check itemSideOnFile(clsServer& server, int kind, const QString& box);
// The customer side by its kind (0 number, 1 price group, 2 all customers) and its box.
Check customerSideOnFile(clsServer& server, int kind, const QString& box);
// No other price code for the same two sides; editedNumber is the number of the code being
// edited (empty while adding), which does not count.
Check onePerPair(clsServer& server, const QString& item, const QString& customer,
                 const QString& editedNumber);

}  // namespace pricecodes
