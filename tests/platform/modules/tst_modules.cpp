// The client's modules: each entry is found in the module the build made, a module beside
// the program is taken before the build's, a module that cannot be loaded gives no entry
// (with a warning, once), and xhclient itself does not load the libraries the modules
// carry: they come with the first use of their part.
#include "platform/modules/Modules.h"
#include "platform/modules/barcode/BarcodeModule.h"
#include "platform/modules/network/NetworkModule.h"
#include "platform/modules/workbook/WorkbookModule.h"
#ifdef XH_SOUND_MODULE
#include "platform/modules/sound/SoundModule.h"
#endif
#ifdef XH_DESKTOPIDLE_MODULE
#include "platform/modules/desktopidle/DesktopIdleModule.h"
#endif

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using xh::platform::ModuleEntry;

class TstModules : public QObject {
    Q_OBJECT

private slots:
    void entryOfEveryModule_data()
    {
        QTest::addColumn<QString>("built");
        QTest::addColumn<QString>("symbol");
        QTest::newRow("barcode") << QStringLiteral(XH_BARCODE_MODULE) << QString::fromLatin1(xh::report::EncodeBarcodeSymbol);
        QTest::newRow("workbook") << QStringLiteral(XH_WORKBOOK_MODULE) << QString::fromLatin1(xh::office::WriteWorkbookSymbol);
        QTest::newRow("network") << QStringLiteral(XH_NETWORK_MODULE) << QString::fromLatin1(xh::update::HttpGetOfSymbol);
#ifdef XH_DESKTOPIDLE_MODULE
        QTest::newRow("desktop idle") << QStringLiteral(XH_DESKTOPIDLE_MODULE) << QString::fromLatin1(xh::desktop::DesktopIdleOfSymbol);
#endif
#ifdef XH_SOUND_MODULE
        QTest::newRow("sound") << QStringLiteral(XH_SOUND_MODULE) << QString::fromLatin1(xh::platform::PlaySoundFileSymbol);
#endif
    }
    void entryOfEveryModule()
    {
        QFETCH(QString, built);
        QFETCH(QString, symbol);
        const QByteArray path = built.toLocal8Bit(), name = symbol.toLatin1();
        const QFunctionPointer entry = ModuleEntry(path.constData(), name.constData());
        QVERIFY2(entry, qPrintable(built));
        QVERIFY(ModuleEntry(path.constData(), name.constData()) == entry); // loaded once, kept
    }

    // What cannot be loaded, or lacks the entry, gives none, and says so once.
    void missingModuleOrEntryGivesNone()
    {
        static QStringList warnings;
        warnings.clear();
        const QtMessageHandler previous = qInstallMessageHandler([](QtMsgType type, const QMessageLogContext &, const QString &text) {
            if (type == QtWarningMsg)
                warnings << text;
        });
        const QByteArray barcode = QByteArrayLiteral(XH_BARCODE_MODULE);
        const bool missing = ModuleEntry("/nonexistent/libxh_nowhere.so", "xh_entry");
        const bool missingAgain = ModuleEntry("/nonexistent/libxh_nowhere.so", "xh_entry");
        const bool noEntry = ModuleEntry(barcode.constData(), "xh_no_such_entry");
        qInstallMessageHandler(previous);
        QVERIFY(!missing);
        QVERIFY(!missingAgain);
        QVERIFY(!noEntry);
        QCOMPARE(warnings.size(), 2);
        QVERIFY2(warnings[0].startsWith(QStringLiteral("the module libxh_nowhere.so could not be loaded")), qPrintable(warnings[0]));
        QVERIFY2(warnings[1].startsWith(QStringLiteral("the module libxh_barcode.so could not be loaded")), qPrintable(warnings[1]));
    }

    // An installation puts the modules beside the program: found there although the build's
    // path names a folder that does not exist.
    void moduleBesideTheProgramIsTaken()
    {
        const QString beside = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("libxh_modules_beside.so"));
        QFile::remove(beside);
        QVERIFY(QFile::copy(QStringLiteral(XH_BARCODE_MODULE), beside));
        const auto encode = xh::platform::ModuleEntryAs<xh::report::EncodeBarcode>("/nonexistent/libxh_modules_beside.so",
                                                                                  xh::report::EncodeBarcodeSymbol);
        QFile::remove(beside);
        QVERIFY(encode);
        xh::report::BarcodeShape shape;
        encode(xh::report::BarcodeType::Code128, QStringLiteral("XH-0001"), true, &shape);
        QVERIFY2(shape.ok(), qPrintable(shape.error));
        QVERIFY(!shape.bars.empty());
    }

#ifdef XH_SOUND_MODULE
    // The notice sound: a file that exists is handed to the player, a missing one is not.
    void soundPlaysAnExistingFileOnly()
    {
        const auto play = xh::platform::ModuleEntryAs<xh::platform::PlaySoundFile>(XH_SOUND_MODULE, xh::platform::PlaySoundFileSymbol);
        QVERIFY(play);
        QTemporaryDir dir;
        const QString wav = dir.filePath(QStringLiteral("notice.wav"));
        QFile f(wav);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // 0.01 s of silence, 8 kHz mono 8-bit PCM.
        const QByteArray samples(80, char(0x80));
        QByteArray header("RIFF");
        auto le32 = [&header](quint32 v) { for (int i = 0; i < 4; ++i) header.append(char((v >> (8 * i)) & 0xff)); };
        auto le16 = [&header](quint16 v) { header.append(char(v & 0xff)).append(char(v >> 8)); };
        le32(36 + quint32(samples.size()));
        header.append("WAVEfmt ");
        le32(16), le16(1), le16(1), le32(8000), le32(8000), le16(1), le16(8);
        header.append("data");
        le32(quint32(samples.size()));
        f.write(header + samples);
        f.close();
        QVERIFY(play(wav));
        QVERIFY(!play(dir.filePath(QStringLiteral("missing.wav"))));
    }
#endif

    // The program itself links none of the libraries its modules carry, nor the server's HTTP
    // library with the TLS and compression libraries that one stands on, and still links
    // those the login needs (the check sees the libraries at all).
    void clientLoadsTheModulesLibrariesOnlyWithTheirModules_data()
    {
        QTest::addColumn<QString>("library");
        QTest::addColumn<bool>("linked");
        QTest::newRow("Qt Multimedia (sound)") << QStringLiteral("libQt6Multimedia.so") << false;
        QTest::newRow("PulseAudio (sound)") << QStringLiteral("libpulse.so") << false;
        QTest::newRow("libxlsxwriter (workbook)") << QStringLiteral("libxlsxwriter.so") << false;
        QTest::newRow("libzint (barcode)") << QStringLiteral("libzint.so") << false;
        QTest::newRow("libXss (desktop idle)") << QStringLiteral("libXss.so") << false;
        QTest::newRow("Qt WebEngine (navigation page)") << QStringLiteral("libQt6WebEngineCore.so") << false;
        QTest::newRow("Qt Network (downloads)") << QStringLiteral("libQt6Network.so") << false;
        QTest::newRow("Kerberos (Qt Network)") << QStringLiteral("libgssapi_krb5.so") << false;
        // The connection to the server is the transport's own plain HTTP client.
        QTest::newRow("cpp-httplib (the server's HTTP library)") << QStringLiteral("libcpp-httplib.so") << false;
        QTest::newRow("OpenSSL (libssl)") << QStringLiteral("libssl.so") << false;
        QTest::newRow("OpenSSL (libcrypto)") << QStringLiteral("libcrypto.so") << false;
        // (Brotli's decoder comes with FreeType; only the HTTP library needs its encoder.)
        QTest::newRow("Brotli's encoder") << QStringLiteral("libbrotlienc.so") << false;
        QTest::newRow("Qt Widgets") << QStringLiteral("libQt6Widgets.so") << true;
        QTest::newRow("Qt Sql (local databases)") << QStringLiteral("libQt6Sql.so") << true;
    }
    void clientLoadsTheModulesLibrariesOnlyWithTheirModules()
    {
        QFETCH(QString, library);
        QFETCH(bool, linked);
        QProcess ldd;
        ldd.start(QStringLiteral("ldd"), {QStringLiteral(XHCLIENT_PATH)});
        QVERIFY(ldd.waitForFinished(60000));
        QCOMPARE(ldd.exitCode(), 0);
        const QString loaded = QString::fromLocal8Bit(ldd.readAllStandardOutput());
        QVERIFY2(loaded.contains(QStringLiteral("libQt6Core.so")), qPrintable(loaded));
        QCOMPARE(loaded.contains(library), linked);
    }
};

QTEST_MAIN(TstModules)
#include "tst_modules.moc"
