#pragma once

#include <QString>
#include <stdexcept>

// A step of a layout that cannot go on (a customer that a ship-to names is missing, a printer
// that did not take the document): taken by the run's error path like a database or page
// failure.
class LayoutError : public std::runtime_error {
public:
    explicit LayoutError(const QString& text) : std::runtime_error(text.toStdString()) {}
};

// The description of a failure as the error messages show it.
QString failureText(const std::exception& e);
