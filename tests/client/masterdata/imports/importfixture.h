// For the imports' tests: the signed-in demo administrator on a real server with the demo's
// sample data, stock rows in the 材料仓 (storeid 2) of products (材料, which hold stock) with
// the codes and barcodes the fixtures name, the fixture files, and the text of the day's
// error log.
#pragma once

#include "stafffixture.h"

#include "client/foundation/helpers/ErrorLog.h"
#include "platform/office/FileOpener.h"
#include "testday.h"

#include <QDir>
#include <QFile>
#include <QStringDecoder>

namespace xh::test {

class ImportFixture : public StaffFixture {
public:
    ImportFixture()
    {
        db().execScript(QStringLiteral(
            "insert into aa_goods (goodsid, tablecode, name, goodsmodal, unitid, barcode, costprice, goodsflag) values "
            "(30, 'A''B', '引号板', '1mm', 4, 'A''B', 10, 2), (31, 'CP0031', '条码纸', '', 4, '123', 2.5, 2), "
            "(32, 'CP0032', '中文条码', '', 4, '条码甲', 1, 2);"
            "insert into aa_partstore (goodsid, storeid, stock) values (1, 2, 7), (30, 2, 5), (31, 2, 40), (32, 2, 9);"));
    }

    static QString fixture(const QString &name)
    {
        return qEnvironmentVariable("XH_SOURCE_DIR") + QStringLiteral("/tests/fixtures/import/") + name;
    }

    QString errorLogPath() const
    {
        return xh::client::ErrorLogFilePath(appDir.path(), testDay());
    }
    void clearErrorLog() { QDir(QDir(appDir.path()).filePath(QStringLiteral("ErrorLog"))).removeRecursively(); }
    QByteArray errorLogBytes() const
    {
        QFile f(errorLogPath());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

// Records what would be opened instead of starting a program.
struct RecordingOpener : xh::office::FileOpener {
    QStringList opened;
    bool openFile(const QString &path) override
    {
        opened << path;
        return true;
    }
};

} // namespace xh::test
