#include "client/foundation/forms/FormRegistry.h"

namespace xh::client {

namespace {

FormHost *&currentHost()
{
    static FormHost *host = nullptr;
    return host;
}

} // namespace

FormHost *CurrentFormHost()
{
    return currentHost();
}

void SetCurrentFormHost(FormHost *host)
{
    currentHost() = host;
}

void FormRegistry::add(const QString &item, std::function<QWidget *(QWidget *owner)> create)
{
    entries_.insert(item, FormEntry{std::move(create), {}});
}

void FormRegistry::addAction(const QString &item, std::function<void(FormHost &host)> run)
{
    entries_.insert(item, FormEntry{{}, std::move(run)});
}

void FormRegistry::remove(const QString &item)
{
    entries_.remove(item);
}

const FormEntry *FormRegistry::find(const QString &item) const
{
    const auto it = entries_.constFind(item);
    return it == entries_.constEnd() ? nullptr : &it.value();
}

FormRegistry &Forms()
{
    static FormRegistry registry;
    return registry;
}

} // namespace xh::client
