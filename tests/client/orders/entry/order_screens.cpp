// Renders 业务开单 offscreen to PNG for the docs, against a real server on loopback with the
// demo's sample data: a customer taken, the 业务员 list open under its box (order_entry.png);
// and a bill with lines of the four calculation types added through 新增 (order_lines.png):
// build/tests/client/orders/entry/xh_order_screens <folder>.
#include "orderentryfixture.h"

#include "client/frames/lookups/Aa_two_select1.h"
#include "client/frames/bill/BillLineGrid.h"
#include "client/pickers/Aa_goods_select4.h"
#include "platform/dataset/ClientDataSet.h"

#include "modal.h"

#include <QApplication>
#include <QDir>
#include <QTextStream>

using namespace xh::client;

// Two forms are driven in turn, the first for the header and its drop-down list, the second for
// the lines. Each picture is saved only after its form is checked to hold what it should show;
// otherwise the program returns 1, and a picture already written stays.
int main(int argc, char **argv)
{
    // Must come before QApplication, which picks its platform as it is constructed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("docs/screenshots");
    QDir().mkpath(out);
    xh::test::OrderEntryFixture f;
    // Set before the form is opened, since it is a sign-in setting that the new form is to find.
    signIn().DefaultSalesman = true;
    auto form = f.openForm();
    form->resize(1100, 640);
    xh::test::typeIntoBox(form->BoxCustomer, QStringLiteral("KH0001"));
    QTest::keyClick(form->BoxCustomer, Qt::Key_Return);
    xh::test::typeIntoBox(form->BoxServicetype, QStringLiteral("MTZP"));
    QTest::keyClick(form->BoxServicetype, Qt::Key_Return);
    form->Edit2->setText(QStringLiteral("门头招牌一块，周五前安装"));
    form->BoxSalesman->setFocus();
    // F4 opens the list of the focused box, hence the setFocus() just before; the events are then
    // processed so that the list is on screen for the grab.
    QTest::keyClick(form->BoxSalesman, Qt::Key_F4);
    QApplication::processEvents();
    const QString path = QDir(out).filePath(QStringLiteral("order_entry.png"));
    // Checks that the customer was taken and the list is open, as a grab would succeed without
    // either.
    if (form->CustomerId == 0 || !form->Form_AA_Two_Select11->isVisible() || !form->grab().save(path))
        return 1;
    QTextStream(stdout) << path << "\n";
    // The first form is destroyed before the second is opened.
    form.reset();

    // Lines of the four calculation types: area, long side, copies, quantity.
    auto bill = f.openForm();
    bill->resize(1100, 640);
    xh::test::typeIntoBox(bill->BoxCustomer, QStringLiteral("KH0001"));
    QTest::keyClick(bill->BoxCustomer, Qt::Key_Return);
    bool seen = false;
    // Registered ahead of SpBtAddClick(), which opens the picker as a modal dialog; the lambda
    // does its work while that call is waiting.
    xh::test::whenModalOpens<TForm_AA_Goods_Select4>(
        [](TForm_AA_Goods_Select4 *picker) {
            // Width, height and quantity by item code. They are keyed by code so that they do not
            // depend on the order of the rows in the basket.
            const QHash<QString, QList<double>> sizes{{QStringLiteral("CP0001"), {3000, 2000, 2}},
                                                      {QStringLiteral("CP0004"), {1.2, 0.6, 8}},
                                                      {QStringLiteral("CP0009"), {90, 54, 1}},
                                                      {QStringLiteral("CP0022"), {0, 0, 1}}};
            // Goes by code in the outer loop, so the items enter the basket in this order wherever
            // they stand in the picker's list.
            for (const QString &code : {QStringLiteral("CP0001"), QStringLiteral("CP0004"), QStringLiteral("CP0009"), QStringLiteral("CP0022")}) {
                for (int r = 0; r < picker->listRowCount(); ++r) {
                    if (picker->fieldText(r, QStringLiteral("tablecode")) == code) {
                        picker->selectRow(r);
                        // Stands for a double click on the selected row, which puts the item into
                        // the basket.
                        picker->ListView1DblClick();
                    }
                }
            }
            xh::data::ClientDataSet *basket = picker->ClientDataSet2;
            for (int r = 0; r < basket->recordCount(); ++r) {
                basket->moveTo(r);
                const QList<double> s = sizes.value(basket->asString(QStringLiteral("tablecode")));
                // Each basket row is opened for editing and posted before the loop moves on, so
                // that its three values are stored together.
                basket->edit();
                basket->setValue(QStringLiteral("width"), s.value(0));
                basket->setValue(QStringLiteral("height"), s.value(1));
                basket->setValue(QStringLiteral("qty"), s.value(2));
                basket->post();
            }
            // Hands the basket over to the bill; it comes last, after the sizes are in.
            picker->ToolButton1Click();
        },
        &seen);
    bill->SpBtAddClick();
    xh::data::ClientDataSet *lines = bill->ClientDataSet2;
    // The business cards by copies: 5 boxes.
    for (int r = 0; r < lines->recordCount(); ++r) {
        lines->moveTo(r);
        // Type 1 is charged by copies, so its count goes into number, which the picker step did
        // not fill.
        if (lines->asInteger(QStringLiteral("calctype")) == 1) {
            lines->edit();
            lines->setValue(QStringLiteral("number"), 5.0);
            lines->setValue(QStringLiteral("content"), QStringLiteral("店长名片"));
            lines->post();
        } else if (lines->asInteger(QStringLiteral("calctype")) == 3) {
            lines->edit();
            lines->setValue(QStringLiteral("content"), QStringLiteral("门头发光字"));
            lines->post();
        }
    }
    // Puts the selection on the first line, since the loop above left the data set on the last.
    bill->DBGridEh2->selectCell(0, QStringLiteral("content"));
    QApplication::processEvents();
    const QString linesPath = QDir(out).filePath(QStringLiteral("order_lines.png"));
    // Four lines are expected, one for each code; seen tells a picker that never opened from one
    // that added nothing.
    if (!seen || lines->recordCount() != 4 || bill->DBGridEh2->lineColumns().isEmpty() || !bill->grab().save(linesPath))
        return 1;
    QTextStream(stdout) << linesPath << "\n";
    return 0;
}
