// 打印配置: the print styles of print.mdb (table PrintConfig), one row per style, each
// naming a template file in the folder Print of the application folder. The editor lists
// every style and creates (from the kind's default template in Print_bak, or from an
// imported file), renames, exports, restores, deletes and designs them; the style dialog
// (Pr_printconfig_edit1.h) does the creating and renaming.
#pragma once

#include <QAbstractTableModel>
#include <QDialog>
#include <QList>
#include <functional>
#include <optional>

class QPushButton;
class QTableView;

namespace xh::client {

// A kind of bill that has print styles: its caption (DefaultName), its PrintKind (flag1,
// flag2), the number of data sets its templates use and the prefix of its template files.
struct PrintKind {
    QString caption;
    int flag1;
    int flag2;
    int qty;
    QString prefix;
};

// The 28 kinds, in the order of the style dialog's list.
const QList<PrintKind> &PrintKinds();
// The kind of a caption; nullptr for a caption outside the table.
const PrintKind *FindPrintKind(const QString &caption);
// AppDir/Print/<file>.
QString StyleFilePath(const QString &printFile);
// The default template of a kind, AppDir/Print_bak/<prefix>.fr3; empty for a caption
// outside the table.
QString DefaultTemplatePath(const QString &caption);

// Writes bytes to a file through a temporary file that then takes the file's place: the
// old file stays as it was when anything fails.
bool WriteFileBytes(const QString &target, const QByteArray &bytes);
// Replaces target with a copy of source, byte for byte, the same way.
bool ReplaceFileWith(const QString &source, const QString &target);

// Brings the default templates shipped with the client into AppDir/Print_bak (missing
// files and files that differ from the shipped ones), and gives the styles that the shipped
// print.mdb brings their file in AppDir/Print when it is missing. Returns an empty text or
// what failed.
QString InstallDefaultPrintTemplates(const QString &appDir);

// What the editor asks of the open and save dialogs (the dialogs facade, ChooseFile).
struct PrintFileRequest {
    bool save = false;
    QString caption;
    QString proposed; // file name proposed (save)
    QString filter;
};

// One row of PrintConfig.
struct PrintStyleRow {
    int RecID = 0;
    QString stylename;
    bool defaultstyle = false;
    QString DefaultName;
    QString MydefineName;
    QString PrintFile;
    int curno = 0;
    int flag1 = 0;
    int flag2 = 0;
    int qty = 0;
};

// "select * from PrintConfig order by recid" on print.mdb, as the grid shows it: 样式名称,
// 自定义抬头, 打印文件, 默认样式. The style dialog edits and appends rows through it.
class PrintConfigModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit PrintConfigModel(QObject *parent = nullptr);

    // Reads the table again; false (and the reason) when it cannot be read.
    bool reload(QString *error = nullptr);
    int rowOf(int recId) const;
    const PrintStyleRow &at(int row) const { return rows_.at(row); }
    const QList<PrintStyleRow> &rows() const { return rows_; }

    // Writing through the query; each reloads it. False with the reason when it fails.
    bool changeStyle(int recId, const QString &name, bool isDefault, const QString &title, QString *error);
    // The new row's RecID, or 0.
    int appendStyle(const PrintStyleRow &row, QString *error);
    bool deleteStyle(int recId, QString *error);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    QList<PrintStyleRow> rows_;
};

class TForm_PR_PrintConfig : public QDialog {
    Q_OBJECT
public:
    explicit TForm_PR_PrintConfig(QWidget *parent = nullptr);

    QTableView *DBGridEh6;
    QPushButton *BtnDesign;  // 编辑打印样式
    QPushButton *BtnAdd;     // 新增样式
    QPushButton *BtnTitle;   // 修改抬头
    QPushButton *BtnImport;  // 导入样式
    QPushButton *BtnExport;  // 导出样式
    QPushButton *BtnRestore; // 恢复默认样式
    QPushButton *BtnDelete;  // 删除样式
    QPushButton *BtnExit;    // 退出(&C)

    PrintConfigModel *Query() const { return query_; }
    // The row under the grid's cursor; nothing when the table is empty.
    std::optional<PrintStyleRow> CurrentRow() const;
    // Puts the cursor on the row of that RecID.
    void SelectRecord(int recId);

public slots:
    void BtnDesignClick();
    void BtnAddClick();
    void BtnTitleClick();
    void BtnImportClick();
    void BtnExportClick();
    void BtnRestoreClick();
    void BtnDeleteClick();
    void BtnExitClick();

protected:
    void showEvent(QShowEvent *e) override;

private:
    // Shows the style dialog; afterwards the cursor is on the row it saved.
    void showStyleDialog(int editMode, const QString &importFile, const QString &presetName);
    void openQuery();

    PrintConfigModel *query_;
};

} // namespace xh::client
