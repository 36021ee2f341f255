// For the dictionary windows' tests: the signed-in customer fixture (a real server on
// loopback, the demo administrator) with the demo's sample data of every dictionary, and a
// few helpers over a list's rows and the boxes the dialogs facade would show.
#pragma once

#include "customerfixture.h"

#include "client/foundation/helpers/Dialogs.h"
#include "client/foundation/helpers/SignInState.h"
#include "client/frames/ListFrame.h"
#include "testday.h"

#include <QDate>
#include <QDir>
#include <QTest>

namespace xh::test {

class DictionaryFixture : public CustomerFixture {
public:
    DictionaryFixture() { xh::server::addDemoSamples(srv.server().catalog(), srv.demo().accountSetId, testDay()); }

    QVariant scalar(const QString &sql, const QVariantList &args = {}) { return db().scalar(sql, args); }
    int count(const QString &table, const QString &where = QStringLiteral("1=1"))
    {
        return scalar(QStringLiteral("select count(*) from %1 where %2").arg(table, where)).toInt();
    }

    // The operator as a non-administrator holding only these rights.
    static void operatorWithRights(const QString &rights)
    {
        auto &s = xh::client::signIn();
        s.CurrentOperatorRoles = QStringLiteral("业务组");
        s.CurrentOperatorRights = rights;
    }
};

// The field of every row of a list, as shown.
inline QStringList fieldsOf(const xh::client::ListFrame &list, const QString &field = QStringLiteral("name"))
{
    QStringList out;
    for (int r = 0; r < list.listRowCount(); ++r)
        out << list.fieldText(r, field);
    return out;
}

inline int rowNamed(const xh::client::ListFrame &list, const QString &name)
{
    return int(fieldsOf(list).indexOf(name));
}

// The cases of 前一记录/后一记录 ending in edit mode (dictionaries and staff): the dialog's mode,
// the list row selected (first, last or none), the button (后一记录, else 前一记录) and the row
// shown afterwards (first or last).
inline void addEdgeStepRows()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("selected");
    QTest::addColumn<bool>("next");
    QTest::addColumn<QString>("shown");
    QTest::newRow("new, 前一记录 on the first") << 0 << "first" << false << "first";
    QTest::newRow("new, 后一记录 on the last") << 0 << "last" << true << "last";
    QTest::newRow("new, 前一记录 with none selected") << 0 << "none" << false << "last";
    QTest::newRow("new, 后一记录 with none selected") << 0 << "none" << true << "first";
    QTest::newRow("existing, 前一记录 on the first") << 1 << "first" << false << "first";
    QTest::newRow("existing, 后一记录 on the last") << 1 << "last" << true << "last";
}

// The row index of "first", "last" or "none" (-1) in a list of rows.
inline int edgeStepRow(const QString &which, int rows)
{
    return which == QLatin1String("first") ? 0 : which == QLatin1String("last") ? rows - 1 : -1;
}

// Records every box the facade would show ("询问|text" for questions) and answers the
// questions with answer (Yes/No; Cancel for the three-way question).
struct Boxes {
    explicit Boxes(xh::client::DialogAnswer a = xh::client::DialogAnswer::Yes)
        : answer(a), scope(xh::client::DialogChoiceAnswerer([this](const xh::client::DialogRequest &r) {
              const bool question = r.kind == xh::client::DialogKind::Question || r.kind == xh::client::DialogKind::QuestionWithCancel;
              shown << (question ? r.caption + QLatin1Char('|') + r.text : r.text);
              return answer;
          }))
    {
    }
    xh::client::DialogAnswer answer;
    QStringList shown;
    xh::client::ScopedDialogAnswerer scope;
};

} // namespace xh::test
