/*
 * Manages the print styles: records in the local print database, each naming a template file in
 * the Print folder, with the default templates kept in Print_bak. The table of print kinds links a
 * kind's caption to the file prefix from which the default paths are built. The model writes a
 * change to the database and then reads the whole table again, so its rows come from the database
 * and are not patched in memory. That reset drops the grid's selection, which is why the dialog
 * selects again by RecID or by row number. Template files are replaced through one helper that
 * leaves the old file in place when writing fails.
 */
#include "client/foundation/printing/Pr_printconfig.h"

#include "client/foundation/helpers/Dialogs.h"
#include "client/foundation/printing/Pr_printconfig_edit1.h"
#include "client/foundation/printing/Printing.h"
#include "client/foundation/helpers/ShareDM1.h"
#include "client/foundation/helpers/SignInState.h"

#include "platform/report/TemplateIO.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QSaveFile>
#include <QShowEvent>
#include <QSqlError>
#include <QSqlQuery>
#include <QTableView>
#include <QVBoxLayout>

namespace xh::client {

namespace {

const QString FileFilter = QStringLiteral("*.fr3 (*.fr3 *.FR3)");

// An empty result means that nothing was chosen; the import and export handlers then stop without
// a message.
QString chooseFile(QWidget *parent, const PrintFileRequest &r)
{
    FileRequest f;
    f.mode = r.save ? FileRequest::Mode::Save : FileRequest::Mode::Open;
    f.caption = r.caption;
    f.proposed = r.proposed;
    f.filter = r.filter;
    return ChooseFile(parent, f);
}

// The order must match the titles array in headerData. ColumnCount has to stay last, since it
// serves as the number of columns.
enum Column { ColName, ColTitle, ColFile, ColDefault, ColumnCount };

} // namespace

// The caption is the lookup key and the last text is the file prefix: 报价单 has ss_quote, so its
// default template is Print_bak/ss_quote.fr3 and its first style Print/ss_quote1.fr3. Changing a
// caption cuts off the style records whose DefaultName holds the old one, and changing a prefix
// points to other files.
const QList<PrintKind> &PrintKinds()
{
    static const QList<PrintKind> kinds = {
        {QStringLiteral("报价单"), 5, 6, 2, QStringLiteral("ss_quote")},
        {QStringLiteral("业务单"), 5, 0, 2, QStringLiteral("ss_service")},
        {QStringLiteral("设计单"), 5, 1, 2, QStringLiteral("ss_design")},
        {QStringLiteral("制作单"), 5, 2, 3, QStringLiteral("ss_work")},
        {QStringLiteral("送货单"), 5, 3, 2, QStringLiteral("ss_express")},
        {QStringLiteral("安装单"), 5, 4, 2, QStringLiteral("ss_install")},
        {QStringLiteral("结算单"), 5, 5, 2, QStringLiteral("ss_charge")},
        {QStringLiteral("外协单"), 4, 0, 2, QStringLiteral("ot_out")},
        {QStringLiteral("采购订单"), 0, 0, 2, QStringLiteral("pp_order")},
        {QStringLiteral("采购入库单"), 0, 1, 2, QStringLiteral("pp_purchasein")},
        {QStringLiteral("采购退货单"), 0, 2, 2, QStringLiteral("pp_purchaseout")},
        {QStringLiteral("入库单"), 2, 0, 2, QStringLiteral("st_otherin")},
        {QStringLiteral("出库单"), 2, 1, 2, QStringLiteral("st_otherout")},
        {QStringLiteral("调拨单"), 2, 2, 2, QStringLiteral("st_allot")},
        {QStringLiteral("盘点单"), 2, 3, 2, QStringLiteral("st_bal")},
        {QStringLiteral("调价单"), 2, 4, 2, QStringLiteral("st_adjust")},
        {QStringLiteral("收款单"), 3, 0, 2, QStringLiteral("ac_chargein")},
        {QStringLiteral("付款单"), 3, 1, 2, QStringLiteral("ac_chargeout")},
        {QStringLiteral("其它收入单"), 3, 2, 2, QStringLiteral("ac_cashin")},
        {QStringLiteral("费用开支单"), 3, 3, 2, QStringLiteral("ac_cashout")},
        {QStringLiteral("账户转账单"), 3, 4, 1, QStringLiteral("ac_bankmove")},
        {QStringLiteral("补充应收单"), 3, 5, 1, QStringLiteral("ac_othercounteractin")},
        {QStringLiteral("补充应付单"), 3, 6, 1, QStringLiteral("ac_othercounteractout")},
        {QStringLiteral("应收应付对冲单"), 3, 7, 3, QStringLiteral("ac_income")},
        {QStringLiteral("借款单"), 3, 8, 1, QStringLiteral("ac_loan")},
        {QStringLiteral("还款单"), 3, 9, 1, QStringLiteral("ac_repayment")},
        {QStringLiteral("产品标签"), 7, 0, 1, QStringLiteral("aa_goodsbarcode")},
        {QStringLiteral("应收应付清单"), 7, 1, 1, QStringLiteral("aa_counteract")},
    };
    return kinds;
}

// The match is exact. The pointer refers to the static list, so it stays valid after the call and
// must not be deleted.
const PrintKind *FindPrintKind(const QString &caption)
{
    for (const PrintKind &k : PrintKinds())
        if (k.caption == caption)
            return &k;
    return nullptr;
}

// A name such as ss_quote1.fr3 is placed in the Print folder under the application directory. An
// empty name would give the folder itself, so the button handlers test PrintFile for emptiness
// before they use the path.
QString StyleFilePath(const QString &printFile)
{
    return QDir(signIn().AppDir).filePath(QStringLiteral("Print/") + printFile);
}

// An unknown caption gives an empty string. A path that is returned does not mean the file exists;
// BtnRestoreClick checks both.
QString DefaultTemplatePath(const QString &caption)
{
    const PrintKind *k = FindPrintKind(caption);
    return k ? QDir(signIn().AppDir).filePath(QStringLiteral("Print_bak/") + k->prefix + QStringLiteral(".fr3")) : QString();
}

bool WriteFileBytes(const QString &target, const QByteArray &bytes)
{
    // QSaveFile writes to a temporary file and puts it in the target's place only at commit. If
    // opening or writing fails, the chain stops before commit, the temporary file is discarded and
    // the existing target is untouched. The target's folder must already exist.
    QSaveFile f(target);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size() && f.commit();
}

bool ReplaceFileWith(const QString &source, const QString &target)
{
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = in.readAll();
    // readAll returns what it got even when it fails part way, so the error state is checked
    // before the target is replaced by a truncated copy.
    if (in.error() != QFileDevice::NoError)
        return false;
    return WriteFileBytes(target, bytes);
}

// Returns an empty string on success, otherwise the message of the first failure, at which it
// stops. It can be run at each start: defaults already equal to the shipped ones are not
// rewritten, and existing styles are left alone. The defaults must be done first, because the
// styles are copied from them.
QString InstallDefaultPrintTemplates(const QString &appDir)
{
    QDir dir(appDir);
    if (!dir.mkpath(QStringLiteral("Print_bak")))
        return QStringLiteral("无法创建目录：%1").arg(dir.filePath(QStringLiteral("Print_bak")));
    for (const QFileInfo &shipped : QDir(QStringLiteral(":/Print_bak")).entryInfoList(QDir::Files)) {
        QFile in(shipped.filePath());
        if (!in.open(QIODevice::ReadOnly))
            return QStringLiteral("缺少数据文件：%1").arg(shipped.filePath());
        const QByteArray bytes = in.readAll();
        const QString target = dir.filePath(QStringLiteral("Print_bak/") + shipped.fileName());
        // The comparison is by content, so a missing or altered default is replaced by the shipped
        // one. Edits made directly in Print_bak therefore do not last, unlike those in Print.
        QFile current(target);
        if (current.open(QIODevice::ReadOnly) && current.readAll() == bytes)
            continue;
        // The handle is released before the file is replaced, since Windows does not let an open
        // file be renamed over.
        current.close();
        if (!WriteFileBytes(target, bytes))
            return QStringLiteral("无法写入默认打印模板：%1").arg(QDir::toNativeSeparators(target));
    }
    // The styles the shipped print.mdb brings (Print/<prefix>1.fr3 of every kind whose default
    // template ships) start from their kind's default template; a file already there is the
    // user's and stays.
    if (!dir.mkpath(QStringLiteral("Print")))
        return QStringLiteral("无法创建目录：%1").arg(dir.filePath(QStringLiteral("Print")));
    for (const PrintKind &kind : PrintKinds()) {
        const QString template_ = dir.filePath(QStringLiteral("Print_bak/") + kind.prefix + QStringLiteral(".fr3"));
        // The test looks at the shipped resources, not at the disk. For a kind that passes, the
        // loop above has already put the template in Print_bak, so the copy has its source.
        if (!QFileInfo::exists(QStringLiteral(":/Print_bak/") + kind.prefix + QStringLiteral(".fr3")))
            continue;
        const QString target = dir.filePath(QStringLiteral("Print/") + kind.prefix + QStringLiteral("1.fr3"));
        if (!QFileInfo::exists(target) && !ReplaceFileWith(template_, target))
            return QStringLiteral("无法写入默认打印模板：%1").arg(QDir::toNativeSeparators(target));
    }
    return {};
}

// PrintConfigModel ------------------------------------------------------------------------------

PrintConfigModel::PrintConfigModel(QObject *parent) : QAbstractTableModel(parent) {}

// The rows are gathered in a local list and swapped in only at the end, so a failed query leaves
// the model as it was. The error pointer may be null here, whereas the three methods that change
// records need a real one.
bool PrintConfigModel::reload(QString *error)
{
    QList<PrintStyleRow> rows;
    QSqlQuery q(ShareDM1->printDb());
    if (!q.exec(QStringLiteral("select * from PrintConfig order by recid"))) {
        if (error)
            *error = QStringLiteral("读取打印样式失败：%1").arg(q.lastError().text());
        return false;
    }
    while (q.next()) {
        PrintStyleRow r;
        r.RecID = q.value(QStringLiteral("RecID")).toInt();
        r.stylename = q.value(QStringLiteral("stylename")).toString();
        // Any nonzero value counts as true, which includes the -1 that changeStyle and appendStyle
        // write.
        r.defaultstyle = q.value(QStringLiteral("defaultstyle")).toInt() != 0;
        r.DefaultName = q.value(QStringLiteral("DefaultName")).toString();
        r.MydefineName = q.value(QStringLiteral("MydefineName")).toString();
        r.PrintFile = q.value(QStringLiteral("PrintFile")).toString();
        r.curno = q.value(QStringLiteral("curno")).toInt();
        r.flag1 = q.value(QStringLiteral("flag1")).toInt();
        r.flag2 = q.value(QStringLiteral("flag2")).toInt();
        r.qty = q.value(QStringLiteral("qty")).toInt();
        rows << r;
    }
    // The reset invalidates the view's current index and selection, so callers that want to keep
    // their place must note it beforehand.
    beginResetModel();
    rows_ = std::move(rows);
    endResetModel();
    return true;
}

// Row numbers can shift with a reload while RecID stays with its record, so this is the way back
// from a saved record to its row. It gives -1 when the record is not in the list.
int PrintConfigModel::rowOf(int recId) const
{
    for (int i = 0; i < rows_.size(); ++i)
        if (rows_[i].RecID == recId)
            return i;
    return -1;
}

// Only the name, the default mark and the title change; the template file and the kind stay as
// they are. The result is also false when the record was updated but the list could not be read
// again.
bool PrintConfigModel::changeStyle(int recId, const QString &name, bool isDefault, const QString &title, QString *error)
{
    QSqlQuery q(ShareDM1->printDb());
    q.prepare(QStringLiteral("update PrintConfig set stylename=?, defaultstyle=?, MydefineName=? where RecID=?"));
    // The placeholders are filled by position, so these calls must keep the order of the
    // statement.
    q.addBindValue(name);
    q.addBindValue(isDefault ? -1 : 0);
    q.addBindValue(title);
    q.addBindValue(recId);
    if (!q.exec()) {
        *error = QStringLiteral("保存打印样式失败：%1").arg(q.lastError().text());
        return false;
    }
    return reload(error);
}

// Returns the new RecID, which the database assigns, or 0 on failure, including a failed reload
// after the insert. The caller's RecID in the row is not used.
int PrintConfigModel::appendStyle(const PrintStyleRow &r, QString *error)
{
    QSqlQuery q(ShareDM1->printDb());
    q.prepare(QStringLiteral("insert into PrintConfig (stylename, defaultstyle, DefaultName, MydefineName, PrintFile, curno, "
                             "flag1, flag2, qty) values (?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    // The values follow the column list of the insert one for one; a new column has to be added at
    // the same place in both.
    for (const QVariant &v : QVariantList{r.stylename, r.defaultstyle ? -1 : 0, r.DefaultName, r.MydefineName, r.PrintFile,
                                          r.curno, r.flag1, r.flag2, r.qty})
        q.addBindValue(v);
    if (!q.exec()) {
        *error = QStringLiteral("保存打印样式失败：%1").arg(q.lastError().text());
        return 0;
    }
    const int id = q.lastInsertId().toInt();
    return reload(error) ? id : 0;
}

// Removes the record only. The template file is deleted separately by BtnDeleteClick.
bool PrintConfigModel::deleteStyle(int recId, QString *error)
{
    QSqlQuery q(ShareDM1->printDb());
    q.prepare(QStringLiteral("delete from PrintConfig where RecID=?"));
    q.addBindValue(recId);
    if (!q.exec()) {
        *error = QStringLiteral("删除打印样式失败：%1").arg(q.lastError().text());
        return false;
    }
    return reload(error);
}

int PrintConfigModel::rowCount(const QModelIndex &parent) const
{
    // A table has no child rows, so a valid parent gives 0.
    return parent.isValid() ? 0 : int(rows_.size());
}

int PrintConfigModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant PrintConfigModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= rows_.size())
        return {};
    const PrintStyleRow &r = rows_[index.row()];
    if (role == Qt::DisplayRole) {
        switch (index.column()) {
        case ColName: return r.stylename;
        case ColTitle: return r.MydefineName;
        case ColFile: return r.PrintFile;
        // The default column has no text; its state is given through the check state role below.
        default: return {};
        }
    }
    if (role == Qt::CheckStateRole && index.column() == ColDefault)
        return r.defaultstyle ? Qt::Checked : Qt::Unchecked;
    // Every second row on the tooltip colour.
    if (role == Qt::BackgroundRole && index.row() % 2 == 1)
        return QApplication::palette().brush(QPalette::ToolTipBase);
    return {};
}

QVariant PrintConfigModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal)
        return QAbstractTableModel::headerData(section, orientation, role);
    if (role == Qt::DisplayRole) {
        // The literals are UTF-8 bytes and need fromUtf8 to become readable captions. A section
        // outside the columns gets an empty one.
        static const char *const titles[] = {"样式名称", "自定义抬头", "打印文件", "默认样式"};
        return section >= 0 && section < ColumnCount ? QString::fromUtf8(titles[section]) : QString();
    }
    if (role == Qt::TextAlignmentRole)
        return int(Qt::AlignCenter);
    return {};
}

// TForm_PR_PrintConfig --------------------------------------------------------------------------

TForm_PR_PrintConfig::TForm_PR_PrintConfig(QWidget *parent) : QDialog(parent), query_(new PrintConfigModel(this))
{
    setObjectName(QStringLiteral("TForm_PR_PrintConfig"));
    setWindowTitle(QStringLiteral("打印配置"));

    // The grid is created without a parent; adding it to the dialog's layout below makes the
    // dialog its owner.
    DBGridEh6 = new QTableView;
    DBGridEh6->setObjectName(QStringLiteral("DBGridEh6"));
    DBGridEh6->setModel(query_);
    DBGridEh6->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGridEh6->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGridEh6->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGridEh6->verticalHeader()->hide();
    DBGridEh6->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    DBGridEh6->setColumnWidth(ColName, 160);
    DBGridEh6->setColumnWidth(ColTitle, 160);
    DBGridEh6->setColumnWidth(ColFile, 170);
    DBGridEh6->horizontalHeader()->setStretchLastSection(true);
    // The selected row on aqua with the normal text colour.
    QPalette pal = DBGridEh6->palette();
    pal.setColor(QPalette::Highlight, QColor(0x00, 0xff, 0xff));
    pal.setColor(QPalette::HighlightedText, pal.color(QPalette::WindowText));
    DBGridEh6->setPalette(pal);

    auto button = [this](const QString &text, const char *name) {
        auto *b = new QPushButton(text, this);
        b->setObjectName(QLatin1String(name));
        // Push buttons in a QDialog are auto-default unless told otherwise, so Enter could set off
        // one of these actions.
        b->setAutoDefault(false);
        return b;
    };
    BtnDesign = button(QStringLiteral("编辑打印样式"), "BtnDesign");
    BtnAdd = button(QStringLiteral("新增样式"), "BtnAdd");
    BtnTitle = button(QStringLiteral("修改抬头"), "BtnTitle");
    BtnImport = button(QStringLiteral("导入样式"), "BtnImport");
    BtnExport = button(QStringLiteral("导出样式"), "BtnExport");
    BtnRestore = button(QStringLiteral("恢复默认样式"), "BtnRestore");
    BtnDelete = button(QStringLiteral("删除样式"), "BtnDelete");
    BtnExit = button(QStringLiteral("退出(&C)"), "BtnExit");

    auto *buttons = new QVBoxLayout;
    for (QPushButton *b : {BtnDesign, BtnAdd, BtnTitle, BtnImport, BtnExport, BtnRestore, BtnDelete})
        buttons->addWidget(b);
    buttons->addStretch();
    buttons->addWidget(BtnExit);
    auto *layout = new QHBoxLayout(this);
    layout->addWidget(DBGridEh6, 1);
    layout->addLayout(buttons);
    resize(760, 420);

    connect(BtnDesign, &QPushButton::clicked, this, &TForm_PR_PrintConfig::BtnDesignClick);
    connect(BtnAdd, &QPushButton::clicked, this, &TForm_PR_PrintConfig::BtnAddClick);
    connect(BtnTitle, &QPushButton::clicked, this, &TForm_PR_PrintConfig::BtnTitleClick);
    connect(BtnImport, &QPushButton::clicked, this, &TForm_PR_PrintConfig::BtnImportClick);
    connect(BtnExport, &QPushButton::clicked, this, &TForm_PR_PrintConfig::BtnExportClick);
    connect(BtnRestore, &QPushButton::clicked, this, &TForm_PR_PrintConfig::BtnRestoreClick);
    connect(BtnDelete, &QPushButton::clicked, this, &TForm_PR_PrintConfig::BtnDeleteClick);
    connect(BtnExit, &QPushButton::clicked, this, &TForm_PR_PrintConfig::BtnExitClick);
}

void TForm_PR_PrintConfig::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    // Spontaneous events come from the window system, for example when a minimised window is
    // restored, and do not reload. Each show by the program does, so a reopened dialog reads the
    // records afresh.
    if (!e->spontaneous())
        openQuery();
}

void TForm_PR_PrintConfig::openQuery()
{
    QString error;
    // The two failures differ: a failed query is reported and the rows already held stay usable,
    // so the selection below still runs, while a LocalDatabaseError ends the method.
    try {
        if (!query_->reload(&error))
            ShowInfo(error);
    } catch (const LocalDatabaseError &e) {
        ShowInfo(e.text());
        return;
    }
    // A reload clears the current index, so this normally selects the first row after a successful
    // read.
    if (query_->rowCount() > 0 && !DBGridEh6->currentIndex().isValid())
        DBGridEh6->selectRow(0);
}

// Without a current index the first row counts as current, so the result is empty only when the
// list is. The caller gets a copy, which stays usable after a reload replaces the model's rows.
std::optional<PrintStyleRow> TForm_PR_PrintConfig::CurrentRow() const
{
    if (query_->rowCount() == 0)
        return std::nullopt;
    const int row = DBGridEh6->currentIndex().isValid() ? DBGridEh6->currentIndex().row() : 0;
    return query_->at(std::clamp(row, 0, query_->rowCount() - 1));
}

void TForm_PR_PrintConfig::SelectRecord(int recId)
{
    const int row = query_->rowOf(recId);
    if (row >= 0)
        DBGridEh6->selectRow(row);
}

void TForm_PR_PrintConfig::BtnDesignClick()
{
    const std::optional<PrintStyleRow> row = CurrentRow();
    if (!row)
        return;
    if (row->PrintFile.isEmpty()) {
        ShowInfo(QStringLiteral("请选择您要编辑的报表！"));
        return;
    }
    // The file is checked first so that a missing template gets its own message instead of a
    // failed attempt to open the designer.
    if (!QFileInfo(StyleFilePath(row->PrintFile)).isFile()) {
        ShowInfo(QStringLiteral("报表文件不存在或丢失！"));
        return;
    }
    try {
        PrintBill(true, 0, QString(), row->RecID);
    } catch (const xh::transport::CallError &e) {
        ShowInfo(QStringLiteral("取不到报表的数据，不能打开报表设计：%1").arg(e.text()));
    }
}

// Mode 1 edits the current record, and mode 0, used for adding and importing, passes no record.
// The dialog is given this form's model, so both work on the same list.
void TForm_PR_PrintConfig::showStyleDialog(int editMode, const QString &importFile, const QString &presetName)
{
    TForm_PR_PrintConfig_Edit1 dlg(this);
    dlg.EditMode = editMode;
    dlg.ImportFileName = importFile;
    dlg.Query = query_;
    if (editMode == 1)
        if (const std::optional<PrintStyleRow> row = CurrentRow())
            dlg.CurrentRecID = row->RecID;
    // Null, not empty, is the sign for no preset: the add and title buttons pass QString(), and
    // only the import passes a name.
    if (!presetName.isNull())
        dlg.EditName->setText(presetName);
    dlg.exec();
    // A SavedRecID above 0 means a record was saved. It is looked up by id because its row may
    // differ from the one selected before.
    if (dlg.SavedRecID() > 0)
        SelectRecord(dlg.SavedRecID());
}

void TForm_PR_PrintConfig::BtnAddClick()
{
    showStyleDialog(0, QString(), QString());
}

void TForm_PR_PrintConfig::BtnTitleClick()
{
    // Without a row there would be no RecID to edit.
    if (!CurrentRow())
        return;
    showStyleDialog(1, QString(), QString());
}

void TForm_PR_PrintConfig::BtnImportClick()
{
    const QString file = chooseFile(this, {false, QStringLiteral("导入样式"), QString(), FileFilter});
    if (file.isEmpty())
        return;
    // Only a template of this system's format comes in: the loader refuses script and
    // anything it does not know, and says why.
    try {
        xh::report::loadTemplateFile(file);
    } catch (const xh::report::TemplateError &e) {
        ShowInfo(e.text());
        return;
    }
    // Nothing has been copied so far; the dialog receives the chosen path and, as a proposed name,
    // the file name without its last extension, so a.b.fr3 gives a.b.
    showStyleDialog(0, file, QFileInfo(file).completeBaseName());
}

void TForm_PR_PrintConfig::BtnExportClick()
{
    const std::optional<PrintStyleRow> row = CurrentRow();
    if (!row)
        return;
    const QString target = chooseFile(this, {true, QStringLiteral("导出样式"), row->stylename + QStringLiteral(".fr3"), FileFilter});
    if (target.isEmpty())
        return;
    // A style without a file goes straight to the failure message, because its path would be that
    // of the Print folder.
    if (!row->PrintFile.isEmpty() && ReplaceFileWith(StyleFilePath(row->PrintFile), target))
        ShowInfo(QStringLiteral("导出成功！"));
    else
        ShowInfo(QStringLiteral("导出失败！"));
}

void TForm_PR_PrintConfig::BtnRestoreClick()
{
    const std::optional<PrintStyleRow> row = CurrentRow();
    // The order matters: with an empty list the question is not asked.
    if (!row || !AskQuestion(QStringLiteral("是否确定恢复默认样式？")))
        return;
    if (row->PrintFile.isEmpty()) {
        ShowInfo(QStringLiteral("请选择您要恢复的报表！"));
        return;
    }
    // The kind's caption in DefaultName picks the template, not the style's own name, so a renamed
    // style still finds its default. The content is put under the style's existing file name and
    // the record stays unchanged.
    const QString source = DefaultTemplatePath(row->DefaultName);
    if (source.isEmpty() || !QFileInfo::exists(source)) {
        ShowInfo(QStringLiteral("报表文件不存在或丢失！"));
        return;
    }
    // The style's file is replaced only by a complete copy: a failed copy keeps it.
    if (ReplaceFileWith(source, StyleFilePath(row->PrintFile)))
        ShowInfo(QStringLiteral("恢复成功！"));
    else
        ShowInfo(QStringLiteral("恢复失败！"));
}

void TForm_PR_PrintConfig::BtnDeleteClick()
{
    const std::optional<PrintStyleRow> row = CurrentRow();
    if (!row || !AskQuestion(QStringLiteral("是否确定删除？")))
        return;
    // The position has to be taken before the deletion, since the reload clears the current index.
    const int at = DBGridEh6->currentIndex().row();
    // A file that is already gone does not stop the record from being deleted.
    if (!row->PrintFile.isEmpty() && QFileInfo(StyleFilePath(row->PrintFile)).isFile())
        QFile::remove(StyleFilePath(row->PrintFile));
    QString error;
    if (!query_->deleteStyle(row->RecID, &error)) {
        ShowInfo(error);
        return;
    }
    // The row that moved up into the gap is selected, or the new last one: deleting row 4 of five
    // leaves four, and 4 is clamped to 3. An empty list must be skipped, because the upper bound
    // would be -1, below the lower one, which std::clamp does not allow.
    if (query_->rowCount() > 0)
        DBGridEh6->selectRow(std::clamp(at, 0, query_->rowCount() - 1));
}

void TForm_PR_PrintConfig::BtnExitClick()
{
    close();
}

} // namespace xh::client
