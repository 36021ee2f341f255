/*
 * Runs the dialog that adds or changes one document record. FormShow loads the record in change
 * mode and keeps its values as the old side, a file choice replaces the new stored name, type and
 * size, and BitBtn1Click compares both sides, sends the header and has the list row written before
 * it accepts. DocMode, ServiceId, DocList and DocItem must be set before FormShow runs. Equal old
 * and new stored names mean that no new file was chosen.
 */
#include "client/orders/docs/Ss_docdetail_edit1.h"

#include "client/foundation/helpers/Dialogs.h"
#include "client/foundation/helpers/RowFetching.h"
#include "client/foundation/helpers/ShareDM1.h"
#include "client/foundation/helpers/SignInState.h"
#include "client/frames/lists/ListRowsModel.h"
#include "client/frames/ListFrame.h"
#include "client/orders/docs/DocFileChooser.h"
#include "client/orders/docs/DocdetailCalls.h"
#include "common/localclock.h"
#include "platform/transport/ServerProxy.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

namespace xh::client {

namespace {

const QString DocMissingText = QStringLiteral("图文不存在，请重新选择！");

// The size of a file as it is now; a file that cannot be opened has 0 bytes.
qint64 docBytesNow(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.size() : 0;
}

} // namespace

TForm_SS_Docdetail_Edit1::TForm_SS_Docdetail_Edit1(QWidget *parent)
    : DocFileDialog(parent, QStringLiteral("Form_SS_Docdetail_Edit1"), QStringLiteral("图文信息"), QSize(347, 245),
                    QStringLiteral("选择图文>>"), 50, 100)
{
    layOut(QStringLiteral("图文名称："), 8);
    // Tab and Enter follow the same order: path, name, remark, then BitBtn1. A change to one chain
    // needs the same change in the other.
    setTabOrder(Edit3, Edit1);
    setTabOrder(Edit1, Edit4);
    setTabOrder(Edit4, BitBtn1);
    setTabOrder(BitBtn1, BitBtn2);
    connect(Edit3, &QLineEdit::returnPressed, Edit1, [this] { Edit1->setFocus(); });
    connect(Edit1, &QLineEdit::returnPressed, Edit4, [this] { Edit4->setFocus(); });
    connect(Edit4, &QLineEdit::returnPressed, BitBtn1, [this] { BitBtn1->setFocus(); });
}

void TForm_SS_Docdetail_Edit1::FormShow()
{
    if (DocMode == 1) {
        if (!DocList || DocItem < 0 || DocItem >= DocList->listRowCount())
            return;
        // The list's key selects the record to read, and it stays in recordId_ when the read
        // brings no row.
        recordId_ = DocList->keyAt(DocItem);
        const std::optional<xh::DataSet> rec =
            FetchDataSet(0, QStringLiteral("v_ss_docdetail"), QStringLiteral("*"), QStringLiteral("docdetailid asc"), 1,
                         QStringLiteral("docdetailid=") + QString::number(recordId_));
        if (rec && rec->rowCount() > 0) {
            auto text = [&](const char *f) { return rec->value(0, QString::fromLatin1(f)).toString(); };
            // The loaded texts are kept apart from the edit fields so that saving can tell an
            // edited field from an untouched one.
            loadedPath_ = text("filepath");
            loadedName_ = text("username");
            loadedRemark_ = text("remark");
            Edit3->setText(loadedPath_);
            Edit1->setText(loadedName_);
            Edit4->setText(loadedRemark_);
            ServiceId = rec->value(0, QStringLiteral("serviceid")).toLongLong();
            recordId_ = rec->value(0, QStringLiteral("docdetailid")).toLongLong();
            // Old and new start equal, so DocChange::newFile stays false, and no bytes are sent,
            // until a file is chosen.
            newStoredName_ = oldStoredName_ = text("filename");
            newType_ = oldType_ = text("filetype");
            newSize_ = oldSize_ = text("filesize");
            // Operator and date are kept only for the list row built when the saved record cannot
            // be read again; a change does not write them.
            loadedOpId_ = rec->value(0, QStringLiteral("opid")).toLongLong();
            loadedOpDate_ = text("opdate");
        }
        Edit1->setFocus();
        // Moves the cursor to the end without selecting, so typing does not replace the text.
        Edit1->end(false);
    } else {
        // A new record has no id until the server's reply brings one.
        recordId_ = 0;
        Edit3->setFocus();
        Edit3->end(false);
    }
}

void TForm_SS_Docdetail_Edit1::chooseFile(const QString &path)
{
    // A file that cannot be opened is still taken as a choice here, with the size 0K.
    takeFile(path, DocSizeText(docBytesNow(path)));
}

void TForm_SS_Docdetail_Edit1::SpeedButton1Click()
{
    const QStringList files = chooseDocFiles(this, false, QString());
    if (files.isEmpty())
        return;
    const QString path = files.first();
    chooseFile(path);
    Edit1->setText(QFileInfo(path).fileName());
    // This has to be the same text that went to chooseFile, because BitBtn1Click compares it with
    // chosenPath_ to decide whether the path is a new choice.
    Edit3->setText(path);
    Edit4->setFocus();
}

void TForm_SS_Docdetail_Edit1::BitBtn1Click()
{
    const QString path = Edit3->text();
    // Checked before a typed path is taken as a choice, so a missing file leaves the stored name,
    // type and size as they were.
    if (newFileMissing(path)) {
        ShowInfo(DocMissingText);
        Edit3->setFocus();
        return;
    }
    // A path typed by hand is a new choice of that file.
    if (path != loadedPath_ && path != chosenPath_)
        chooseFile(path);

    const bool adding = DocMode != 1;
    // Filled by position in DocChange's member order, with the remark pair last. All members are
    // strings, so the compiler would not notice a swap. It is built after a typed path has been
    // taken, so the new values are the current ones.
    DocChange change{loadedPath_, path,           loadedName_, Edit1->text(), oldStoredName_, newStoredName_,
                     oldType_,    newType_,       oldSize_,    newSize_,      loadedRemark_,  Edit4->text()};
    if (!adding) {
        if (DocList && DocItem >= 0 && DocItem < DocList->listRowCount())
            recordId_ = DocList->keyAt(DocItem);
        // With nothing changed the dialog closes as accepted, without a call and without touching
        // the list.
        if (!change.any()) {
            accept();
            return;
        }
    }
    const QString now = xh::localNow().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    const int opId = signIn().CurrentOperatorId;
    const QJsonArray header =
        adding ? DocAddHeader({ServiceId, opId, now, newStoredName_, newType_, newSize_, path, Edit4->text(), Edit1->text()}, recordId_)
               : DocChangeHeader(change, recordId_, ServiceId, opId);
    // An add always needs the file's bytes, a change only when a new file was chosen. Without an
    // id back the dialog stays open with its input.
    const std::optional<qint64> id = sendDoc(header, adding || change.newFile(), path, "图文文件不能读取");
    if (!id)
        return;
    if (adding) {
        // The id must be stored before writeListRow, which reads the record back by it and uses it
        // as the row's key.
        recordId_ = *id;
        // What was sent is now the record's.
        loadedOpId_ = opId;
        loadedOpDate_ = now;
    }
    writeListRow(now);
    accept();
}

void TForm_SS_Docdetail_Edit1::writeListRow(const QString &)
{
    if (!DocList)
        return;
    const bool adding = DocMode != 1;
    std::optional<FetchFailure> failure;
    std::optional<xh::DataSet> rec;
    // Without a connection both rec and failure stay empty, and the row is built from the sent
    // values below.
    if (ShareDM1 && ShareDM1->hasProxy()) {
        xh::transport::TServerMethods1Client proxy(&ShareDM1->ShareConn());
        rec = FetchDataSet(proxy, 0, QStringLiteral("v_ss_docdetail"), QStringLiteral("*"), QStringLiteral("docdetailid asc"), 1,
                           QStringLiteral("docdetailid=") + QString::number(recordId_), &failure);
    }
    // Only logged: the save has already succeeded, so a failed read must not look like a failed
    // save.
    if (failure)
        failure->log(QStringLiteral("读取图文失败！"));
    if (rec && rec->rowCount() > 0) {
        DocList->PutRecord(recordId_, *rec, adding);
        return;
    }
    // The record is saved although it could not be read again: its row from what was sent.
    xh::DataSet row;
    const xh::DataSet &listRows = DocList->rowsModel()->rows();
    QVariantList values;
    // The list's own columns are the base, so that the row fits the list and the columns that were
    // not sent have a place.
    if (!listRows.columns.isEmpty()) {
        row.columns = listRows.columns;
        // A changed row starts from its present values, so columns outside the sent ones keep
        // their content. An added row has no source and starts with nulls.
        const int source = adding ? -1 : DocList->sourceRow(DocItem);
        for (int c = 0; c < row.columns.size(); ++c)
            values << (source >= 0 ? listRows.rows.at(source).at(c) : QVariant());
    }
    const QList<std::pair<QString, QVariant>> sent{
        {QStringLiteral("docdetailid"), recordId_},  {QStringLiteral("serviceid"), ServiceId},
        {QStringLiteral("opid"), loadedOpId_},       {QStringLiteral("opdate"), loadedOpDate_},
        {QStringLiteral("filename"), newStoredName_}, {QStringLiteral("filetype"), newType_},
        {QStringLiteral("filesize"), newSize_},       {QStringLiteral("filepath"), Edit3->text()},
        {QStringLiteral("remark"), Edit4->text()},    {QStringLiteral("username"), Edit1->text()}};
    for (const auto &[field, value] : sent) {
        const int c = row.columnIndex(field);
        // A sent field the list lacks gets a new column and a value together, so that both lists
        // stay equally long and in step.
        if (c >= 0) {
            values[c] = value;
        } else {
            row.columns.append({field, xh::ColumnType::Text});
            values << value;
        }
    }
    row.rows << values;
    DocList->PutRecord(recordId_, row, adding);
}

} // namespace xh::client
