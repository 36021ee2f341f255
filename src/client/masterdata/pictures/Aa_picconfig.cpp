/*
 * Shows and edits the JPEG pictures of one owner, whose OwnerKind and OwnerId must be set before
 * the window is shown. loadPictures reads the list of pictures into ClientDataSet1, and
 * showCurrent fetches the picture of the current row by its stored name. Adding, replacing and
 * deleting go to the server first; the local row is changed after the server has accepted, so the
 * list follows it without a reload. shown_ and shownBytes_ are set and cleared together: the first
 * is the unscaled picture for resizing, the second the bytes for export.
 */
#include "client/masterdata/pictures/Aa_picconfig.h"

#include "client/masterdata/pictures/PictureCalls.h"

#include "client/foundation/helpers/CallFailure.h"
#include "client/foundation/helpers/Dialogs.h"
#include "client/foundation/helpers/PanelStatusBar.h"
#include "client/foundation/helpers/ShareDM1.h"
#include "client/foundation/helpers/SignInState.h"
#include "client/foundation/helpers/WindowHelpers.h"
#include "common/localclock.h"
#include "common/packedfile.h"
#include "platform/dataset/ClientDataSet.h"

#include <QAction>
#include <QDateTime>
#include <QFile>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QResizeEvent>
#include <QSaveFile>
#include <QShowEvent>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace xh::client {

namespace {

using xh::transport::replyInteger;
using xh::transport::replyText;

// The filter matches the "JPG" format that the decoding below insists on, so another format needs
// a change in both.
const QString PictureFilter = QStringLiteral("图片(*.jpg *.JPG)");

QString choosePictureFile(QWidget *parent, bool save, const QString &proposed)
{
    FileRequest r;
    r.mode = save ? FileRequest::Mode::Save : FileRequest::Mode::Open;
    r.proposed = proposed;
    r.filter = PictureFilter;
    return ChooseFile(parent, r);
}

QString pictureTooLargeText()
{
    // The number in the text is worked out from the limit, so the two cannot drift apart.
    return QStringLiteral("图片不能大于%1M，请重新选择！").arg(kPictureMaxSize / (1024 * 1024));
}

// Every call of the window goes through a proxy of its own on the shared connection.
xh::transport::TServerMethods1Client pictureProxy()
{
    // The missing connection is reported by an exception, so the proxy has to be fetched inside
    // the caller's try block, as the methods below do.
    if (!ShareDM1 || !ShareDM1->hasProxy())
        throw std::runtime_error("未连接服务器");
    return xh::transport::TServerMethods1Client(&ShareDM1->ShareConn());
}

QToolButton *pictureTool(QWidget *parent, const char *name, const QString &text)
{
    auto *b = new QToolButton(parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setText(text);
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    return b;
}

} // namespace

// Builds the window in code and connects it, but loads nothing: the owner is not known yet, so the
// title and the pictures wait for FormShow.
TForm_AA_Picconfig::TForm_AA_Picconfig(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Form_AA_Picconfig"));
    setWindowFlags(Qt::Dialog | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);
    setMinimumSize(620, 400);

    auto *bar = new QToolBar(this);
    const QString pad(4, QLatin1Char(' '));
    ToolButton1 = pictureTool(bar, "ToolButton1", pad + QStringLiteral("新增") + pad);
    ToolButton2 = pictureTool(bar, "ToolButton2", pad + QStringLiteral("修改") + pad);
    ToolButton3 = pictureTool(bar, "ToolButton3", pad + QStringLiteral("删除") + pad);
    ToolButton5 = pictureTool(bar, "ToolButton5", pad + QStringLiteral("导出") + pad);
    ToolButton4 = pictureTool(bar, "ToolButton4", pad + QStringLiteral("退出") + pad);
    for (QToolButton *b : {ToolButton1, ToolButton2, ToolButton3, ToolButton5, ToolButton4})
        bar->addWidget(b);

    auto *area = new QWidget(this);
    area->setObjectName(QStringLiteral("Panel1"));
    // The grey of the palette is painted only when the widget fills its own background.
    area->setAutoFillBackground(true);
    QPalette grey = area->palette();
    grey.setColor(QPalette::Window, Qt::gray);
    area->setPalette(grey);
    Image1 = new QLabel(area);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setAlignment(Qt::AlignCenter);
    Image1->setToolTip(QStringLiteral("单击右键操作"));
    // With this policy Qt emits customContextMenuRequested, which is connected below to open
    // PopupMenu1.
    Image1->setContextMenuPolicy(Qt::CustomContextMenu);
    // A label holding a pixmap otherwise asks for at least the pixmap's size, and the window could
    // then grow with its picture but not shrink again.
    Image1->setMinimumSize(1, 1);
    auto *areaLayout = new QVBoxLayout(area);
    areaLayout->setContentsMargins(0, 0, 0, 0);
    areaLayout->addWidget(Image1);

    PopupMenu1 = new QMenu(this);
    N9 = PopupMenu1->addAction(QStringLiteral("刷新"));
    N9->setObjectName(QStringLiteral("N9"));
    N9->setShortcut(QKeySequence(Qt::Key_F5));
    // The action is added to the window as well, so that F5 works while the popup menu is closed.
    addAction(N9);

    StatusBar1 = new PanelStatusBar(3, this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setSizeGripEnabled(false);
    // The third panel holds the picture's name and gets more room than the two counters.
    for (int i = 0; i < 3; ++i)
        StatusBar1->panel(i)->setMinimumWidth(i == 2 ? 240 : 105);
    SpBtFirst = TextToolButton(QStringLiteral("SpBtFirst"), QStringLiteral("首张"), this);
    SpBtPrior = TextToolButton(QStringLiteral("SpBtPrior"), QStringLiteral("上一张"), this);
    SpBtNext = TextToolButton(QStringLiteral("SpBtNext"), QStringLiteral("下一张"), this);
    SpBtLast = TextToolButton(QStringLiteral("SpBtLast"), QStringLiteral("尾张"), this);
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(StatusBar1, 1);
    for (QToolButton *b : {SpBtFirst, SpBtPrior, SpBtNext, SpBtLast})
        bottom->addWidget(b);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(bar);
    layout->addWidget(area, 1);
    layout->addLayout(bottom);

    ClientDataSet1 = new xh::data::ClientDataSet(this);
    ClientDataSet1->setObjectName(QStringLiteral("ClientDataSet1"));

    connect(ToolButton1, &QToolButton::clicked, this, &TForm_AA_Picconfig::ToolButton1Click);
    connect(ToolButton2, &QToolButton::clicked, this, &TForm_AA_Picconfig::ToolButton2Click);
    connect(ToolButton3, &QToolButton::clicked, this, &TForm_AA_Picconfig::ToolButton3Click);
    connect(ToolButton5, &QToolButton::clicked, this, &TForm_AA_Picconfig::ToolButton5Click);
    connect(ToolButton4, &QToolButton::clicked, this, &QDialog::reject);
    connect(N9, &QAction::triggered, this, &TForm_AA_Picconfig::N9Click);
    connect(SpBtFirst, &QToolButton::clicked, this, &TForm_AA_Picconfig::SpBtFirstClick);
    connect(SpBtPrior, &QToolButton::clicked, this, &TForm_AA_Picconfig::SpBtPriorClick);
    connect(SpBtNext, &QToolButton::clicked, this, &TForm_AA_Picconfig::SpBtNextClick);
    connect(SpBtLast, &QToolButton::clicked, this, &TForm_AA_Picconfig::SpBtLastClick);
    // The signal gives the point relative to the label, while a popup needs screen coordinates.
    connect(Image1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &at) { PopupMenu1->popup(Image1->mapToGlobal(at)); });
}

void TForm_AA_Picconfig::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Each show by the program loads the pictures again. A spontaneous event, such as restoring
    // the window, does not, so the current row is kept.
    if (!event->spontaneous())
        FormShow();
}

void TForm_AA_Picconfig::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    // Scaling starts from the full picture each time and not from the pixmap on the label, so
    // repeated resizing does not blur it. Without a picture there is nothing to scale.
    if (!shown_.isNull())
        Image1->setPixmap(shown_.scaled(Image1->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

void TForm_AA_Picconfig::FormShow()
{
    setWindowTitle(PictureKindOf(OwnerKind).caption);
    loadPictures();
}

void TForm_AA_Picconfig::N9Click()
{
    loadPictures();
}

// Starts from nothing and ends on the first row. The old rows and picture are dropped before the
// call, so a failure leaves an empty window and not the rows of an earlier load.
void TForm_AA_Picconfig::loadPictures()
{
    ClientDataSet1->close();
    clearPicture();
    try {
        pictureProxy().AA_GetPackData(PictureLoadRequest(OwnerKind, OwnerId));
        // The reply of the call before is not used here; the rows are read through the shared
        // connection in this second step, so the order of the two matters.
        ClientDataSet1->openFromProvider(ShareDM1->ShareConn());
    } catch (const std::exception &e) {
        // The window stays empty; the operator is not interrupted.
        logCallFailure(QStringLiteral("读取图片失败！"), e);
    }
    // After a failed call the dataset may still be closed, so its record count is not asked for
    // then.
    const int count = ClientDataSet1->isActive() ? ClientDataSet1->recordCount() : 0;
    if (count > 0)
        ClientDataSet1->first();
    showCounts();
    StatusBar1->setPanelText(2, QStringLiteral("图片名称："));
    // The first row is current, so there is nothing before it, and going forward needs at least
    // two rows.
    setNavigation(false, false, count > 1, count > 1);
    // showCurrent fills the name panel anew, so it has to come after the empty caption has been
    // set.
    if (count > 0)
        showCurrent();
}

void TForm_AA_Picconfig::showCounts()
{
    // Both counters show 0 when the dataset is closed or empty. recNo counts from 1, unlike
    // currentRow, which the navigation uses: in the third row they are 3 and 2.
    const bool rows = ClientDataSet1->isActive() && !ClientDataSet1->isEmpty();
    StatusBar1->setPanelText(0, QStringLiteral("总张数：%1").arg(rows ? ClientDataSet1->recordCount() : 0));
    StatusBar1->setPanelText(1, QStringLiteral("当前张：%1").arg(rows ? ClientDataSet1->recNo() : 0));
}

void TForm_AA_Picconfig::setNavigation(bool first, bool prior, bool next, bool last)
{
    SpBtFirst->setEnabled(first);
    SpBtPrior->setEnabled(prior);
    SpBtNext->setEnabled(next);
    SpBtLast->setEnabled(last);
}

// Takes the picture together with the file bytes it was decoded from. The bytes are kept because
// encoding the pixmap again would not give the same file.
void TForm_AA_Picconfig::showPicture(const QPixmap &picture, const QByteArray &bytes)
{
    shown_ = picture;
    shownBytes_ = bytes;
    Image1->setPixmap(shown_.scaled(Image1->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

void TForm_AA_Picconfig::clearPicture()
{
    shown_ = QPixmap();
    shownBytes_.clear();
    Image1->clear();
}

// Needs a current row, which the callers make sure of. An empty answer, bytes that do not decode
// and a failed call all end the same way: the area stays blank while the row's name is still
// shown.
void TForm_AA_Picconfig::showCurrent()
{
    // The area shows this row's picture or none, never the one before.
    clearPicture();
    try {
        const QByteArray packed = pictureProxy().AA_RecFile(xh::transport::textArray(
            {QString::number(OwnerKind), ClientDataSet1->asString(QStringLiteral("filename"))}));
        if (!packed.isEmpty()) {
            // The limit for new pictures is also passed to the unpacking, so raising it affects
            // both directions.
            const QByteArray bytes = UnpackFileStream(packed, kPictureMaxSize);
            QPixmap picture;
            if (picture.loadFromData(bytes, "JPG"))
                showPicture(picture, bytes);
        }
    } catch (const std::exception &e) {
        logCallFailure(QStringLiteral("读取图片失败！"), e);
    }
    StatusBar1->setPanelText(2, QStringLiteral("名称：") + ClientDataSet1->asString(QStringLiteral("username")));
}

// Gives the path, the bytes and the decoded picture of a chosen file. Cancelling returns nothing
// without a message; the other refusals tell the operator why, two of them in the words of the
// calling action.
std::optional<TForm_AA_Picconfig::PickedPicture> TForm_AA_Picconfig::pickPicture(const QString &failedText)
{
    const QString path = choosePictureFile(this, false, QString());
    if (path.isEmpty())
        return std::nullopt;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        ShowInfo(failedText, file.errorString());
        return std::nullopt;
    }
    // The size is tested before reading, so an oversized file is not loaded into memory. A file of
    // exactly the limit is accepted.
    if (file.size() > kPictureMaxSize) {
        ShowInfo(pictureTooLargeText());
        return std::nullopt;
    }
    PickedPicture picked{path, file.readAll(), {}};
    // Decoded before anything is sent: a file that is no JPEG picture is never stored.
    if (!picked.picture.loadFromData(picked.bytes, "JPG")) {
        ShowInfo(failedText);
        return std::nullopt;
    }
    return picked;
}

// Sends the new picture first and then adds its row locally. Each early return leaves the list and
// the shown picture as they were.
void TForm_AA_Picconfig::ToolButton1Click()
{
    const QString failed = QStringLiteral("新增的图片有误，请重新导入！");
    const std::optional<PickedPicture> picked = pickPicture(failed);
    if (!picked)
        return;
    // This name goes to the server and into the filename field of the row, where showCurrent later
    // finds it to fetch the picture. The operator's own file name is kept separately in username.
    const QString stored = NewPictureStoredName();
    const PictureFile file = PictureFileOf(picked->path, picked->bytes.size());
    const QString now = xh::localNow().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    QJsonArray reply;
    try {
        reply = pictureProxy().AA_Doc(PictureAddHeader(OwnerKind, OwnerId, signIn().CurrentOperatorId, stored, file, now),
                                      PackFileStream(picked->bytes), QByteArray());
    } catch (const std::exception &e) {
        reportCallFailure(failed, e);
        return;
    }
    // The first element of the reply is the server's error text, and an empty one means accepted.
    // A refusal therefore arrives as a normal reply and not as an exception.
    if (const QString error = replyText(reply, 0); !error.isEmpty()) {
        ShowInfo(error);
        return;
    }
    // The rows mirror the server's: the new one, current, at the end.
    const PictureKind kind = PictureKindOf(OwnerKind);
    // The dataset is closed when the first load failed. There is nothing to append to then, so the
    // whole list is read again, the new picture included.
    if (!ClientDataSet1->isActive()) {
        loadPictures();
    } else {
        xh::data::ProgrammaticInsertScope programmatic;
        ClientDataSet1->append();
        // The second element of the reply is the key of the new picture. Replacing and deleting
        // send it back later, so the row would be of no use to them without it.
        ClientDataSet1->setValue(kind.keyColumn, replyInteger(reply, 1));
        ClientDataSet1->setValue(QStringLiteral("filename"), stored);
        ClientDataSet1->setValue(QStringLiteral("filetype"), file.extension);
        ClientDataSet1->setValue(QStringLiteral("filesize"), file.sizeText);
        ClientDataSet1->setValue(QStringLiteral("filepath"), file.path);
        ClientDataSet1->setValue(QStringLiteral("username"), file.fileName);
        ClientDataSet1->setValue(kind.ownerColumn, OwnerId);
        ClientDataSet1->post();
    }
    // After a reload the first row is current, so the move to the end is needed in that case too.
    ClientDataSet1->last();
    // The bytes are at hand, so the new picture is shown without fetching it back from the server.
    showPicture(picked->picture, picked->bytes);
    showCounts();
    StatusBar1->setPanelText(2, QStringLiteral("图片名称：") + file.fileName);
    // The new row is the last one, so forward stays off, and back is offered once there is a
    // second picture.
    const bool one = ClientDataSet1->recordCount() <= 1;
    setNavigation(!one, !one, false, false);
}

// Replaces the picture of the current row under a new stored name. The row keeps its key and its
// place, so neither the counters nor the navigation need an update.
void TForm_AA_Picconfig::ToolButton2Click()
{
    if (!HasPicture())
        return;
    const QString failed = QStringLiteral("修改的图片有误，请重新导入！");
    const std::optional<PickedPicture> picked = pickPicture(failed);
    if (!picked)
        return;
    const PictureKind kind = PictureKindOf(OwnerKind);
    const QString stored = NewPictureStoredName();
    const PictureFile file = PictureFileOf(picked->path, picked->bytes.size());
    QJsonArray reply;
    try {
        // The request carries both the new stored name and the old one. The old one is read from
        // the row here, so the row must not be edited before the call.
        reply = pictureProxy().AA_Doc(PictureReplaceHeader(OwnerKind, OwnerId, signIn().CurrentOperatorId, stored,
                                                           ClientDataSet1->asString(QStringLiteral("filename")),
                                                           ClientDataSet1->asInteger(kind.keyColumn), file),
                                      PackFileStream(picked->bytes), QByteArray());
    } catch (const std::exception &e) {
        reportCallFailure(failed, e);
        return;
    }
    if (const QString error = replyText(reply, 0); !error.isEmpty()) {
        ShowInfo(error);
        return;
    }
    // Reached only after the server has accepted, so a failed or refused replacement leaves the
    // row pointing to the old picture.
    ClientDataSet1->edit();
    ClientDataSet1->setValue(QStringLiteral("filename"), stored);
    ClientDataSet1->setValue(QStringLiteral("filetype"), file.extension);
    ClientDataSet1->setValue(QStringLiteral("filesize"), file.sizeText);
    ClientDataSet1->setValue(QStringLiteral("filepath"), file.path);
    ClientDataSet1->setValue(QStringLiteral("username"), file.fileName);
    ClientDataSet1->post();
    showPicture(picked->picture, picked->bytes);
    StatusBar1->setPanelText(2, QStringLiteral("图片名称：") + stored);
}

void TForm_AA_Picconfig::ToolButton3Click()
{
    if (!HasPicture())
        return;
    if (!AskQuestion(QStringLiteral("是否确定删除图片？")))
        return;
    const PictureKind kind = PictureKindOf(OwnerKind);
    QJsonArray reply;
    try {
        // Deleting sends no picture, so both byte parameters are empty; the row is named by its
        // key and its stored name.
        reply = pictureProxy().AA_Doc(PictureDeleteHeader(OwnerKind, OwnerId, signIn().CurrentOperatorId,
                                                          ClientDataSet1->asString(QStringLiteral("filename")),
                                                          ClientDataSet1->asInteger(kind.keyColumn)),
                                      QByteArray(), QByteArray());
    } catch (const std::exception &e) {
        reportCallFailure(QStringLiteral("删除图片失败！"), e);
        return;
    }
    if (const QString error = replyText(reply, 0); !error.isEmpty()) {
        ShowInfo(error);
        return;
    }
    // The picture is cleared before its row goes, so the area is already blank if no row is left
    // to show.
    clearPicture();
    ClientDataSet1->deleteRecord();
    const int count = ClientDataSet1->recordCount();
    // With one picture left, or none, there is nowhere to go.
    if (count <= 1)
        setNavigation(false, false, false, false);
    showCounts();
    // showCurrent reads fields of the current row, so an empty list has to end here.
    if (count == 0) {
        StatusBar1->setPanelText(2, QStringLiteral("图片名称："));
        return;
    }
    showCurrent();
}

void TForm_AA_Picconfig::ToolButton5Click()
{
    if (!HasPicture())
        return;
    // The operator's own file name is proposed, not the stored name used on the server.
    const QString chosen = choosePictureFile(this, true, ClientDataSet1->asString(QStringLiteral("username")));
    if (chosen.isEmpty())
        return;
    // The picture as it was stored, byte for byte.
    QSaveFile out(PictureExportPath(chosen));
    // QSaveFile writes to a temporary file and puts it in place on commit, so a failure in any of
    // the three steps leaves an existing file of that name unchanged. The steps run from left to
    // right, and a short write means that commit is not called.
    if (!out.open(QIODevice::WriteOnly) || out.write(shownBytes_) != shownBytes_.size() || !out.commit())
        ShowInfo(QStringLiteral("导出的图片有误，请重新导出！"), out.errorString());
}

// Goes to a row counted from 0 and brings buttons, counters and picture in line with it; if moveTo
// refuses the row, nothing changes. The name hides QWidget::move within this class, so moving the
// window itself needs the qualified name.
void TForm_AA_Picconfig::move(int row)
{
    if (!ClientDataSet1->isActive() || !ClientDataSet1->moveTo(row))
        return;
    const int count = ClientDataSet1->recordCount();
    const int position = ClientDataSet1->recNo();
    const bool several = count > 1;
    // The position counts from 1. With five rows, move(2) gives position 3 and turns on all four
    // buttons, while move(4) gives position 5 and turns the two forward ones off.
    setNavigation(several && position > 1, several && position > 1, several && position < count, several && position < count);
    showCounts();
    showCurrent();
}

void TForm_AA_Picconfig::SpBtFirstClick()
{
    move(0);
}

void TForm_AA_Picconfig::SpBtPriorClick()
{
    // In the first row this asks for -1, but 上一张 is switched off there.
    move(ClientDataSet1->currentRow() - 1);
}

void TForm_AA_Picconfig::SpBtNextClick()
{
    move(ClientDataSet1->currentRow() + 1);
}

void TForm_AA_Picconfig::SpBtLastClick()
{
    move(ClientDataSet1->recordCount() - 1);
}

void ShowPictureManager(int ownerKind, qint64 ownerId)
{
    // The window lives on the stack and exec returns when it is closed, so it is gone when this
    // function returns. The owner must be set before exec, since showing the window loads the
    // pictures.
    TForm_AA_Picconfig window(nullptr);
    window.OwnerKind = ownerKind;
    window.OwnerId = ownerId;
    window.setWindowState(Qt::WindowMaximized);
    window.exec();
}

} // namespace xh::client
