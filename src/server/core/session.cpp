#include "session.h"

namespace xh::server {

Session &SessionStore::touch(const QString &id, const QString &signature)
{
    auto it = sessions_.find(id);
    if (it == sessions_.end()) {
        auto s = std::make_unique<Session>();
        s->id = id;
        it = sessions_.emplace(id, std::move(s)).first;
    }
    it->second->signature = signature;
    return *it->second;
}

Session *SessionStore::find(const QString &id)
{
    auto it = sessions_.find(id);
    return it == sessions_.end() ? nullptr : it->second.get();
}

} // namespace xh::server
