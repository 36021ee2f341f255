// Per-connection state of the server, keyed by the client's SessionId so that a
// reconnect with the same id keeps its account set and its login.
#pragma once

#include "common/dataset.h"

#include <QString>
#include <map>
#include <memory>
#include <optional>

namespace xh::server {

struct Session {
    QString id;
    QString signature;        // "PC[...]" as the client sent it
    int accountSetId = 0;     // 0: no account set open
    int operatorId = 0;       // 0: nobody signed in
    QString operatorName;
    QString operatorCode;
    QString roles;
    int departmentId = 0;
    bool admin = false;
    std::optional<DataSet> provider; // rows prepared for the next client dataset

    bool signedIn() const { return operatorId > 0; }
    void signOut()
    {
        operatorId = 0;
        operatorName.clear();
        operatorCode.clear();
        roles.clear();
        departmentId = 0;
        admin = false;
        provider.reset();
    }
};

// Not thread-safe: the server serialises calls.
class SessionStore {
public:
    // The session of this id, made on first use.
    Session &touch(const QString &id, const QString &signature);
    Session *find(const QString &id);
    int count() const { return int(sessions_.size()); }

private:
    std::map<QString, std::unique_ptr<Session>> sessions_;
};

} // namespace xh::server
