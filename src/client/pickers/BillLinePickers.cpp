/*
 * Fills one field of a bill's current line from a modal picker or a file dialog. Each Pick
 * function runs its dialog first and returns early unless the choice was confirmed; the value then
 * goes through WriteCurrentLine, which wraps SetLineField in an edit and a post on the form's
 * ClientDataSet2. The line is resolved only after the dialog has closed, so the value lands in
 * whichever line is current at that moment.
 */
#include "client/pickers/BillLinePickers.h"

#include "client/frames/bill/BillForm.h"
#include "client/frames/lookups/Aa_onefld_select1.h"
#include "client/pickers/Aa_calctype_select1.h"

#include "platform/dataset/ClientDataSet.h"

#include <QFileDialog>
#include <algorithm>

namespace xh::client {

using xh::data::ClientDataSet;

qint64 CurrentLineGoods(const BillForm &form)
{
    const ClientDataSet *lines = form.ClientDataSet2;
    if (!lines->isActive() || lines->isEmpty() || lines->fieldIndex(QStringLiteral("goodsid")) < 0)
        return 0;
    return lines->asInteger(QStringLiteral("goodsid"));
}

void WriteCurrentLine(BillForm &form, const std::function<void(ClientDataSet &)> &write)
{
    ClientDataSet *lines = form.ClientDataSet2;
    // With an inactive or empty set, or when edit is refused, write is not called and the picked
    // value is dropped.
    if (!lines->isActive() || lines->isEmpty() || !lines->edit())
        return;
    write(*lines);
    if (!lines->post())
        lines->cancel();
}

void SetLineField(ClientDataSet &line, const char *field, const QVariant &value)
{
    const QString f = QString::fromLatin1(field);
    // A line set without the column skips the value, but WriteCurrentLine still posts the line.
    if (line.fieldIndex(f) >= 0)
        line.setValue(f, value);
}

QString LineContentOfFile(const QString &path)
{
    // Either separator, whatever system the name came from.
    QString name = path;
    // An absent separator gives -1, so the larger index is the last separator of either kind:
    // "a\b/c.jpg" is cut after the slash at 3 and leaves "c.jpg".
    const qsizetype slash = std::max(name.lastIndexOf(QLatin1Char('/')), name.lastIndexOf(QLatin1Char('\\')));
    if (slash >= 0)
        name = name.mid(slash + 1);
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    // A name without a dot is kept whole, while one whose only dot comes first, such as ".jpg",
    // gives an empty text.
    return dot >= 0 ? name.left(dot) : name;
}

void PickLineStandardText(BillForm &form, int mode)
{
    // Every mode other than 2 and 3 ends in bd_condition, so a new mode needs its own case here.
    const char *field = mode == 2 ? "texture" : mode == 3 ? "ck_condition" : "bd_condition";
    TForm_AA_OneFld_Select1 picker(&form);
    picker.SelectMode = mode;
    picker.exec();
    if (!picker.Accepted)
        return;
    const QString text = picker.ResultText;
    WriteCurrentLine(form, [&](ClientDataSet &line) { SetLineField(line, field, text); });
}

void PickLineCalcType(BillForm &form)
{
    TForm_AA_Calctype_Select1 picker(&form);
    picker.exec();
    if (!picker.Accepted)
        return;
    const int type = picker.SelectedCalcType();
    // Only a negative type counts as no choice; 0 is written like the others.
    if (type < 0)
        return;
    WriteCurrentLine(form, [&](ClientDataSet &line) { SetLineField(line, "calctype", type); });
}

void PickLineContent(BillForm &form)
{
    // The dialog is created on first use, owned by the form and found again by its object name, so
    // the settings below are made once per form.
    auto *dialog = form.findChild<QFileDialog *>(QStringLiteral("OpenDialog1"), Qt::FindDirectChildrenOnly);
    if (!dialog) {
        dialog = new QFileDialog(&form);
        dialog->setObjectName(QStringLiteral("OpenDialog1"));
        dialog->setFileMode(QFileDialog::ExistingFile);
        dialog->setAcceptMode(QFileDialog::AcceptOpen);
        dialog->setOption(QFileDialog::DontUseNativeDialog, true);
    }
    if (dialog->exec() != QDialog::Accepted || dialog->selectedFiles().isEmpty())
        return;
    const QString content = LineContentOfFile(dialog->selectedFiles().constFirst());
    WriteCurrentLine(form, [&](ClientDataSet &line) { SetLineField(line, "content", content); });
}

} // namespace xh::client
