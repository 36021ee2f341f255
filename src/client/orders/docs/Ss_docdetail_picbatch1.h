// 批量新增图文: adds many files to one business order. The operator lists files (选择图文, as
// often as wished), may delete rows, and 上传(&O) sends every waiting row as a new record of
// the order, one AA_Doc call per row. The run is on the main thread, one row per step with
// the events processed in between; from the press of 上传(&O) to the run's end the buttons
// and the list are disabled and closing is ignored. A failed row shows the server's text as
// its tooltip. Rows that succeeded or failed are not sent again; a row whose file is gone
// stays waiting.
#pragma once

#include "client/orders/docs/DocFileListDialog.h"

#include <QList>

class QLabel;
class QProgressBar;

namespace xh::client {

class TForm_SS_Docdetail_PicBatch1 : public DocFileListDialog {
    Q_OBJECT
public:
    static constexpr const char *Waiting = "等待上传";
    static constexpr const char *Uploaded = "上传成功";
    static constexpr const char *Failed = "上传失败";
    static constexpr const char *BatchRemark = "批量新增图文";

    explicit TForm_SS_Docdetail_PicBatch1(QWidget *parent = nullptr);

    qint64 ServiceId = 0;

    // SpBtAdd, ListView1, its pop-up (N1, N2), BitBtn4 上传(&O) and BitBtn1 退出(&C): the list's.
    QProgressBar *ProgressBar1;
    QLabel *Label2;             // 图文数量：n

    // One listed file.
    struct Row {
        QString state;       // 等待上传, 上传成功, 上传失败
        QString name;        // file name with extension (username)
        QString size;        // size text (filesize)
        QString type;        // extension with its dot (filetype)
        QString path;        // full path (filepath)
        QString remark;      // 批量新增图文
        QString storedName;  // {GUID}.zipx (filename)
        QString serviceId;   // the order (serviceid)
        QString failure;     // the server's text of a failed upload
    };
    const QList<Row> &rows() const { return rows_; }
    bool isRunning() const { return running_; }

    // Lists the files as waiting rows.
    void AddFiles(const QStringList &paths);

public slots:
    void SpBtAddClick() override;
    void BitBtn4Click() override;
    void UploadPicRows();
    void ListView1ColumnClick(int column) override;

protected:
    void closeEvent(QCloseEvent *event) override;
    void reject() override;
    int fileRowCount() const override { return int(rows_.size()); }
    QString fileCell(int row, int column) const override;
    int fileRowImage(int row) const override;
    QString fileRowTip(int row) const override { return rows_[row].failure; }
    void removeFileRow(int row) override { rows_.removeAt(row); }
    void clearFileRows() override { rows_.clear(); }
    bool rowsBusy() const override { return running_; }
    void rowsShown() override;

private:
    void setIdle(bool idle);

    QList<Row> rows_;
    int sortColumn_ = 0;
    int sortDirection_ = 1;
    bool running_ = false;
};

} // namespace xh::client
