// 编辑样式: creates a print style (EditMode 0, from the kind's default template or from the
// imported file ImportFileName) or changes the name, default mark and custom title of the
// editor's current style (EditMode 1). It writes through the editor's query (Query) and
// looks names and creation numbers up with a query of its own.
#pragma once

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;

namespace xh::client {

class PrintConfigModel;

class TForm_PR_PrintConfig_Edit1 : public QDialog {
    Q_OBJECT
public:
    explicit TForm_PR_PrintConfig_Edit1(QWidget *parent = nullptr);

    // Set by the editor before showing.
    int EditMode = 0;              // 0 create, 1 change the current style
    QString ImportFileName;        // full path of an imported template; empty otherwise
    PrintConfigModel *Query = nullptr;
    int CurrentRecID = 0;          // EditMode 1: the style being changed

    // The style written (the new row's RecID when one was appended), 0 before.
    int SavedRecID() const { return savedRecId_; }

    QComboBox *BoxKind;      // 样式类型
    QLineEdit *EditName;     // 样式名称
    QLineEdit *EditTitle;    // 自定义抬头
    QLineEdit *EditFile;     // 打印文件
    QCheckBox *CheckDefault; // 默认样式
    QPushButton *BtnSave;    // 保存(&S)
    QPushButton *BtnCancel;  // 取消(&C)

public slots:
    void FormShow();
    void BoxKindChange();
    void BtnSaveClick();
    void BtnCancelClick();

protected:
    void showEvent(QShowEvent *e) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // True when some style already has the name (the look-up the dialog runs itself).
    bool nameTaken(const QString &name);
    bool saveNew();
    bool saveChanged();

    int savedRecId_ = 0;
};

} // namespace xh::client
