/*
 * A dialog that shows the engine's prepared pages in one scrolling column, with zooming, paging,
 * text search, export, printing and page setup. The inner widget computes page positions from the
 * zoom, renders pages when they are painted and caches the images; the dialog owns the zoom, the
 * current page and the search hit which that widget reads. Scrolling and page jumps both update
 * the current page and so must use the same geometry. The pages stay in the engine: a new page
 * setup has the engine prepare again, and its signal brings the dialog up to date.
 */
#include "ReportPreview.h"

#include "PagePainter.h"
#include "ReportEngine.h"

#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPageSetupDialog>
#include <QPaintEvent>
#include <QPainter>
#include <QPrinter>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace xh::report {

namespace {
// Painting, hit testing, scrolling and fitting all count on this value, so change it here only.
constexpr int PageGap = 12; // pixels between pages and around them
}

// The pages, one below the other, each drawn at the zoom's resolution when it shows.
class PreviewPages : public QWidget {
public:
    explicit PreviewPages(ReportPreview &owner) : QWidget(), owner_(owner)
    {
        setObjectName(QStringLiteral("PreviewPages"));
        setAutoFillBackground(true);
        QPalette pal = palette();
        pal.setColor(QPalette::Window, QColor(0x80, 0x80, 0x80));
        setPalette(pal);
    }

    double dpi() const { return owner_.zoom_ * logicalDpiX(); }
    QSize pagePixels() const
    {
        const QSizeF mm = owner_.document().pageSize();
        // Millimetres become pixels through inches: 210 mm at 96 dpi and zoom 1 is 210 / 25.4 * 96
        // = 793 pixels. The minimum of 1 keeps the image size from becoming zero.
        return QSize(qMax(1, int(mm.width() / 25.4 * dpi())), qMax(1, int(mm.height() / 25.4 * dpi())));
    }
    // Every page is placed with the same height. With pages 1000 pixels high, page 0 starts at 12
    // and page 1 at 1024.
    int pageTop(int page) const { return PageGap + page * (pagePixels().height() + PageGap); }
    int pageAt(int y) const
    {
        const int h = pagePixels().height() + PageGap;
        // The border between two pages lies in the middle of their gap. With pages 1000 pixels
        // high, y = 1017 gives (1017 - 6) / 1012 = 0 and y = 1018 gives page 1. The result is
        // clamped, so places above the first or below the last page still give a page, and an
        // empty document gives 0.
        return qBound(0, (y - PageGap / 2) / h, qMax(0, owner_.pageCount() - 1));
    }
    void relayout()
    {
        // Cached images are made for one zoom and one document, so both kinds of change must come
        // through here.
        cache_.clear();
        const QSize p = pagePixels();
        // One gap stands above the first page and one follows each page, which matches pageTop.
        resize(p.width() + 2 * PageGap, PageGap + owner_.pageCount() * (p.height() + PageGap));
        update();
    }
    void invalidate(int page)
    {
        cache_.remove(page);
        update();
    }

protected:
    void paintEvent(QPaintEvent *e) override
    {
        QPainter p(this);
        const QSize size = pagePixels();
        const int left = (width() - size.width()) / 2;
        // Starts at the first page the exposed area touches and stops at the first one below it,
        // so the cost does not grow with the length of the report.
        for (int i = pageAt(e->rect().top()); i < owner_.pageCount(); ++i) {
            const QRect r(left, pageTop(i), size.width(), size.height());
            if (r.top() > e->rect().bottom())
                break;
            auto it = cache_.find(i);
            if (it == cache_.end()) {
                // Bounds the memory, as images at high zoom are large: a miss with nine images
                // held drops them all, and pages still showing are rendered again when next
                // painted.
                if (cache_.size() > 8)
                    cache_.clear();
                PaintOptions o;
                // The hit is a pair of indexes into the engine's pages. documentChanged sets both
                // to -1 when new pages arrive, so that they do not point into replaced content.
                if (i == owner_.hitPage_)
                    if (auto t = std::get_if<TextPrim>(&owner_.document().pages[size_t(i)].items[size_t(owner_.hitItem_)]))
                        o.highlights.push_back(t->rect);
                QImage img = renderPage(owner_.document(), i, dpi(), o);
                // With a ratio of 1 the image's pixels are its size, which is what pagePixels
                // computed for the target rectangle.
                img.setDevicePixelRatio(1);
                it = cache_.insert(i, img);
            }
            p.fillRect(r.translated(3, 3), QColor(0x40, 0x40, 0x40));
            p.drawImage(r, *it);
        }
    }

private:
    ReportPreview &owner_;
    QHash<int, QImage> cache_;
};

ReportPreview::ReportPreview(ReportEngine &engine, QWidget *parent) : QDialog(parent), engine_(engine)
{
    setObjectName(QStringLiteral("ReportPreview"));
    setWindowTitle(QStringLiteral("预览"));
    setWindowFlag(Qt::WindowMaximizeButtonHint);
    resize(900, 700);

    auto *bar = new QToolBar(this);
    bar->setObjectName(QStringLiteral("PreviewToolBar"));
    // The slot may be a member function or a lambda, hence the auto parameter.
    auto button = [&](const char *name, const QString &text, auto slot) {
        QAction *a = bar->addAction(text);
        a->setObjectName(QLatin1String(name));
        connect(a, &QAction::triggered, this, slot);
        return a;
    };
    button("PrintButton", QStringLiteral("打印"), &ReportPreview::printClicked);
    button("PageSetupButton", QStringLiteral("页面设置"), &ReportPreview::pageSetupClicked);

    auto *exportMenu = new QMenu(this);
    exportMenu->setObjectName(QStringLiteral("ExportMenu"));
    const std::pair<const char *, QString> formats[] = {{"PDF", QStringLiteral("PDF 文件")},
                                                        {"PNG", QStringLiteral("PNG 图片")},
                                                        {"JPEG", QStringLiteral("JPEG 图片")},
                                                        {"BMP", QStringLiteral("BMP 图片")}};
    for (const auto &[fmt, text] : formats) {
        QAction *a = exportMenu->addAction(text);
        a->setObjectName(QStringLiteral("Export%1").arg(QLatin1String(fmt)));
        // The lambda keeps its own copy of the format. The same word also forms the action's
        // object name and selects the exporter in exportTo.
        const QByteArray f(fmt);
        connect(a, &QAction::triggered, this, [this, f] { exportClicked(f); });
    }
    auto *exportButton = new QToolButton(this);
    exportButton->setObjectName(QStringLiteral("ExportButton"));
    exportButton->setText(QStringLiteral("导出"));
    exportButton->setMenu(exportMenu);
    exportButton->setPopupMode(QToolButton::InstantPopup);
    bar->addWidget(exportButton);
    bar->addSeparator();

    // In and out use the same factor, so one step each way returns to the start: 100% to 125% and
    // back. The limits are applied in setZoom.
    button("ZoomOutButton", QStringLiteral("缩小"), [this] { setZoom(zoom_ / 1.25); });
    ZoomBox = new QComboBox(this);
    ZoomBox->setObjectName(QStringLiteral("ZoomBox"));
    for (int pct : {25, 50, 75, 100, 150, 200, 300})
        ZoomBox->addItem(QStringLiteral("%1%").arg(pct), pct / 100.0);
    // Negative item data marks the two fitting modes, as no real zoom is negative; zoomBoxChanged
    // tells them apart.
    ZoomBox->addItem(QStringLiteral("页宽"), -1.0);
    ZoomBox->addItem(QStringLiteral("整页"), -2.0);
    // The fourth entry is 100%. Inserting a percentage before it in the list shifts this index.
    ZoomBox->setCurrentIndex(3);
    // The activated signal comes from the user's choice, not from setCurrentIndex.
    connect(ZoomBox, &QComboBox::activated, this, &ReportPreview::zoomBoxChanged);
    bar->addWidget(ZoomBox);
    button("ZoomInButton", QStringLiteral("放大"), [this] { setZoom(zoom_ * 1.25); });
    bar->addSeparator();

    button("FirstPageButton", QStringLiteral("首页"), [this] { goToPage(0); });
    button("PriorPageButton", QStringLiteral("上页"), [this] { goToPage(current_ - 1); });
    PageEdit = new QSpinBox(this);
    PageEdit->setObjectName(QStringLiteral("PageEdit"));
    // The box counts pages from 1, the code from 0.
    connect(PageEdit, &QSpinBox::editingFinished, this, [this] { goToPage(PageEdit->value() - 1); });
    bar->addWidget(PageEdit);
    PageCountLabel = new QLabel(this);
    PageCountLabel->setObjectName(QStringLiteral("PageCountLabel"));
    bar->addWidget(PageCountLabel);
    button("NextPageButton", QStringLiteral("下页"), [this] { goToPage(current_ + 1); });
    button("LastPageButton", QStringLiteral("末页"), [this] { goToPage(pageCount() - 1); });
    bar->addSeparator();

    FindEdit = new QLineEdit(this);
    FindEdit->setObjectName(QStringLiteral("FindEdit"));
    FindEdit->setPlaceholderText(QStringLiteral("查找"));
    FindEdit->setMaximumWidth(160);
    connect(FindEdit, &QLineEdit::returnPressed, this, &ReportPreview::findNextClicked);
    bar->addWidget(FindEdit);
    button("FindNextButton", QStringLiteral("查找下一个"), &ReportPreview::findNextClicked);
    bar->addSeparator();
    button("CloseButton", QStringLiteral("关闭"), &QDialog::reject);

    pages_ = new PreviewPages(*this);
    PageView = new QScrollArea(this);
    PageView->setObjectName(QStringLiteral("PageView"));
    PageView->setAlignment(Qt::AlignHCenter);
    // The scroll area takes ownership of the pages widget here, which was created without a
    // parent.
    PageView->setWidget(pages_);
    PageView->setBackgroundRole(QPalette::Dark);
    connect(PageView->verticalScrollBar(), &QScrollBar::valueChanged, this, &ReportPreview::scrolled);

    StatusLabel = new QLabel(this);
    StatusLabel->setObjectName(QStringLiteral("StatusLabel"));

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(bar);
    layout->addWidget(PageView, 1);
    layout->addWidget(StatusLabel);

    connect(&engine_, &ReportEngine::prepared, this, &ReportPreview::documentChanged);
    // The engine may have prepared its pages before this window existed, so the first fill cannot
    // wait for the signal. The controls, the pages widget and the scroll area must exist by now.
    documentChanged();
    if (!engine_.errorText().isEmpty())
        setStatus(engine_.errorText());
}

ReportPreview::~ReportPreview() = default;

const PageDocument &ReportPreview::document() const
{
    return engine_.preparedPages();
}

int ReportPreview::pageCount() const
{
    return document().pageCount();
}

QString ReportPreview::statusText() const
{
    return StatusLabel->text();
}

void ReportPreview::setStatus(const QString &text)
{
    StatusLabel->setText(text);
}

void ReportPreview::documentChanged()
{
    hitPage_ = hitItem_ = -1;
    // Keeps the reader's place when the new document is long enough, otherwise moves to its last
    // page; with no pages it is 0.
    current_ = qBound(0, current_, qMax(0, pageCount() - 1));
    pages_->relayout();
    updatePageControls();
}

void ReportPreview::updatePageControls()
{
    // Setting range and value from code must not look like input from the user.
    PageEdit->blockSignals(true);
    // With no pages the range is 0 to 0, so the value 1 set next is clamped to 0.
    PageEdit->setRange(pageCount() ? 1 : 0, pageCount());
    PageEdit->setValue(current_ + 1);
    PageEdit->blockSignals(false);
    PageCountLabel->setText(QStringLiteral(" / %1 ").arg(pageCount()));
}

void ReportPreview::goToPage(int page)
{
    if (pageCount() == 0)
        return;
    current_ = qBound(0, page, pageCount() - 1);
    // Scrolls so that the gap above the page shows too. Setting the bar runs scrolled, which adds
    // the gap back and so arrives at the same page.
    PageView->verticalScrollBar()->setValue(pages_->pageTop(current_) - PageGap);
    updatePageControls();
}

void ReportPreview::scrolled()
{
    // The page at the top edge of the view counts as the current one, not the page that fills most
    // of it.
    const int page = pages_->pageAt(PageView->verticalScrollBar()->value() + PageGap);
    if (page != current_) {
        current_ = page;
        updatePageControls();
    }
}

void ReportPreview::setZoom(double zoom)
{
    zoom_ = qBound(0.1, zoom, 8.0);
    // Remembered before relayout, because resizing the widget can move the scroll bar, and
    // scrolled would then overwrite current_. Afterwards the view returns to the top of that page.
    const int page = current_;
    pages_->relayout();
    goToPage(page);
    setStatus(QStringLiteral("%1%").arg(qRound(zoom_ * 100)));
}

void ReportPreview::zoomToPageWidth()
{
    const double mmWidth = document().pageSize().width();
    const int avail = PageView->viewport()->width() - 2 * PageGap;
    // The fitting zoom is the free width divided by the page's width at zoom 1. For a page 210 mm
    // wide at 96 dpi in a view 900 pixels wide that is (900 - 24) / 793.7, about 1.10.
    setZoom(avail / (mmWidth / 25.4 * pages_->logicalDpiX()));
}

void ReportPreview::zoomToWholePage()
{
    const QSizeF mm = document().pageSize();
    const double zw = (PageView->viewport()->width() - 2 * PageGap) / (mm.width() / 25.4 * pages_->logicalDpiX());
    const double zh = (PageView->viewport()->height() - 2 * PageGap) / (mm.height() / 25.4 * pages_->logicalDpiY());
    // The smaller ratio wins, so that the page fits in both directions.
    setZoom(std::min(zw, zh));
}

void ReportPreview::zoomBoxChanged(int index)
{
    const double v = ZoomBox->itemData(index).toDouble();
    if (v == -1.0)
        zoomToPageWidth();
    else if (v == -2.0)
        zoomToWholePage();
    else
        setZoom(v);
}

// Looks for the text in one text item after another, ignoring case, and makes the first match the
// new hit. Calling it again with the same text goes on behind that hit, so repeated calls step
// through the matches. Text split over two items is not matched.
bool ReportPreview::find(const QString &what)
{
    if (what.isEmpty())
        return false;
    // A different text starts afresh from the current page; a change of case alone continues the
    // running search.
    if (what.compare(lastFind_, Qt::CaseInsensitive) != 0) {
        lastFind_ = what;
        hitPage_ = hitItem_ = -1;
    }
    const PageDocument &doc = document();
    const int oldPage = hitPage_;
    // Start after the last hit, or at the current page; wrap round once.
    int page = hitPage_ >= 0 ? hitPage_ : current_;
    int item = hitPage_ >= 0 ? hitItem_ + 1 : 0;
    // One step more than there are pages, so the starting page is visited twice: first from behind
    // the last hit, at the end from its first item. With three pages and a hit on page 1, the
    // order is 1, 2, 0, 1, and a sole match is found again.
    for (int step = 0; step <= doc.pageCount(); ++step) {
        const std::vector<Primitive> &items = doc.pages[size_t(page)].items;
        for (; item < int(items.size()); ++item) {
            const TextPrim *t = std::get_if<TextPrim>(&items[size_t(item)]);
            if (t && t->text.contains(what, Qt::CaseInsensitive)) {
                hitPage_ = page;
                hitItem_ = item;
                if (oldPage >= 0)
                    pages_->invalidate(oldPage);
                // Drops the page's cached image, so that the next paint renders it with the new
                // hit highlighted.
                pages_->invalidate(page);
                goToPage(page);
                const double px = pages_->dpi() / 25.4;
                // Text positions are in millimetres from the page's top. This must follow
                // goToPage, which scrolls to the top of the page and could leave a hit further
                // down out of view.
                PageView->ensureVisible(int(t->rect.center().x() * px), pages_->pageTop(page) + int(t->rect.center().y() * px));
                setStatus(QStringLiteral("第%1页：%2").arg(page + 1).arg(t->text.left(40)));
                return true;
            }
        }
        page = (page + 1) % doc.pageCount();
        item = 0;
    }
    setStatus(QStringLiteral("没有找到“%1”").arg(what));
    return false;
}

void ReportPreview::findNextClicked()
{
    find(FindEdit->text());
}

bool ReportPreview::exportTo(const QString &path, const QByteArray &format)
{
    bool ok;
    // Anything other than PDF is passed on as an image format. Images report success through the
    // list of files written, which is empty on failure.
    if (format == "PDF") {
        ok = engine_.exportToPdf(path);
    } else {
        ok = !engine_.exportToImages(path, format).isEmpty();
    }
    setStatus(ok ? QStringLiteral("已导出到 %1").arg(path) : QStringLiteral("导出失败：%1").arg(engine_.errorText()));
    return ok;
}

void ReportPreview::exportClicked(const QByteArray &format)
{
    const QString ext = format == "JPEG" ? QStringLiteral("jpg") : QString::fromLatin1(format).toLower();
    const QString path = QFileDialog::getSaveFileName(this, QStringLiteral("导出"), suggestedExportName(format),
                                                      QStringLiteral("%1 (*.%2)").arg(QString::fromLatin1(format), ext));
    // An empty path means that the user cancelled the file dialog.
    if (!path.isEmpty())
        exportTo(path, format);
}

QString ReportPreview::suggestedExportName(const QByteArray &format) const
{
    const QString ext = format == "JPEG" ? QStringLiteral("jpg") : QString::fromLatin1(format).toLower();
    QString base = engine_.documentName().trimmed();
    // A name is a file name here, never a path.
    static const QRegularExpression notInNames(QStringLiteral("[\\\\/:*?\"<>|\\x00-\\x1f]"));
    // Path separators, characters that file names may not contain on Windows, and control
    // characters each become an underscore: "A/12:3" with PDF gives "A_12_3.pdf".
    base.replace(notInNames, QStringLiteral("_"));
    // An empty name gives "report.pdf". A leading dot would make a hidden file on Unix, so ".x"
    // becomes "report.x.pdf".
    if (base.isEmpty() || base.startsWith(QLatin1Char('.')))
        base = QStringLiteral("report") + base;
    return base + QLatin1Char('.') + ext;
}

void ReportPreview::printClicked()
{
    if (engine_.print(true, this))
        setStatus(QStringLiteral("已打印"));
    else if (!engine_.errorText().isEmpty())
        setStatus(QStringLiteral("打印失败：%1").arg(engine_.errorText()));
}

// Writes the chosen paper, orientation and margins into the engine's template in memory and lays
// the report out again. On success the engine's signal refreshes the pages through
// documentChanged; nothing is saved to the template file here.
void ReportPreview::applyPageLayout(const QPageLayout &layout)
{
    PageSettings &s = engine_.report().page;
    const QSizeF size = layout.pageSize().size(QPageSize::Millimeter);
    // The template stores the paper upright, with the shorter side as width, and keeps the
    // orientation in a flag of its own: 297 x 210 is stored as 210 x 297.
    s.paperWidth = std::min(size.width(), size.height());
    s.paperHeight = std::max(size.width(), size.height());
    s.landscape = layout.orientation() == QPageLayout::Landscape;
    s.paper = QStringLiteral("Custom");
    for (const char *name : {"A3", "A4", "A5", "A6", "B5", "Letter", "Legal"}) {
        const QSizeF known = paperSize(QLatin1String(name));
        // A tolerance under 1 mm is needed because sizes converted from points are not exact: A4
        // as 595 x 842 points is about 209.9 x 297.0 mm. With no match the paper stays "Custom"
        // and the stored sizes describe it.
        if (qAbs(known.width() - s.paperWidth) < 1 && qAbs(known.height() - s.paperHeight) < 1)
            s.paper = QLatin1String(name);
    }
    const QMarginsF m = layout.margins(QPageLayout::Millimeter);
    s.marginLeft = m.left();
    s.marginTop = m.top();
    s.marginRight = m.right();
    s.marginBottom = m.bottom();
    if (!engine_.prepareReport())
        setStatus(engine_.errorText());
}

void ReportPreview::pageSetupClicked()
{
    const PageSettings &s = engine_.report().page;
    // This printer only carries the layout into the dialog and back; printing sets up its own.
    QPrinter printer;
    // The size goes in upright and the orientation separately, the same convention that
    // applyPageLayout uses on the way back.
    printer.setPageLayout(QPageLayout(QPageSize(QSizeF(s.paperWidth, s.paperHeight), QPageSize::Millimeter),
                                      s.landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                                      QMarginsF(s.marginLeft, s.marginTop, s.marginRight, s.marginBottom),
                                      QPageLayout::Millimeter));
    QPageSetupDialog dlg(&printer, this);
    if (dlg.exec() == QDialog::Accepted)
        applyPageLayout(printer.pageLayout());
}

} // namespace xh::report
