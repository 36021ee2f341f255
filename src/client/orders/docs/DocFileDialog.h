// The dialog of one stored file's record (an order's 图文 in 图文信息, a shared document in
// 文档信息): its file chosen with the link button or typed as a path, its name and remark,
// 保存 and 取消; what it was loaded with and what was chosen since, the check that a new file is
// there, and the one AA_Doc call that sends the record with the file's packed bytes when the
// file is new. A dialog of a kind adds its own controls between the name and the remark, loads
// its record (FormShow, once, as it is first shown), builds the request and writes the row of
// the list that opened it.
#pragma once

#include <QDialog>
#include <QJsonArray>
#include <QString>
#include <functional>
#include <optional>

class QLineEdit;
class QPushButton;
class QToolButton;
class QVBoxLayout;

namespace xh::client {

class ListFrame;

class DocFileDialog : public QDialog {
    Q_OBJECT
public:
    ListFrame *DocList = nullptr; // the list that opened it, whose row a save writes
    int DocItem = -1;             // the record's row in DocList, as shown (a change)

    QToolButton *SpeedButton1; // 选择...>>
    QLineEdit *Edit3;          // the file's full path
    QLineEdit *Edit1;          // the name
    QLineEdit *Edit4;          // 备注
    QPushButton *BitBtn1;      // 保存(&S)
    QPushButton *BitBtn2;      // 取消(&C)

public slots:
    virtual void FormShow() = 0;
    virtual void SpeedButton1Click() = 0;
    virtual void BitBtn1Click() = 0;

protected:
    // The dialog of the size, its link button captioned chooseCaption, the name and remark
    // taking at most nameLength and remarkLength characters.
    DocFileDialog(QWidget *parent, const QString &objectName, const QString &title, QSize size, const QString &chooseCaption,
                  int nameLength, int remarkLength);
    // The controls in their column (the link, the path, "<nameCaption>" and the name, what
    // the kind adds, 备注 and the remark, spacing apart) and 保存 and 取消 at their right.
    void layOut(const QString &nameCaption, int spacing, const std::function<void(QVBoxLayout &column)> &added = {});
    // A green link button of the dialog, not taking the focus.
    QToolButton *linkButton(const char *name, const QString &caption);

    void showEvent(QShowEvent *event) override;

    // The file of the path becomes the record's new file: a new stored name, its type and
    // size (as the kind writes sizes: sizeText).
    void takeFile(const QString &path, const QString &sizeText);
    // A new file (chosen, or a path other than the loaded one) that is not there.
    bool newFileMissing(const QString &path) const;
    // Sends the request (AA_Doc) with the packed bytes of the file at path when withFile, else
    // none; gives the reply's id. A refusal is shown in the server's words, a failed call
    // ("保存失败！") or a file that cannot be read (unreadable) as a failure; the focus goes to
    // the name and nothing is given then.
    std::optional<qint64> sendDoc(const QJsonArray &header, bool withFile, const QString &path, const char *unreadable);

    qint64 recordId_ = 0;
    QString newStoredName_, oldStoredName_;
    QString newType_, oldType_;
    QString newSize_, oldSize_;
    QString loadedPath_, loadedName_, loadedRemark_;
    QString chosenPath_; // the path of the last file chosen in this dialog

private:
    bool shown_ = false;
};

} // namespace xh::client
