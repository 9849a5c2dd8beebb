#pragma once

#include <QString>

// What the scanner popup makes of one reception from the scanner.
namespace ScannerInput {

enum class Kind {
    Dropped,  // not a code: nothing happens, no message
    Retry,    // the scanner reported a failed read ("S11..."): the user is asked to retry
    Code,     // a code to look up
};

struct Result {
    Kind kind = Kind::Dropped;
    QString code;
};

// Longest code a reception may carry, and the most characters one reception takes.
inline constexpr int kMaxCodeLength = 25;
inline constexpr int kMaxReception = 50;

// The checks and cuts of a reception, in order: empty text, a first character outside 1..125
// or a character 255 anywhere drop it; when the first carriage return is not the last
// character, everything up to and including it goes (of two codes in one reception only the
// second counts); a leading "S08" goes; "S11" at the start asks for a retry; more than 25
// characters, the carriage return still counted, drop it; one trailing carriage return goes.
Result receive(const QString& text);

}  // namespace ScannerInput
