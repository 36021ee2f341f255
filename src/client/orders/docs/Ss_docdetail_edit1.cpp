#include "client/orders/docs/Ss_docdetail_edit1.h"

#include "client/foundation/helpers/CallFailure.h"
#include "client/foundation/helpers/Dialogs.h"
#include "client/foundation/helpers/RowFetching.h"
#include "client/foundation/helpers/ShareDM1.h"
#include "client/foundation/helpers/SignInState.h"
#include "client/frames/lists/ListRowsModel.h"
#include "client/frames/ListFrame.h"
#include "client/orders/docs/DocFileChooser.h"
#include "client/orders/docs/DocdetailCalls.h"
#include "common/packedfile.h"
#include "platform/transport/ServerProxy.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace xh::client {

namespace {

const QString DocEditFailedText = QStringLiteral("保存失败！");
const QString DocMissingText = QStringLiteral("图文不存在，请重新选择！");

// The size text of a file as it is now; a file that cannot be opened gives 0K.
QString docSizeNow(const QString &path)
{
    QFile f(path);
    return DocSizeText(f.open(QIODevice::ReadOnly) ? f.size() : 0);
}

bool docFileExists(const QString &path)
{
    const QFileInfo info(path);
    return !path.isEmpty() && info.exists() && info.isFile();
}

} // namespace

TForm_SS_Docdetail_Edit1::TForm_SS_Docdetail_Edit1(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Form_SS_Docdetail_Edit1"));
    setWindowTitle(QStringLiteral("图文信息"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setFixedSize(347, 245);

    SpeedButton1 = new QToolButton(this);
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    SpeedButton1->setText(QStringLiteral("选择图文>>"));
    SpeedButton1->setAutoRaise(true);
    SpeedButton1->setStyleSheet(QStringLiteral("color: green;"));
    SpeedButton1->setFocusPolicy(Qt::NoFocus);
    Edit3 = new QLineEdit(this);
    Edit3->setObjectName(QStringLiteral("Edit3"));
    Edit3->setMaxLength(500);
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setMaxLength(50);
    Edit4 = new QLineEdit(this);
    Edit4->setObjectName(QStringLiteral("Edit4"));
    Edit4->setMaxLength(100);
    BitBtn1 = new QPushButton(QStringLiteral("保存(&S)"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn2 = new QPushButton(QStringLiteral("取消(&C)"), this);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    for (QPushButton *b : {BitBtn1, BitBtn2})
        b->setAutoDefault(false);

    auto *left = new QVBoxLayout;
    left->addWidget(SpeedButton1, 0, Qt::AlignLeft);
    left->addWidget(Edit3);
    left->addSpacing(8);
    left->addWidget(new QLabel(QStringLiteral("图文名称："), this));
    left->addWidget(Edit1);
    left->addSpacing(8);
    left->addWidget(new QLabel(QStringLiteral("备注："), this));
    left->addWidget(Edit4);
    left->addStretch();
    auto *right = new QVBoxLayout;
    right->addStretch();
    right->addWidget(BitBtn1);
    right->addWidget(BitBtn2);
    right->addStretch();
    auto *all = new QHBoxLayout(this);
    all->addLayout(left, 1);
    all->addLayout(right);
    setTabOrder(Edit3, Edit1);
    setTabOrder(Edit1, Edit4);
    setTabOrder(Edit4, BitBtn1);
    setTabOrder(BitBtn1, BitBtn2);

    connect(SpeedButton1, &QToolButton::clicked, this, &TForm_SS_Docdetail_Edit1::SpeedButton1Click);
    connect(BitBtn1, &QPushButton::clicked, this, &TForm_SS_Docdetail_Edit1::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
    connect(Edit3, &QLineEdit::returnPressed, Edit1, [this] { Edit1->setFocus(); });
    connect(Edit1, &QLineEdit::returnPressed, Edit4, [this] { Edit4->setFocus(); });
    connect(Edit4, &QLineEdit::returnPressed, BitBtn1, [this] { BitBtn1->setFocus(); });
}

void TForm_SS_Docdetail_Edit1::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!shown_) {
        shown_ = true;
        FormShow();
    }
}

void TForm_SS_Docdetail_Edit1::FormShow()
{
    if (DocMode == 1) {
        if (!DocList || DocItem < 0 || DocItem >= DocList->listRowCount())
            return;
        recordId_ = DocList->keyAt(DocItem);
        const std::optional<xh::DataSet> rec =
            FetchDataSet(0, QStringLiteral("v_ss_docdetail"), QStringLiteral("*"), QStringLiteral("docdetailid asc"), 1,
                         QStringLiteral("docdetailid=") + QString::number(recordId_));
        if (rec && rec->rowCount() > 0) {
            auto text = [&](const char *f) { return rec->value(0, QString::fromLatin1(f)).toString(); };
            loadedPath_ = text("filepath");
            loadedName_ = text("username");
            loadedRemark_ = text("remark");
            Edit3->setText(loadedPath_);
            Edit1->setText(loadedName_);
            Edit4->setText(loadedRemark_);
            ServiceId = rec->value(0, QStringLiteral("serviceid")).toLongLong();
            recordId_ = rec->value(0, QStringLiteral("docdetailid")).toLongLong();
            newStoredName_ = oldStoredName_ = text("filename");
            newType_ = oldType_ = text("filetype");
            newSize_ = oldSize_ = text("filesize");
            loadedOpId_ = rec->value(0, QStringLiteral("opid")).toLongLong();
            loadedOpDate_ = text("opdate");
        }
        Edit1->setFocus();
        Edit1->end(false);
    } else {
        recordId_ = 0;
        Edit3->setFocus();
        Edit3->end(false);
    }
}

void TForm_SS_Docdetail_Edit1::chooseFile(const QString &path)
{
    newStoredName_ = NewDocStoredName();
    newType_ = DocFileType(path);
    newSize_ = docSizeNow(path);
    chosenPath_ = path;
}

void TForm_SS_Docdetail_Edit1::SpeedButton1Click()
{
    const QStringList files = chooseDocFiles(this, false, QString());
    if (files.isEmpty())
        return;
    const QString path = files.first();
    chooseFile(path);
    Edit1->setText(QFileInfo(path).fileName());
    Edit3->setText(path);
    Edit4->setFocus();
}

void TForm_SS_Docdetail_Edit1::BitBtn1Click()
{
    const QString path = Edit3->text();
    if ((newStoredName_ != oldStoredName_ && !docFileExists(path)) || (path != loadedPath_ && !docFileExists(path))) {
        ShowInfo(DocMissingText);
        Edit3->setFocus();
        return;
    }
    // A path typed by hand is a new choice of that file.
    if (path != loadedPath_ && path != chosenPath_)
        chooseFile(path);

    const bool adding = DocMode != 1;
    DocChange change{loadedPath_, path,           loadedName_, Edit1->text(), oldStoredName_, newStoredName_,
                     oldType_,    newType_,       oldSize_,    newSize_,      loadedRemark_,  Edit4->text()};
    if (!adding) {
        if (DocList && DocItem >= 0 && DocItem < DocList->listRowCount())
            recordId_ = DocList->keyAt(DocItem);
        if (!change.any()) {
            accept();
            return;
        }
    }
    const QString now = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    const int opId = signIn().CurrentOperatorId;
    try {
        if (!ShareDM1 || !ShareDM1->hasProxy())
            throw xh::transport::CallError(xh::transport::CallError::Kind::NotConnected, QStringLiteral("未连接服务器"));
        QJsonArray header;
        if (adding) {
            header = DocAddHeader({ServiceId, opId, now, newStoredName_, newType_, newSize_, path, Edit4->text(), Edit1->text()},
                                  recordId_);
        } else {
            header = DocChangeHeader(change, recordId_, ServiceId, opId);
        }
        QByteArray bytes; // none: an empty array
        if (adding || change.newFile()) {
            QFile f;
            f.setFileName(path);
            if (path.isEmpty() || !f.open(QIODevice::ReadOnly))
                throw std::runtime_error("图文文件不能读取");
            bytes = xh::PackFileStream(f.readAll());
        }
        // A proxy of its own on the shared connection for the transfer.
        xh::transport::TServerMethods1Client proxy(&ShareDM1->ShareConn());
        const QJsonArray ReplyArray = proxy.AA_Doc(header, bytes, QByteArray());
        if (adding)
            recordId_ = xh::transport::replyInteger(ReplyArray, 1);
        const QString error = xh::transport::replyText(ReplyArray, 0);
        if (!error.isEmpty()) {
            ShowInfo(error);
            Edit1->setFocus();
            return;
        }
    } catch (const std::exception &e) {
        reportCallFailure(DocEditFailedText, e);
        Edit1->setFocus();
        return;
    }
    if (adding) {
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
    if (ShareDM1 && ShareDM1->hasProxy()) {
        xh::transport::TServerMethods1Client proxy(&ShareDM1->ShareConn());
        rec = FetchDataSet(proxy, 0, QStringLiteral("v_ss_docdetail"), QStringLiteral("*"), QStringLiteral("docdetailid asc"), 1,
                           QStringLiteral("docdetailid=") + QString::number(recordId_), &failure);
    }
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
    if (!listRows.columns.isEmpty()) {
        row.columns = listRows.columns;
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
