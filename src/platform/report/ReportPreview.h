// The preview window of prepared reports: pages one below the other, zoom, paging,
// find, print with the print dialog, page setup (lays the report out again) and export
// to PDF and pictures. Messages go to its status line; it opens no message boxes.
#pragma once

#include "PageDocument.h"

#include <QDialog>
#include <QHash>
#include <QImage>

class QComboBox;
class QLabel;
class QLineEdit;
class QPageLayout;
class QScrollArea;
class QSpinBox;
class QToolButton;

namespace xh::report {

class ReportEngine;
class PreviewPages;

class ReportPreview : public QDialog {
    Q_OBJECT
public:
    explicit ReportPreview(ReportEngine &engine, QWidget *parent = nullptr);
    ~ReportPreview() override;

    const PageDocument &document() const;
    int pageCount() const;
    int currentPage() const { return current_; } // 0-based
    double zoom() const { return zoom_; }        // 1.0 = real size
    QString statusText() const;

public slots:
    void goToPage(int page);
    void setZoom(double zoom);
    void zoomToPageWidth();
    void zoomToWholePage();
    // Finds the next text that contains what (case-insensitive), after the last hit;
    // wraps round once. False (and a status message) when there is none.
    bool find(const QString &what);
    // "PDF", "PNG", "JPEG" or "BMP". False (and a status message) on failure.
    bool exportTo(const QString &path, const QByteArray &format);
    // Paper, orientation and margins as a page setup gives them; lays the report out again.
    void applyPageLayout(const QPageLayout &layout);

public:
    // The file name 导出 offers for the format: the document's name (a bill's code) with
    // the format's extension.
    QString suggestedExportName(const QByteArray &format) const;

private slots:
    void printClicked();
    void pageSetupClicked();
    void exportClicked(const QByteArray &format);
    void zoomBoxChanged(int index);
    void findNextClicked();
    void scrolled();

private:
    void setStatus(const QString &text);
    void documentChanged();
    void updatePageControls();

    ReportEngine &engine_;
    PreviewPages *pages_ = nullptr;
    QScrollArea *PageView = nullptr;
    QComboBox *ZoomBox = nullptr;
    QLineEdit *FindEdit = nullptr;
    QSpinBox *PageEdit = nullptr;
    QLabel *PageCountLabel = nullptr;
    QLabel *StatusLabel = nullptr;
    int current_ = 0;
    double zoom_ = 1.0;
    int hitPage_ = -1, hitItem_ = -1;
    QString lastFind_;
    friend class PreviewPages;
};

} // namespace xh::report
