// 从盘点机导入数据: the counts of a stocktake data collector from a text file, one line per
// count with a barcode and a quantity at the positions set in the boxes, separated by the
// separator text. Each line is looked up by barcode in the counted warehouse's stock and
// becomes a stocktaking line in ClientDataSet2, which the stocktaking bill takes over.
#pragma once

#include "client/masterdata/imports/ImportWizard.h"

class QComboBox;
class QLineEdit;
class QToolButton;

namespace xh::client {

class TForm_AA_InToData_Txt1 : public ImportWizard {
    Q_OBJECT
public:
    explicit TForm_AA_InToData_Txt1(QWidget *parent = nullptr);

    int StoreId = 0;   // the counted warehouse; set by the opener
    QString StoreName; // its name

    QLineEdit *Edit2; // 条码列位置
    QLineEdit *Edit3; // 数量列位置
    QLineEdit *Edit4; // 分隔符号
    QComboBox *ComboBox3; // 请选择仓库 (shown, not chosen)

    bool OnResultsPage() const;

public slots:
    void FormShow() override;
    void SpeedButton1Click();
    void BitBtn1Click();
    void BitBtn2Click();
    void ImportTextRows(const QStringList &lines, int barcodeAt, int quantityAt, const QString &separator);
    void Label5Click();
    // Leaving the boxes: a position that is no whole number above 0, or one another box holds, is
    // refused in the box's caption, the text kept.
    void Edit2Exit();
    void Edit3Exit();
    void Edit4Exit();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void showResults(bool results);
    void leavePosition(QLineEdit *box);
};

} // namespace xh::client
