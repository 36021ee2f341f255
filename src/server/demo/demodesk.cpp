/*
 * Calls the server's registered methods directly in this process, with a session filled in by hand
 * where a client would log in. The constructor builds the registry and ties the session to one
 * account set; sitDown must then name the operator, because write refuses while the operator id is
 * 0. Every call shares that one session and the clock time in Impl, so a change of person or time
 * holds for all later calls.
 */
#include "demodesk.h"

#include "bills/registries.h"
#include "core/appserver.h"
#include "core/database.h"
#include "methods/serversetup.h"

namespace xh::server {

struct DemoDesk::Impl {
    Catalog &catalog;
    ServerConfig config;
    ServerSetup setup = standardServerSetup();
    MethodRegistry methods;
    Session session;
    QDateTime at;

    Impl(Catalog &catalog, int accountSetId) : catalog(catalog)
    {
        config.dataDir = catalog.dataDir();
        // Reads the time afresh at each call, so setTime needs no change to config. It holds this,
        // so Impl must stay at one address.
        config.clock = [this] { return at; };
        setup.methods(methods);
        session.id = QStringLiteral("{demo}");
        session.accountSetId = accountSetId;
    }
};

DemoDesk::DemoDesk(Catalog &catalog, int accountSetId) : d(std::make_unique<Impl>(catalog, accountSetId)) {}

DemoDesk::~DemoDesk() = default;

void DemoDesk::sitDown(qint64 staffId, const QDateTime &at)
{
    ConnectionLease db = d->catalog.connection(d->session.accountSetId);
    const DataSet staff = db->query(QStringLiteral("select name, tablecode, coalesce(departmentid, 0) from aa_staff where staffid=?1"), {staffId});
    // Thrown before the session is touched: whoever sat here before stays seated.
    if (staff.rows.isEmpty())
        throw DbError(QStringLiteral("演示数据：员工%1不存在").arg(staffId));
    d->session.operatorId = staffId;
    d->session.operatorName = staff.rows[0].value(0).toString();
    d->session.operatorCode = staff.rows[0].value(1).toString();
    d->session.departmentId = staff.rows[0].value(2).toLongLong();
    d->session.admin = true;
    d->at = at;
}

void DemoDesk::setTime(const QDateTime &at)
{
    d->at = at;
}

qint64 DemoDesk::staffId() const
{
    return d->session.operatorId;
}

qint64 DemoDesk::write(const QString &method, const QJsonArray &params)
{
    const MethodEntry *entry = d->methods.find(method);
    if (!entry || d->session.operatorId == 0)
        throw DbError(QStringLiteral("演示数据：不能调用%1").arg(method));
    QJsonValue reply;
    try {
        // As AppServer::call: the caller decides what the guard lets him read and write.
        sql::CallerScope caller(d->session.operatorId, d->session.admin, d->setup.rowScopes.get());
        CallContext ctx(d->session, d->catalog, d->config, *d->setup.registries, params);
        reply = entry->fn(ctx).value();
    } catch (const MethodError &e) {
        throw DbError(QStringLiteral("演示数据：%1被拒绝：%2").arg(method, e.text()));
    }
    const QJsonArray a = reply.toArray();
    if (!a.at(0).toString().isEmpty())
        throw DbError(QStringLiteral("演示数据：%1被拒绝：%2").arg(method, a.at(0).toString()));
    // The id is read as text; a JSON number here would give 0.
    return a.at(1).toString().toLongLong();
}

QVariant DemoDesk::scalar(const QString &sql, const QVariantList &params)
{
    ConnectionLease db = d->catalog.connection(d->session.accountSetId);
    return db->scalar(sql, params);
}

} // namespace xh::server
