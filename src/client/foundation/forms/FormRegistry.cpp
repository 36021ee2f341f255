/*
 * Keeps the functions that make, open or pick something, looked up by name, and the pointer to the
 * current host. OpenRecord, OpenForRecords and ShowSmsSend fill an OpenRequest and pass it to the
 * process-wide registry, whose open() chooses the opener by the request's mode. A failed lookup
 * gives a null pointer, 0, false or an empty optional, so callers need no registration to exist.
 */
#include "client/foundation/forms/FormRegistry.h"

namespace xh::client {

namespace {

// Returns a reference to the one static pointer, so the setter and the getter share it; the host
// is not owned or deleted here.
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
    // Replaces the whole entry: a name holds either a window or an action, so adding a window
    // drops an action added earlier.
    entries_.insert(item, FormEntry{std::move(create), {}, {}});
}

void FormRegistry::addAction(const QString &item, std::function<void(FormHost &host)> run)
{
    entries_.insert(item, FormEntry{{}, std::move(run), {}});
}

void FormRegistry::remove(const QString &item)
{
    entries_.remove(item);
    openers_.remove(item);
    pickers_.remove(item);
}

// The result points into the hash; don't keep it across a later registration or removal.
const FormEntry *FormRegistry::find(const QString &item) const
{
    const auto it = entries_.constFind(item);
    return it == entries_.constEnd() ? nullptr : &it.value();
}

void FormRegistry::addOpener(const QString &name, std::initializer_list<OpenMode> modes, Opener open)
{
    // Makes the inner hash when the name is new. Modes not listed keep their opener: after New and
    // Edit, registering Edit again leaves New as it was.
    QHash<int, Opener> &byMode = openers_[name];
    for (const OpenMode mode : modes)
        byMode.insert(int(mode), open);
}

bool FormRegistry::opens(const QString &name, OpenMode mode) const
{
    const auto it = openers_.constFind(name);
    return it != openers_.constEnd() && it->contains(int(mode));
}

int FormRegistry::open(const QString &name, const OpenRequest &request) const
{
    const auto it = openers_.constFind(name);
    if (it == openers_.constEnd())
        return 0;
    // A copy: the window may register openers again while it is open.
    const Opener opener = it->value(int(request.mode));
    return opener ? opener(request) : 0;
}

void FormRegistry::addPicker(const QString &name, Picker pick)
{
    pickers_.insert(name, std::move(pick));
}

bool FormRegistry::picks(const QString &name) const
{
    return pickers_.contains(name);
}

std::optional<QList<PickedRecord>> FormRegistry::pick(const QString &name, QWidget *owner) const
{
    // value() yields a copy, or an empty picker for an unknown name, which the next test catches.
    const Picker picker = pickers_.value(name);
    if (!picker)
        return std::nullopt;
    return picker(owner);
}

FormRegistry &Forms()
{
    static FormRegistry registry;
    return registry;
}

int OpenRecord(const QString &name, QWidget *owner, qint64 id, OpenMode mode, ListCaller *caller)
{
    OpenRequest request;
    request.owner = owner;
    request.id = id;
    request.mode = mode;
    request.caller = caller;
    return Forms().open(name, request);
}

int OpenForRecords(const QString &name, QWidget *owner, const QList<qint64> &ids)
{
    OpenRequest request;
    request.owner = owner;
    request.mode = OpenMode::New;
    request.ids = ids;
    return Forms().open(name, request);
}

bool ShowSmsSend(int target, int subKind, qint64 id, QWidget *owner)
{
    // Tested first because the result tells whether a dialog exists, not whether a message was
    // stored.
    if (!Forms().opens(Openable::RecordMessage, OpenMode::New))
        return false;
    OpenRequest request;
    request.owner = owner;
    request.mode = OpenMode::New;
    request.id = id;
    request.details.insert(QStringLiteral("target"), target);
    request.details.insert(QStringLiteral("subkind"), subKind);
    Forms().open(Openable::RecordMessage, request);
    return true;
}

} // namespace xh::client
