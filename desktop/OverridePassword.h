#pragma once

class QWidget;

// The override password asked before a warning may be passed: the dialog hands what was typed
// to the form's Tag, the posting library says whether it matches the stored hash. The stored
// password never reaches the form.
namespace overridepassword {

enum class Kind {
    Credit,        // the credit and past-due warnings (table rtpassword)
    MinimumPrice,  // a price under the item's minimum (table overridepassword)
};

// True when the password typed matches. With none stored nothing can pass: the user is told
// so. A wrong entry asks whether to type it again, as often as the user answers Yes.
bool ask(QWidget* form, Kind kind);

}  // namespace overridepassword
