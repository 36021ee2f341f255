// 数据导入: a three-page wizard over one sheet of an .xls or .xlsx workbook. Page 1 chooses
// the type, the file and the sheet; page 2 maps each system field to a sheet column (a "*"
// field must be mapped); page 3 runs the import and lists each row's result. Types 0 to 3 send each row
// to the server (AA_InputData), which makes or updates the staff member, product, customer
// or supplier; type 8 (from the stocktaking bill) looks each row up in the warehouse's stock
// and collects a stocktaking line in ClientDataSet2. Rejected rows go to the error log.
#pragma once

#include "client/masterdata/imports/ImportWizard.h"
#include "platform/office/SheetReader.h"

#include <memory>

class QAction;
class QComboBox;
class QLineEdit;
class QMenu;
class QTableWidget;
class QToolButton;

namespace xh::client {

class TForm_AA_InToData_Excel3 : public ImportWizard {
    Q_OBJECT
public:
    explicit TForm_AA_InToData_Excel3(QWidget *parent = nullptr);
    ~TForm_AA_InToData_Excel3() override;

    int ImportType = 1; // ImportType; set by the opener, changed by the type box
    int StoreId = 0;    // the counted warehouse (type 8)
    QString ExcelConnection; // the workbook opened last

    QWidget *Panel2;
    QComboBox *ComboBox3; // 1、请选择导入类别
    QComboBox *ComboBox1; // 3、请选择工作表
    QTableWidget *ValueListEditor1; // 系统字段 / 文件字段
    QMenu *PopupMenu1;
    QAction *N1; // 导出成功信息(Txt)
    QAction *N2; // 导出错误信息(Txt)

    // The sheet column chosen for each key of the mapping editor, -1 for none.
    QList<int> MappedColumns() const;
    // Chooses the sheet column named so for the key (an empty name clears it).
    void MapKey(const QString &key, const QString &column);
    int Page() const;

public slots:
    void FormShow() override;
    void ComboBox3Change();
    void SpeedButton1Click();
    // Opens the workbook and lists its sheets; false when it is no readable workbook.
    bool OpenWorkbook(const QString &path);
    void BitBtn1Click();
    void BitBtn2Click();
    void ImportExcelRows();
    void N1Click();
    void N2Click();
    void Label5Click();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void showPage(int page);
    void fillMapping();
    void exportLines(const QStringList &lines, const QString &fileName);
    QComboBox *mappingBox(int row) const;
    static QString unreadableFileText();

    std::unique_ptr<xh::office::SheetReader> reader_;
    xh::office::Sheet sheet_;
};

} // namespace xh::client
