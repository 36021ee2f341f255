// The demo data folder: a catalogue with one account set, an administrator and a
// little master data.
#pragma once

#include <QDate>
#include <QString>

namespace xh::server {

class Database;

struct DemoInfo {
    int accountSetId = 0;
    int adminStaffId = 0;
    QString adminPassword;
};

// What the demo account set holds: the base rows (an administrator, a few departments,
// staff, partners; what the tests build on), or with them the sample data of every master
// table and a few bills (addDemoSamples).
enum class DemoContent { Base, Samples };

// Creates the folder's catalogue and the demo account set. An empty password makes
// a random one (returned, so that it can be printed once). Refuses a folder that
// already holds a catalogue with account sets.
DemoInfo initDemo(const QString &dir, const QString &adminPassword = QString(), DemoContent content = DemoContent::Base);

// Adds the sample data to an account set holding the base rows: dictionaries, partners with
// contact persons and customer birthdays, staff with birthdays and a picture, product
// categories and products with stock, commission ranges, outsourcer prices and a picture,
// orders, quotes and purchases. Dates count from today; the pictures are stored in filesDir
// (the account set's file folder, <data folder>/files/<account set id>).
void addDemoSamples(Database &db, const QString &filesDir, const QDate &today);

} // namespace xh::server
