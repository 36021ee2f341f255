// The demo data folder: a catalogue with one account set, an administrator and a
// little master data; and a shop's own data folder, with nothing but its administrator.
#pragma once

#include <QDate>
#include <QString>

namespace xh::server {

class Catalog;

struct DemoInfo {
    int accountSetId = 0;
    int adminStaffId = 0;
    QString adminPassword;
};

// What the demo account set holds: the base rows (an administrator, a few departments,
// staff, partners; what the tests build on), or with them the sample data of every master
// table and bills of every kind (addDemoSamples).
enum class DemoContent { Base, Samples };

// Creates the folder's catalogue and the demo account set. An empty password makes
// a random one (returned, so that it can be printed once). Refuses a folder that
// already holds a catalogue with account sets. The folder's sms/ holds the configuration of
// an SMS daemon with Gammu's dummy phone, which a server on the folder starts and sends through.
DemoInfo initDemo(const QString &dir, const QString &adminPassword = QString(), DemoContent content = DemoContent::Base);

// A shop's own data folder: the catalogue with the company's name and one account set
// (主帐套) holding what the schema makes of any account set (the settings, the
// numbering rules, the permission group 系统管理员, the commission roles) and the administrator
// (系统管理员, staff 001, in that group, with no department), and nothing else: no departments,
// staff, partners, products, stock or bills, no SMS daemon (messages wait until a modem is
// set up, README.md). The password and the refusal of a folder in use as initDemo.
DemoInfo initShop(const QString &dir, const QString &adminPassword = QString(), const QString &company = QString());

// Adds the sample data to an account set of the catalogue holding the base rows: dictionaries,
// partners with contact persons and customer birthdays, staff with birthdays and a picture,
// product categories and products, commission ranges, outsourcer prices and a picture; and a
// bill of every kind the system keeps (stock, purchase, orders in every stage and quotes,
// outsourcing, the settlement's receipt), written through the server's own methods as its
// staff would write them, so that they are saved, audited and posted through the books as the
// shop's own bills are (demo_bills.cpp). Dates count from today; the pictures are stored in the
// account set's file folder (<data folder>/files/<account set id>). Throws DbError when a bill
// is refused.
void addDemoSamples(Catalog &catalog, int accountSetId, const QDate &today);

} // namespace xh::server
