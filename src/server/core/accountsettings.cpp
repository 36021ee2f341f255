#include "accountsettings.h"

#include "database.h"

#include <QHash>
#include <atomic>
#include <mutex>
#include <unordered_set>
#include <sqlite3.h>

namespace xh::server {

namespace {

// Pages of the write-ahead log after which a commit copies it back into the file (SQLite's own
// default, which its hook did before this one took its place).
constexpr int kAutoCheckpointPages = 1000;

// Whether a watched connection's open transaction has written the settings' table. It lives as
// long as its connection (SQLite frees it with the function that carries it).
struct SettingsWatch {
    explicit SettingsWatch(sqlite3 *db);
    ~SettingsWatch();
    sqlite3 *db;
    std::atomic<bool> written{false};
};

// The connections watched now.
struct WatchedConnections {
    std::mutex mutex;
    std::unordered_set<sqlite3 *> handles;
};

WatchedConnections &watchedConnections()
{
    static WatchedConnections watched;
    return watched;
}

SettingsWatch::SettingsWatch(sqlite3 *db) : db(db)
{
    WatchedConnections &w = watchedConnections();
    std::lock_guard lock(w.mutex);
    w.handles.insert(db);
}

SettingsWatch::~SettingsWatch()
{
    WatchedConnections &w = watchedConnections();
    std::lock_guard lock(w.mutex);
    w.handles.erase(db);
}

bool watched(sqlite3 *db)
{
    WatchedConnections &w = watchedConnections();
    std::lock_guard lock(w.mutex);
    return w.handles.count(db) > 0;
}

struct KeptSetting {
    QVariant value;
    quint64 generation = 0;
};

struct SettingsCache {
    std::atomic<quint64> generation{1};
    std::mutex mutex;
    QHash<QString, KeptSetting> values; // by the file's path and the setting's key
};

SettingsCache &settingsCache()
{
    static SettingsCache cache;
    return cache;
}

void settingsWrittenFunction(sqlite3_context *ctx, int, sqlite3_value **)
{
    static_cast<SettingsWatch *>(sqlite3_user_data(ctx))->written = true;
    sqlite3_result_null(ctx);
}

int committedHook(void *arg, sqlite3 *db, const char *schema, int pages)
{
    if (static_cast<SettingsWatch *>(arg)->written.exchange(false))
        forgetAccountSettings();
    if (pages >= kAutoCheckpointPages)
        sqlite3_wal_checkpoint(db, schema);
    return SQLITE_OK;
}

bool inWalMode(Database &db)
{
    return db.scalar(QStringLiteral("PRAGMA main.journal_mode")).toString().compare(QLatin1String("wal"), Qt::CaseInsensitive) == 0;
}

} // namespace

void watchAccountSettings(Database &db)
{
    if (watched(db.handle()) || !db.tableExists(QStringLiteral("xt_accountset")) || !inWalMode(db))
        return;
    auto *watch = new SettingsWatch(db.handle());
    if (sqlite3_create_function_v2(db.handle(), "xh_settings_written", 0, SQLITE_UTF8, watch, settingsWrittenFunction, nullptr,
                                   nullptr, [](void *p) { delete static_cast<SettingsWatch *>(p); })
        != SQLITE_OK)
        throw DbError(QStringLiteral("无法打开数据库，请联系系统管理员！"), QStringLiteral("无法注册函数xh_settings_written"));
    for (const char *event : {"insert", "update", "delete"})
        db.execScript(QStringLiteral("create temp trigger if not exists xh_settings_%1 after %1 on main.xt_accountset "
                                     "begin select xh_settings_written(); end;")
                          .arg(QLatin1String(event)));
    // The function, and with it the watch, lives as long as the connection; the hook goes with it.
    sqlite3_wal_hook(db.handle(), committedHook, watch);
}

QVariant accountSetting(Database &db, const QString &key)
{
    SettingsCache &cache = settingsCache();
    const QString at = db.path() + u'\n' + key;
    // Read before the value: a commit meanwhile makes the value kept count as older.
    const quint64 generation = cache.generation.load();
    // Inside a transaction the value read may be its own, not yet committed (or never).
    const bool keep = sqlite3_get_autocommit(db.handle()) && watched(db.handle());
    if (keep) {
        std::lock_guard lock(cache.mutex);
        const auto it = cache.values.constFind(at);
        if (it != cache.values.constEnd() && it->generation == generation)
            return it->value;
    }
    QVariant value;
    {
        const KeptStatement st =
            db.kept(QStringLiteral("select cfgvalues from xt_accountset where cfgkey=?1 order by accountsetid asc limit 1"));
        st->bind(1, key);
        if (st->step())
            value = st->value(0);
    }
    if (keep) {
        std::lock_guard lock(cache.mutex);
        cache.values.insert(at, {value, generation});
    }
    return value;
}

void forgetAccountSettings()
{
    SettingsCache &cache = settingsCache();
    ++cache.generation;
    std::lock_guard lock(cache.mutex);
    cache.values.clear();
}

} // namespace xh::server
