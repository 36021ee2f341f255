// For the customer editor's tests: a real server on loopback with the demo data, an
// application folder made from the shipped seeds, the shared forms, and the data module
// signed in as the demo administrator; a small list of customer ids in place of a calling
// list; and a way to act on a modal dialog once it is open.
#pragma once

#include "customerfixture.h"
#include "modal.h"

#include "testserver.h"

#include "client/foundation/helpers/Program.h"
#include "client/foundation/helpers/ShareDM1.h"
#include "client/foundation/forms/SharedForms.h"
#include "client/foundation/helpers/SignInState.h"
#include "client/frames/ListCaller.h"
#include "platform/localdb/LocalFolder.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QTimer>
#include <QUuid>
#include <QTest>
#include <functional>

namespace xh::test {

// The customer fixture with a shorthand for single values.
class EditorFixture : public CustomerFixture {
public:
    QVariant scalar(const QString &sql, const QVariantList &args = {}) { return db().scalar(sql, args); }
};

// A calling list of record ids: what an editor walks and appends to.
class IdListCaller : public client::ListCaller {
public:
    QList<int> keys;
    int current = -1;
    QList<int> refreshed; // every listRefreshRecord, in order

    int listRowCount() const override { return int(keys.size()); }
    int listCurrentRow() const override { return current; }
    void setListCurrentRow(int row) override { current = row; }
    int listKeyAt(int row) const override { return keys.value(row); }
    void listRefreshRecord(int key) override
    {
        refreshed << key;
        int row = int(keys.indexOf(key));
        if (row < 0) {
            keys << key;
            row = int(keys.size()) - 1;
        }
        current = row;
    }
};

} // namespace xh::test
