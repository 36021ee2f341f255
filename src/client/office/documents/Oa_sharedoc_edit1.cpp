/*
 * Edits one shared document and sends it to the server. FormShow fills the fields and keeps the
 * loaded values beside them; choosing a file or staff changes only the dialog's own state.
 * BitBtn1Click then compares the loaded values with the current ones, builds an add or a change
 * header and sends it, with the file where one is needed. After a successful save the record is
 * read back from the view and put into the list that opened the dialog.
 */
#include "client/office/documents/Oa_sharedoc_edit1.h"

#include "client/foundation/helpers/CallFailure.h"
#include "client/foundation/helpers/Dialogs.h"
#include "client/foundation/helpers/RowFetching.h"
#include "client/foundation/helpers/ShareDM1.h"
#include "client/foundation/helpers/SignInState.h"
#include "client/frames/ListFrame.h"
#include "client/office/documents/SharedDocCalls.h"
#include "client/orders/docs/DocFileChooser.h"
#include "client/orders/docs/DocdetailCalls.h"
#include "client/pickers/StaffPickers.h"
#include "common/localclock.h"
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
#include <stdexcept>

namespace xh::client {

namespace {

// The staff picker's mode of every staff member (title 选择员工).
constexpr int EveryStaffMode = 2;

// The record as the list's view shows it to the operator.
std::optional<xh::DataSet> sharedDocRecord(qint64 id)
{
    // The id enters the condition as a plain number, so it needs no quoting. Callers must expect
    // both an empty optional and a result without rows.
    return FetchDataSet(0, QStringLiteral("v_oa_sharedoc"), QStringLiteral("*"), QStringLiteral("sharedocid asc"), 1,
                        QStringLiteral("sharedocid=") + QString::number(id));
}

} // namespace

xh::transport::TServerMethods1Client SharedDocFileProxy()
{
    if (!ShareDM1 || !ShareDM1->hasProxy())
        throw xh::transport::CallError(xh::transport::CallError::Kind::NotConnected, QStringLiteral("未连接服务器"));
    // The proxy is built on a pointer to the connection that ShareDM1 gives out, so it is meant
    // for a single call and must not outlive that connection.
    return xh::transport::TServerMethods1Client(&ShareDM1->ShareConn());
}

TForm_OA_Sharedoc_Edit1::TForm_OA_Sharedoc_Edit1(QWidget *parent)
    : DocFileDialog(parent, QStringLiteral("Form_OA_Sharedoc_Edit1"), QStringLiteral("文档信息"), QSize(400, 300),
                    QStringLiteral("选择共享文档>>"), 100, 200)
{
    SpeedButton2 = linkButton("SpeedButton2", QStringLiteral("选择共享对象>>"));
    SpeedButton3 = linkButton("SpeedButton3", QStringLiteral("清空"));
    SpeedButton3->setToolTip(QStringLiteral("与所有人共享"));
    Edit2 = new QLineEdit(this);
    Edit2->setObjectName(QStringLiteral("Edit2"));
    Edit2->setMaxLength(2000);
    // Read-only because the names merely show what shareIds_ holds; typed names would no longer
    // match the ids that are saved.
    Edit2->setReadOnly(true);
    // The names come before the remark in the focus chain, as they stand.
    setTabOrder(Edit1, Edit2);
    setTabOrder(Edit2, Edit4);
    // The two buttons and Edit2 must exist before this call, since the callback places them in the
    // column it is given.
    layOut(QStringLiteral("文档名称："), 6, [this](QVBoxLayout &column) {
        auto *shares = new QHBoxLayout;
        shares->addWidget(SpeedButton2);
        shares->addStretch(1);
        shares->addWidget(SpeedButton3);
        column.addLayout(shares);
        column.addWidget(Edit2);
    });

    connect(SpeedButton2, &QToolButton::clicked, this, &TForm_OA_Sharedoc_Edit1::SpeedButton2Click);
    connect(SpeedButton3, &QToolButton::clicked, this, &TForm_OA_Sharedoc_Edit1::SpeedButton3Click);
    // Enter walks through the fields and ends on BitBtn1. From the path it goes straight to Edit4,
    // past the name and the share list.
    connect(Edit3, &QLineEdit::returnPressed, this, [this] { Edit4->setFocus(); });
    connect(Edit1, &QLineEdit::returnPressed, this, [this] { Edit2->setFocus(); });
    connect(Edit2, &QLineEdit::returnPressed, this, [this] { Edit4->setFocus(); });
    connect(Edit4, &QLineEdit::returnPressed, this, [this] { BitBtn1->setFocus(); });
}

void TForm_OA_Sharedoc_Edit1::FormShow()
{
    // Every mode other than 1 counts as a new document, here and again at saving.
    if (SharedDocEditMode != 1) {
        recordId_ = 0;
        Edit3->setFocus();
        return;
    }
    if (!DocList || DocItem < 0 || DocItem >= DocList->listRowCount())
        return;
    recordId_ = DocList->keyAt(DocItem);
    // Read again by key because the form needs filepath, remark and filesize, which are not among
    // the list's own fields.
    const std::optional<xh::DataSet> rec = sharedDocRecord(recordId_);
    if (rec && rec->rowCount() > 0) {
        const auto text = [&](const char *f) { return rec->value(0, QString::fromLatin1(f)).toString(); };
        loadedPath_ = text("filepath");
        loadedName_ = text("username");
        loadedRemark_ = text("remark");
        loadedShareIds_ = text("shareids");
        // The stored text stays in loadedShareIds_ and the ids go to shareIds_: ",3,5," gives 3
        // and 5. Saving turns the ids back into text and compares the two, so an untouched list in
        // that form counts as unchanged.
        shareIds_ = ShareIdsOf(loadedShareIds_);
        Edit3->setText(loadedPath_);
        Edit1->setText(loadedName_);
        Edit2->setText(text("shareuser"));
        Edit4->setText(loadedRemark_);
        recordId_ = rec->value(0, QStringLiteral("sharedocid")).toLongLong();
        // Old and new start equal; BitBtn1Click takes a difference between the stored names as a
        // sign that another file has been chosen.
        newStoredName_ = oldStoredName_ = text("filename");
        newType_ = oldType_ = text("filetype");
        newSize_ = oldSize_ = text("filesize");
    }
    Edit1->setFocus();
    Edit1->end(false);
}

bool TForm_OA_Sharedoc_Edit1::chooseFile(const QString &path)
{
    QFile f(path);
    // A file that cannot be opened counts as 0 bytes and passes the size test; sendDoc is given
    // the message for a file that cannot be read.
    const qint64 size = f.open(QIODevice::ReadOnly) ? f.size() : 0;
    if (size > xh::kSharedDocumentMaxSize) {
        ShowInfo(SharedDocTooLargeText());
        return false;
    }
    takeFile(path, SharedDocSizeText(size));
    return true;
}

void TForm_OA_Sharedoc_Edit1::SpeedButton1Click()
{
    const QStringList files = chooseDocFiles(this, false, QString());
    // A cancelled choice or a file over the limit leaves all fields as they were.
    if (files.isEmpty() || !chooseFile(files.first()))
        return;
    // The file's own name replaces whatever document name was entered before; it can still be
    // edited afterwards.
    Edit1->setText(QFileInfo(files.first()).fileName());
    Edit3->setText(files.first());
    Edit2->setFocus();
}

void TForm_OA_Sharedoc_Edit1::SpeedButton2Click()
{
    const std::optional<QList<PickedStaff>> picked = PickStaff(this, EveryStaffMode);
    // An empty pick must not reach shareIds_, because an empty list means shared with everybody;
    // only SpeedButton3Click sets that.
    if (!picked || picked->isEmpty())
        return;
    QList<qint64> ids;
    QStringList names;
    // Ids and names are gathered in the same pass, so the names shown belong to the ids that get
    // saved.
    for (const PickedStaff &s : *picked) {
        ids << s.staffid;
        names << s.name;
    }
    shareIds_ = ids;
    Edit2->setText(names.join(QStringLiteral("、")));
    Edit4->setFocus();
}

void TForm_OA_Sharedoc_Edit1::SpeedButton3Click()
{
    shareIds_.clear();
    Edit2->clear();
}

void TForm_OA_Sharedoc_Edit1::BitBtn1Click()
{
    const QString path = Edit3->text();
    if (newFileMissing(path)) {
        ShowInfo(QStringLiteral("文档不存在，请重新选择！"));
        Edit3->setFocus();
        return;
    }
    // A path typed by hand is a new choice of that file; the file is measured again as it is sent.
    if ((path != loadedPath_ && path != chosenPath_) || newStoredName_ != oldStoredName_) {
        // Runs for a file picked earlier as well, so its size is current when it is sent and one
        // that has grown past the limit stops the save. A change that leaves path and stored name
        // alone skips this step.
        if (!chooseFile(path)) {
            Edit3->setFocus();
            return;
        }
    }
    const bool adding = SharedDocEditMode != 1;
    const qint64 me = signIn().CurrentOperatorId;
    // Filled by position, in pairs of loaded and current value: path, name, stored name, type,
    // size, remark. All are strings, so a swapped pair compiles and would compare the wrong items.
    const SharedDocChange change{{loadedPath_, path, loadedName_, Edit1->text(), oldStoredName_, newStoredName_, oldType_, newType_, oldSize_,
                                  newSize_, loadedRemark_, Edit4->text()},
                                 loadedShareIds_,
                                 ShareIdsText(shareIds_),
                                 Edit2->text()};
    // With nothing changed the dialog closes as if saved, without a request and without touching
    // the list row.
    if (!adding && !change.any()) {
        accept();
        return;
    }
    const QJsonArray header =
        adding ? SharedDocAddHeader({me, xh::localNow().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")), newStoredName_, newType_,
                                     newSize_, Edit2->text(), ShareIdsText(shareIds_), path, Edit4->text(), Edit1->text()})
               : SharedDocChangeHeader(change, recordId_, me);
    // The file goes along only for a new document or a replaced file; otherwise the header alone
    // is sent. Without an id in return the dialog stays open and keeps the input.
    const std::optional<qint64> id = sendDoc(header, adding || change.newFile(), path, "文档文件不能读取");
    if (!id)
        return;
    // Must come before writeListRow, which looks the record up by recordId_; for a new document
    // that is still 0 until here.
    if (adding)
        recordId_ = *id;
    writeListRow();
    accept();
}

void TForm_OA_Sharedoc_Edit1::writeListRow()
{
    if (!DocList)
        return;
    // The row is filled from the view, not from the form's fields. If the record cannot be read,
    // the list stays as it is and the save still stands.
    const std::optional<xh::DataSet> rec = sharedDocRecord(recordId_);
    if (rec && rec->rowCount() > 0)
        DocList->PutRecord(recordId_, *rec, SharedDocEditMode != 1);
}

} // namespace xh::client
