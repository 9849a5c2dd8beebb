#pragma once

// The shipped sample company: a small wholesale distributor over the three months before a
// fixed date, posted through the posting library the way the screens post, so that every
// counter, balance and number source agrees with its documents.
#include <QDateTime>
#include <QList>
#include <QString>

class clsServer;

namespace sample {

// The sample's own clock: every posting is stamped from here, so two builds are alike.
QDateTime fixedNow();

// The sign-on users of the sample and their published passwords (demonstration data only).
struct User {
    QString id;
    QString name;
    QString level;
    QString password;
};
QList<User> users();

struct Summary {
    int postings = 0;   // successful posting operations
    int documents = 0;  // documents among them
};

// Posts the whole sample into the empty company database the server points at. Throws
// std::runtime_error naming the posting and its answer when a posting refuses.
Summary build(clsServer& server);

}  // namespace sample
