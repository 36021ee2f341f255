/*
 * Fills the style dialog, moves the focus through it on Enter and saves what was typed. Each time
 * the program shows it, FormShow refills the fields from EditMode, Query and CurrentRecID, so
 * these have to be set before showing. 保存 runs saveChanged or saveNew, and the dialog closes only
 * when that returns true. A new style is written as a template file first and as a table row
 * second, so the row never names a file that was not stored. Failed look-ups travel as
 * LocalDatabaseError up to BtnSaveClick.
 */
#include "client/foundation/printing/Pr_printconfig_edit1.h"

#include "client/foundation/helpers/Dialogs.h"
#include "client/foundation/printing/Pr_printconfig.h"
#include "client/foundation/helpers/ShareDM1.h"
#include "client/foundation/helpers/SqlValues.h"

#include "platform/report/TemplateIO.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QSqlError>
#include <QSqlQuery>
#include <QVBoxLayout>

namespace xh::client {

namespace {

// The kind preselected for a new style, and its first title. FormShow finds it by text, so it has
// to equal a caption in PrintKinds().
const QString PresetKind = QStringLiteral("业务单");

void focusAtEnd(QLineEdit *e)
{
    e->setFocus();
    e->setCursorPosition(int(e->text().size()));
}

} // namespace

TForm_PR_PrintConfig_Edit1::TForm_PR_PrintConfig_Edit1(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TForm_PR_PrintConfig_Edit1"));
    setWindowTitle(QStringLiteral("编辑样式"));

    BoxKind = new QComboBox;
    BoxKind->setObjectName(QStringLiteral("BoxKind"));
    BoxKind->setEditable(false);
    BoxKind->setMaxVisibleItems(30);
    EditName = new QLineEdit;
    EditName->setObjectName(QStringLiteral("EditName"));
    EditName->setMaxLength(50);
    EditTitle = new QLineEdit;
    EditTitle->setObjectName(QStringLiteral("EditTitle"));
    EditTitle->setMaxLength(50);
    EditFile = new QLineEdit;
    EditFile->setObjectName(QStringLiteral("EditFile"));
    // The name is worked out by saveNew, not typed. The field still takes the focus, so the walk
    // with Enter can pass through it.
    EditFile->setReadOnly(true);
    QPalette grey = EditFile->palette();
    grey.setColor(QPalette::Base, grey.color(QPalette::Window));
    EditFile->setPalette(grey);
    CheckDefault = new QCheckBox(QStringLiteral("默认样式"));
    CheckDefault->setObjectName(QStringLiteral("CheckDefault"));
    BtnSave = new QPushButton(QStringLiteral("保存(&S)"));
    BtnSave->setObjectName(QStringLiteral("BtnSave"));
    BtnCancel = new QPushButton(QStringLiteral("取消(&C)"));
    BtnCancel->setObjectName(QStringLiteral("BtnCancel"));
    // Push buttons in a dialog are auto-default unless told otherwise; an Enter that the filter
    // does not take, as on the check box, would then press one of them.
    for (QPushButton *b : {BtnSave, BtnCancel})
        b->setAutoDefault(false);

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("样式类型"), BoxKind);
    form->addRow(QStringLiteral("样式名称"), EditName);
    form->addRow(QStringLiteral("自定义抬头"), EditTitle);
    form->addRow(QStringLiteral("打印文件"), EditFile);
    form->addRow(QString(), CheckDefault);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BtnSave);
    buttons->addWidget(BtnCancel);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);
    setMinimumWidth(360);

    // Enter walks on: kind, name, title, file, then 保存.
    for (QWidget *w : {static_cast<QWidget *>(BoxKind), static_cast<QWidget *>(EditName), static_cast<QWidget *>(EditTitle),
                       static_cast<QWidget *>(EditFile)})
        w->installEventFilter(this);

    // activated comes only from a choice by the user. With currentIndexChanged, the filling in
    // FormShow would run BoxKindChange too, which replaces the title.
    connect(BoxKind, &QComboBox::activated, this, &TForm_PR_PrintConfig_Edit1::BoxKindChange);
    connect(BtnSave, &QPushButton::clicked, this, &TForm_PR_PrintConfig_Edit1::BtnSaveClick);
    connect(BtnCancel, &QPushButton::clicked, this, &TForm_PR_PrintConfig_Edit1::BtnCancelClick);
}

void TForm_PR_PrintConfig_Edit1::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    // A spontaneous show comes from the window system, for instance when a minimised window is
    // restored. Refilling then would throw away what the user has typed.
    if (!e->spontaneous())
        FormShow();
}

bool TForm_PR_PrintConfig_Edit1::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (watched == BoxKind)
                focusAtEnd(EditName);
            else if (watched == EditName)
                EditTitle->setFocus();
            else if (watched == EditTitle)
                EditFile->setFocus();
            else if (watched == EditFile)
                BtnSave->setFocus();
            // Enter ends here for the watched fields, so neither the field nor the dialog acts on
            // it as well.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Rebuilds the list of kinds on each call. When EditMode is 1 and the row cannot be found, the
// other fields keep their contents, and saveChanged then returns false for the same reason.
void TForm_PR_PrintConfig_Edit1::FormShow()
{
    BoxKind->clear();
    for (const PrintKind &k : PrintKinds())
        BoxKind->addItem(k.caption);
    if (EditMode == 1) {
        // The kind is fixed once a style exists: its file name, flags and qty came from it, and
        // saveChanged does not write it.
        BoxKind->setEnabled(false);
        const int row = Query ? Query->rowOf(CurrentRecID) : -1;
        if (row >= 0) {
            const PrintStyleRow &r = Query->at(row);
            BoxKind->setCurrentIndex(BoxKind->findText(r.DefaultName));
            EditName->setText(r.stylename);
            EditTitle->setText(r.MydefineName);
            EditFile->setText(r.PrintFile);
            CheckDefault->setChecked(r.defaultstyle);
        }
    } else {
        // EditName and CheckDefault are not touched in this branch, so a name put in before
        // showing the dialog survives.
        BoxKind->setEnabled(true);
        BoxKind->setCurrentIndex(BoxKind->findText(PresetKind));
        EditTitle->setText(PresetKind);
        EditFile->clear();
    }
    focusAtEnd(EditName);
}

void TForm_PR_PrintConfig_Edit1::BoxKindChange()
{
    // Replaces the title even when the user has typed one of their own.
    EditTitle->setText(BoxKind->currentText());
    focusAtEnd(EditName);
}

bool TForm_PR_PrintConfig_Edit1::nameTaken(const QString &name)
{
    QSqlQuery q(ShareDM1->printDb());
    // A count yields one row even for an empty table, so a missing row means failure just as a
    // failed exec does. Both throw, so that an unreadable table is not taken for a free name.
    if (!q.exec(QStringLiteral("select count(RecID) as iCnt from PrintConfig where stylename='%1'").arg(QuoteSql(name))) || !q.next())
        throw LocalDatabaseError(QStringLiteral("读取打印样式失败：%1").arg(q.lastError().text()));
    return q.value(QStringLiteral("iCnt")).toInt() > 0;
}

void TForm_PR_PrintConfig_Edit1::BtnSaveClick()
{
    // Trimming serves this test alone: a name of blanks is refused, while other names are saved
    // with their spaces as typed.
    if (EditName->text().trimmed().isEmpty()) {
        ShowInfo(QStringLiteral("样式名称不能为空！"));
        focusAtEnd(EditName);
        return;
    }
    try {
        // False leaves the dialog open with the input intact, so the user can correct it and save
        // again.
        if (EditMode == 1 ? saveChanged() : saveNew())
            accept();
    } catch (const LocalDatabaseError &e) {
        ShowInfo(e.text());
    }
}

bool TForm_PR_PrintConfig_Edit1::saveChanged()
{
    // The row is looked up by RecID again, because row numbers may shift whenever the model is
    // reloaded.
    const int row = Query ? Query->rowOf(CurrentRecID) : -1;
    if (row < 0)
        return false;
    const QString name = EditName->text();
    // The look-up counts the style's own row too. Saving an unchanged name would find 1 and be
    // refused, so only a changed name is checked.
    if (name != Query->at(row).stylename && nameTaken(name)) {
        ShowInfo(QStringLiteral("样式名称重复！"));
        focusAtEnd(EditName);
        return false;
    }
    QString error;
    if (!Query->changeStyle(CurrentRecID, name, CheckDefault->isChecked(), EditTitle->text(), &error)) {
        ShowInfo(error);
        return false;
    }
    savedRecId_ = CurrentRecID;
    return true;
}

// Checks everything it can before writing: kind, source file, name, then size and content of an
// import. A refusal in any of these leaves both folder and table as they were.
bool TForm_PR_PrintConfig_Edit1::saveNew()
{
    const QString caption = BoxKind->currentText();
    const PrintKind *kind = FindPrintKind(caption);
    if (!kind || !Query)
        return false;

    QSqlQuery q(ShareDM1->printDb());
    if (!q.exec(QStringLiteral("select max(curno) as iMax from PrintConfig where DefaultName='%1'").arg(QuoteSql(caption))) || !q.next())
        throw LocalDatabaseError(QStringLiteral("读取打印样式失败：%1").arg(q.lastError().text()));
    // A kind without styles has no maximum: its first style is number 1.
    const int curno = q.value(QStringLiteral("iMax")).toInt() + 1;
    // If the highest curno of the kind is 4, the new style gets 5 and its file is the prefix
    // followed by 5.fr3.
    const QString printFile = kind->prefix + QString::number(curno) + QStringLiteral(".fr3");
    const QString target = StyleFilePath(printFile);

    const QString source = ImportFileName.isEmpty() ? DefaultTemplatePath(caption) : ImportFileName;
    if (!QFileInfo::exists(source)) {
        ShowInfo(QStringLiteral("模板报表文件不存在或丢失！"));
        return false;
    }
    if (nameTaken(EditName->text())) {
        ShowInfo(QStringLiteral("样式名称重复！"));
        focusAtEnd(EditName);
        return false;
    }

    QFile in(source);
    if (!in.open(QIODevice::ReadOnly)) {
        ShowInfo(QStringLiteral("保存失败！"));
        return false;
    }
    // Tested before readAll, so that an oversized import is never read into memory.
    if (!ImportFileName.isEmpty() && in.size() > xh::report::MaxTemplateBytes) {
        ShowInfo(QStringLiteral("报表模板文件太大：%1").arg(source));
        return false;
    }
    const QByteArray bytes = in.readAll();
    // An imported file is stored only when the loader takes it: these very bytes.
    if (!ImportFileName.isEmpty()) {
        try {
            // The parsed result is dropped; only the exception counts.
            xh::report::parseTemplate(bytes);
        } catch (const xh::report::TemplateError &e) {
            ShowInfo(e.text());
            return false;
        }
    }
    // readAll returns whatever it got before an error. Testing the error first keeps a cut-off
    // template from being written.
    if (in.error() != QFileDevice::NoError || !WriteFileBytes(target, bytes)) {
        ShowInfo(QStringLiteral("保存失败！"));
        return false;
    }

    PrintStyleRow r;
    r.stylename = EditName->text();
    r.defaultstyle = CheckDefault->isChecked();
    r.DefaultName = caption;
    r.MydefineName = EditTitle->text();
    r.PrintFile = printFile;
    r.curno = curno;
    // The flags and qty are copied into the row because PrintBill reads them from there, not from
    // the table of kinds.
    r.flag1 = kind->flag1;
    r.flag2 = kind->flag2;
    r.qty = kind->qty;
    QString error;
    const int id = Query->appendStyle(r, &error);
    // The file is already written at this point. While the highest curno stays the same, another
    // attempt arrives at the same file name and replaces it.
    if (id <= 0) {
        ShowInfo(error);
        return false;
    }
    EditFile->setText(printFile);
    savedRecId_ = id;
    return true;
}

void TForm_PR_PrintConfig_Edit1::BtnCancelClick()
{
    reject();
}

} // namespace xh::client
