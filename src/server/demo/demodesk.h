// The desk at which the demo's bills are written: in the server's own process, each call goes to
// the server's own method as the client at a staff member's desk would send it, on a connection
// of the account set, under the rules of any call; so the demo's bills are saved, numbered,
// audited and posted through the books exactly as the shop's own are.
#pragma once

#include <QDateTime>
#include <QJsonArray>
#include <QString>
#include <QVariant>
#include <memory>

namespace xh::server {

class Catalog;

class DemoDesk {
public:
    DemoDesk(Catalog &catalog, int accountSetId);
    ~DemoDesk();
    DemoDesk(const DemoDesk &) = delete;
    DemoDesk &operator=(const DemoDesk &) = delete;

    // Who works at the desk from now on, and the time of his calls (their bills' numbers, audit
    // times and postings). He holds every right: the demo is the shop as its staff wrote it.
    void sitDown(qint64 staffId, const QDateTime &at);
    void setTime(const QDateTime &at);
    qint64 staffId() const;

    // A write call (AA_EditBill, SO_EditBill, AA_NoPassDelBill, ...): its reply's element 0
    // must be empty, else the demo stops with the refusal (DbError). Gives element 1, the bill's
    // id, or 0 when the reply has none.
    qint64 write(const QString &method, const QJsonArray &params);
    // One value read from the account set (the ids of lines just saved).
    QVariant scalar(const QString &sql, const QVariantList &params = {});

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

// The demo's bills written at the desk (demo_bills.cpp), dated from today back.
void addDemoBills(DemoDesk &desk, const QDate &today);

} // namespace xh::server
