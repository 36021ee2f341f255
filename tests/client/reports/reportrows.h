// What the tests of the report windows check of every window: its data rows are the rows of
// the data set it read (the server's reply to the request it sent, or the view it reads), field
// by field in its columns; its total row (where it has one) holds the exact sums of the summed
// columns and "-" under the others (left-aligned, or among the report's unsummed fields).
#pragma once

#include "client/frames/report/ReportFrame.h"

#include "common/money.h"
#include "platform/dataset/FieldValue.h"
#include "platform/transport/ServerProxy.h"

#include <QJsonArray>
#include <QTest>

namespace xh::test {

inline xh::Money ReportAmount(const QString &text)
{
    return xh::Money::parse(text.isEmpty() ? QStringLiteral("0") : text).value_or(xh::Money());
}

// The text the window shows in the row under the field (empty when it has no such column).
inline QString ReportCell(const client::ReportFrame &frame, int row, const QString &field)
{
    return frame.rowTexts(row).value(frame.ColumnSlots.indexOf(field));
}

// The texts of a recorded request, as the window sent them.
inline QStringList RequestTexts(const QJsonArray &request)
{
    QStringList texts;
    for (const QJsonValue &v : request)
        texts << v.toString();
    return texts;
}

inline void ShowsTheRowsOf(const client::ReportFrame &frame, const xh::DataSet &rows)
{
    const bool total = frame.descriptor().totalRow && rows.rowCount() > 0;
    QCOMPARE(frame.rowCount(), rows.rowCount() + (total ? 1 : 0));
    QList<xh::Money> sums(frame.ColumnSlots.count());
    for (int r = 0; r < rows.rowCount(); ++r) {
        QStringList expected;
        for (int c = 0; c < frame.ColumnSlots.count(); ++c) {
            const int field = rows.columnIndex(frame.ColumnSlots.at(c).colname);
            QVERIFY2(field >= 0, qPrintable(frame.ColumnSlots.at(c).colname));
            expected << xh::data::valueToText(rows.rows[r].value(field), rows.columns[field].type);
            if (frame.ColumnSlots.at(c).alignment != 0)
                sums[c] += ReportAmount(expected.last());
        }
        QCOMPARE(frame.rowTexts(r), expected);
        QVERIFY(!frame.isTotalRow(r));
    }
    if (!total)
        return;
    const int last = frame.rowCount() - 1;
    QVERIFY(frame.isTotalRow(last));
    for (int c = 0; c < frame.ColumnSlots.count(); ++c) {
        const client::ListColumnSlot &slot = frame.ColumnSlots.at(c);
        const QString cell = frame.rowTexts(last).value(c);
        if (slot.alignment == 0 || frame.descriptor().unsummedFields.contains(slot.colname))
            QCOMPARE(cell, QStringLiteral("-"));
        else
            QCOMPARE(ReportAmount(cell), sums[c]);
    }
}

// The same against the server's reply to the request the window sent last.
inline void ShowsTheServersRows(const client::ReportFrame &frame, const QList<QJsonArray> &requests,
                                xh::transport::TServerMethods1Client &proxy)
{
    QVERIFY(!requests.isEmpty());
    QStringList request;
    for (const QJsonValue &v : requests.last())
        request << v.toString();
    ShowsTheRowsOf(frame, proxy.RE_AllReport(xh::transport::textArray(request)));
}

} // namespace xh::test
