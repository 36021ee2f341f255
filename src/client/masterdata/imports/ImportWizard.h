// What the two import wizards share: the bottom row (progress bar, 上一步, 下一步, 退出),
// the results page (成功信息 and 错误信息 lists), a run that keeps the window painted but
// takes no input (the buttons disabled, closing ignored), the error-log entry of a run's
// rejected rows, the stocktaking lines handed to the stocktaking bill, and the samples
// under Template. Runs stay on the main thread.
#pragma once

#include <QDialog>
#include <QElapsedTimer>
#include <functional>

class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QToolButton;
class QTreeWidget;
class QWidget;

namespace xh::data {
class ClientDataSet;
}
namespace xh {
struct DataSet;
}

namespace xh::client {

class ImportWizard : public QDialog {
    Q_OBJECT
public:
    QProgressBar *ProgressBar1;
    QPushButton *BitBtn1; // 上一步
    QPushButton *BitBtn2; // 下一步
    QPushButton *BitBtn4; // 退出
    QWidget *Panel3;      // the results page
    QTreeWidget *ListView3; // 成功信息
    QTreeWidget *ListView2; // 错误信息
    QLabel *Label5;         // 导入模板
    QWidget *Panel4;        // the picture of page 1
    QWidget *Panel1;        // page 1
    QLineEdit *Edit1;       // the file
    QToolButton *SpeedButton1; // chooses the file
    xh::data::ClientDataSet *ClientDataSet2; // the stocktaking lines of the last run

    QStringList SuccessLines() const;
    QStringList ErrorLines() const;

protected:
    explicit ImportWizard(QWidget *parent);
    // The window's name, title and fixed size, and page 1: the picture (Panel4) at the left
    // and Panel1 beside it, both above the bottom row.
    void buildFirstPage(const char *objectName, const QString &title, QSize size);
    // The file box on Panel1: the caption at (x, y), the file (Edit1) under it with its "..."
    // (SpeedButton1), and 导入模板 (Label5) on the caption's line at templateX.
    void placeFileBox(const QString &caption, int x, int y, int templateX);
    // The results page (Panel3) over the whole window above the bottom row, and the bottom
    // row: the progress bar at progressTop, 上一步, 下一步 and 退出 at the right.
    void placeResultsAndButtons(int progressTop);
    // Called once, when the window is first shown.
    virtual void FormShow() = 0;
    void showEvent(QShowEvent *event) override;
    // A label of the given text placed at (x, y) on the parent, as large as its text.
    static QLabel *placedLabel(QWidget *parent, const QString &text, int x, int y);
    QString chooseFile(const QString &filter);
    // 选择文件: the chosen file into the file box (Edit1); "" when none was chosen or the file
    // does not exist (said, and the file box takes the focus).
    QString chooseFileIntoBox(const QString &filter);
    // The file the box names; "" when it names none or one that does not exist (said, and
    // the file box takes the focus).
    QString checkedBoxFile();
    // Loads the empty stocktaking lines (errors are logged only).
    void loadEmptyStocktakeLines();
    // Appends a stocktaking line from the stock row (v_st_partstock) with the quantity.
    void appendStocktakeLine(const xh::DataSet &stock, double quantity, const QString &barcode, bool withAmounts);
    // One stocktaking line of row (from 1): the code (a barcode when byBarcode) and quantity
    // checked, the product's stock row in the warehouse storeId read, the line appended and told as
    // imported. Gives the row's error text, "" when it was added.
    QString importStocktakeLine(const QString &code, const QString &quantityText, int row, bool byBarcode, int storeId);
    // One run over count rows, numbered from firstRow: the window running, the progress bar
    // stepped, each row's error text ("" when it was imported) listed, a row whose step
    // throws rejected with what failed, and the rejected rows logged with the source's text.
    void importRows(int count, int firstRow, const std::function<QString(int index, int row)> &step,
                    const QString &source, QWidget *alsoDisabled = nullptr);
    // Disables the buttons and lists for a run, or enables them after it (下一步 stays off).
    void setRunning(bool running, QWidget *alsoDisabled = nullptr);
    void stepProgress();
    void addResult(bool ok, const QString &text);
    void clearResults();
    // One error-log entry of the run's rejected rows, with the source's text.
    void logRejectedRows(const QString &source);
    // Opens the sample of that name under the application folder's Template (copied there
    // from the shipped samples when missing).
    void openTemplate(const QString &name);

    void reject() override;
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    // Whether path is a file; if not, says so and gives the file box the focus.
    bool fileExists(const QString &path);

    QElapsedTimer paintClock_;
    bool shown_ = false;
};

} // namespace xh::client
