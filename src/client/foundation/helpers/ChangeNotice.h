// The change notice across windows: a window that saved or deleted a record says so, and
// every open window that shows records of that kind (lists, pickers, balances, stock views)
// can bring itself up to date. The kind is the record's table ("aa_company", "aa_goods").
//
//     NotifyRecordChanged(QStringLiteral("aa_company"), id, RecordChange::Saved, this);
//
//     connect(&ChangeNotices(), &ChangeNoticeHub::recordChanged, this,
//             [this](const QString &kind, qint64 id, RecordChange change, const QObject *origin) {
//                 if (kind == QLatin1String("aa_company") && origin != this) ...
//             });
//
// origin is the window that made the change (or the list it made it for), so that it can
// skip what it has already done itself; it may be nullptr. Notices are delivered at once,
// on the main thread. The list frame (frames/ListFrame.h) handles them by its changeKind.
#pragma once

#include <QObject>
#include <QString>

namespace xh::client {

enum class RecordChange { Saved, Deleted };

class ChangeNoticeHub : public QObject {
    Q_OBJECT
signals:
    void recordChanged(const QString &kind, qint64 id, xh::client::RecordChange change, const QObject *origin);
};

// The hub of the process.
ChangeNoticeHub &ChangeNotices();

void NotifyRecordChanged(const QString &kind, qint64 id, RecordChange change, const QObject *origin = nullptr);

} // namespace xh::client

Q_DECLARE_METATYPE(xh::client::RecordChange)
