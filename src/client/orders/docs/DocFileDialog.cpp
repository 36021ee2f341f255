/*
 * Builds the controls of a stored-file dialog, tracks which file is chosen and sends the record.
 * The constructor creates and connects the controls but places none, so a derived class has to
 * call layOut. Its FormShow runs on the first show; after that takeFile notes a choice,
 * newFileMissing compares it with what was loaded, and sendDoc makes the call. Closing the dialog
 * and updating the list are left to the caller of sendDoc.
 */
#include "client/orders/docs/DocFileDialog.h"

#include "client/foundation/helpers/CallFailure.h"
#include "client/foundation/helpers/Dialogs.h"
#include "client/foundation/helpers/ShareDM1.h"
#include "client/orders/docs/DocdetailCalls.h"
#include "common/packedfile.h"
#include "platform/transport/ServerProxy.h"

#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QToolButton>
#include <QVBoxLayout>
#include <stdexcept>

namespace xh::client {

DocFileDialog::DocFileDialog(QWidget *parent, const QString &objectName, const QString &title, QSize size, const QString &chooseCaption,
                             int nameLength, int remarkLength)
    : QDialog(parent)
{
    setObjectName(objectName);
    setWindowTitle(title);
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setFixedSize(size);

    SpeedButton1 = linkButton("SpeedButton1", chooseCaption);
    const auto edit = [this](const char *name, int length) {
        auto *e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(name));
        e->setMaxLength(length);
        return e;
    };
    Edit3 = edit("Edit3", 500);
    Edit1 = edit("Edit1", nameLength);
    Edit4 = edit("Edit4", remarkLength);
    BitBtn1 = new QPushButton(QStringLiteral("保存(&S)"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn2 = new QPushButton(QStringLiteral("取消(&C)"), this);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    // QDialog makes its push buttons auto-default, so without this Enter in one of the edits would
    // press a button.
    for (QPushButton *b : {BitBtn1, BitBtn2})
        b->setAutoDefault(false);

    // The slots are virtual: a click reaches the derived class's override although the connection
    // is made before that part of the object exists.
    connect(SpeedButton1, &QToolButton::clicked, this, &DocFileDialog::SpeedButton1Click);
    connect(BitBtn1, &QPushButton::clicked, this, &DocFileDialog::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
}

QToolButton *DocFileDialog::linkButton(const char *name, const QString &caption)
{
    auto *b = new QToolButton(this);
    b->setObjectName(QString::fromLatin1(name));
    b->setText(caption);
    b->setAutoRaise(true);
    b->setStyleSheet(QStringLiteral("color: green;"));
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

void DocFileDialog::layOut(const QString &nameCaption, int spacing, const std::function<void(QVBoxLayout &column)> &added)
{
    auto *left = new QVBoxLayout;
    left->addWidget(SpeedButton1, 0, Qt::AlignLeft);
    left->addWidget(Edit3);
    left->addSpacing(spacing);
    left->addWidget(new QLabel(nameCaption, this));
    left->addWidget(Edit1);
    // With nothing to add the second spacing is left out too, so name and remark stay one spacing
    // apart.
    if (added) {
        left->addSpacing(spacing);
        added(*left);
    }
    left->addSpacing(spacing);
    left->addWidget(new QLabel(QStringLiteral("备注："), this));
    left->addWidget(Edit4);
    left->addStretch();
    auto *right = new QVBoxLayout;
    right->addStretch();
    right->addWidget(BitBtn1);
    right->addWidget(BitBtn2);
    right->addStretch();
    // Installs the layout on the dialog itself. A widget takes only one layout, so layOut may run
    // only once.
    auto *all = new QHBoxLayout(this);
    all->addLayout(left, 1);
    all->addLayout(right);
}

void DocFileDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // A dialog that is hidden and shown again gets another show event; the flag keeps FormShow
    // from loading over what the operator has typed.
    if (!shown_) {
        shown_ = true;
        FormShow();
    }
}

// Changes only the new values and chosenPath_. The old ones stay, so the fresh stored name marks
// the file as new even when the same path is chosen again. Edit3 is not written here.
void DocFileDialog::takeFile(const QString &path, const QString &sizeText)
{
    newStoredName_ = NewDocStoredName();
    newType_ = DocFileType(path);
    newSize_ = sizeText;
    chosenPath_ = path;
}

// Either a changed stored name or a changed path makes the file new. A record loaded with path A
// and left alone gives false even if A is gone from this machine; typing B gives true while B does
// not exist. An empty path or a directory counts as not there.
bool DocFileDialog::newFileMissing(const QString &path) const
{
    const QFileInfo info(path);
    const bool there = !path.isEmpty() && info.exists() && info.isFile();
    return (newStoredName_ != oldStoredName_ || path != loadedPath_) && !there;
}

std::optional<qint64> DocFileDialog::sendDoc(const QJsonArray &header, bool withFile, const QString &path, const char *unreadable)
{
    try {
        // Throwing sends a missing connection through the same report as a failed call, and the
        // use of ShareDM1 below relies on this check.
        if (!ShareDM1 || !ShareDM1->hasProxy())
            throw xh::transport::CallError(xh::transport::CallError::Kind::NotConnected, QStringLiteral("未连接服务器"));
        QByteArray bytes; // none: an empty array
        if (withFile) {
            // The file is read whole into memory and packed before the call, so an unreadable one
            // stops the save before a request is sent.
            QFile f(path);
            if (path.isEmpty() || !f.open(QIODevice::ReadOnly))
                throw std::runtime_error(unreadable);
            bytes = xh::PackFileStream(f.readAll());
        }
        // A proxy of its own on the shared connection for the transfer.
        xh::transport::TServerMethods1Client proxy(&ShareDM1->ShareConn());
        const QJsonArray ReplyArray = proxy.AA_Doc(header, bytes, QByteArray());
        // Element 0 of the reply is the refusal text, empty on success; the id in element 1 is
        // read only after that test.
        if (const QString error = xh::transport::replyText(ReplyArray, 0); !error.isEmpty()) {
            ShowInfo(error);
            Edit1->setFocus();
            return std::nullopt;
        }
        return xh::transport::replyInteger(ReplyArray, 1);
    } catch (const std::exception &e) {
        reportCallFailure(QStringLiteral("保存失败！"), e);
        Edit1->setFocus();
        return std::nullopt;
    }
}

} // namespace xh::client
