// Renders 报价开单 and 修改单据 offscreen to PNG for the docs, against a real server on
// loopback with the demo's sample data: a quote being written with one line, and the editor on the demo's
// first business order: build/tests/client/orders/entry/xh_order_edit_screens <folder>.
#include "orderentryfixture.h"

#include "client/orders/entry/Ss_edit2.h"
#include "client/orders/entry/Ss_reg1.h"
#include "platform/dataset/ClientDataSet.h"

#include <QApplication>
#include <QDir>
#include <QTextStream>

using namespace xh::client;

// Fills one form after the other and grabs each to a PNG. It returns 1 as soon as a form lacks its
// customer or lines or a picture cannot be saved, so a half-filled form is not left as a good
// screenshot.
int main(int argc, char **argv)
{
    // Read when QApplication is constructed, so it has to be set before that.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("docs/screenshots");
    QDir().mkpath(out);
    xh::test::OrderEntryFixture f;

    TForm_SS_Reg1 quote;
    quote.resize(1100, 640);
    quote.show();
    QApplication::processEvents();
    xh::test::typeIntoBox(quote.BoxCustomer, QStringLiteral("KH0001"));
    // Return takes the typed code as the customer; CustomerId is checked for this further down.
    QTest::keyClick(quote.BoxCustomer, Qt::Key_Return);
    quote.Edit2->setText(QStringLiteral("门头发光字报价，含安装"));
    // The callback fills the new line's fields, and the line is posted as part of the same call.
    quote.AppendPostedLine([](xh::data::ClientDataSet &l) {
        l.setValue(QStringLiteral("goodsid"), 4);
        l.setValue(QStringLiteral("content"), QStringLiteral("门头发光字"));
        l.setValue(QStringLiteral("calctype"), 3);
        l.setValue(QStringLiteral("width"), 600);
        l.setValue(QStringLiteral("height"), 600);
        l.setValue(QStringLiteral("number"), 8);
        l.setValue(QStringLiteral("qty"), 8);
        l.setValue(QStringLiteral("price"), 380);
    });
    QApplication::processEvents();
    const QString quotePath = QDir(out).filePath(QStringLiteral("quote_entry.png"));
    // An id of 0 means the code was not taken, and the picture would show a quote without its
    // customer.
    if (quote.CustomerId == 0 || !quote.grab().save(quotePath))
        return 1;
    quote.close();

    // The lowest id is looked up and not assumed.
    const int order = f.scalar(QStringLiteral("select min(serviceid) from ss_service")).toInt();
    TForm_SS_Edit2 editor;
    // Set before show(), so the editor knows its bill when it opens.
    editor.BillId = order;
    // Non-modal, so that show() leaves the editor as an ordinary window that can be grabbed from
    // here.
    editor.setWindowModality(Qt::NonModal);
    editor.resize(1100, 640);
    editor.show();
    QApplication::processEvents();
    const QString editorPath = QDir(out).filePath(QStringLiteral("order_editor.png"));
    if (editor.ClientDataSet2->recordCount() == 0 || !editor.grab().save(editorPath))
        return 1;
    QTextStream(stdout) << quotePath << "\n" << editorPath << "\n";
    return 0;
}
