/*
 * Keeps one report template with its data sets and user functions, and turns them into prepared
 * pages that are shown, printed or exported. Loading fills the template, prepareReport hands it to
 * layoutReport together with callbacks into this object, and the output methods work from the
 * stored pages, not from the template. So a change to the template or the data shows only after
 * another prepareReport. Failures of layout, printing and export leave their reason in the shared
 * error text, while a template that cannot be read or written raises an exception.
 */
#include "ReportEngine.h"

#include "Layout.h"
#include "PagePainter.h"
#include "ReportPreview.h"
#include "TemplateIO.h"
#include "common/localclock.h"

#include <QFileInfo>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QRegularExpression>

namespace xh::report {

ReportEngine::ReportEngine(QObject *parent) : QObject(parent) {}

ReportEngine::~ReportEngine() = default;

void ReportEngine::clear()
{
    // The file name, data sources, functions, handler, fixed time and PDF target survive a clear,
    // so one engine can load template after template without being set up again.
    documentName_.clear();
    report_ = ReportTemplate();
    prepared_ = PageDocument();
    error_.clear();
    warnings_.clear();
}

void ReportEngine::loadFromFile(const QString &path)
{
    // Clearing comes first so that an exception from loadTemplateFile leaves an empty report, not
    // the previous one.
    clear();
    // Set before the existence check, so a file yet to be created still gives the document name
    // and the base folder.
    fileName_ = path;
    if (!QFileInfo(path).isFile())
        return;
    report_ = loadTemplateFile(path);
}

QString ReportEngine::documentName() const
{
    // Only the last suffix is dropped: a template file invoice.v2.xml gives invoice.v2.
    return documentName_.isEmpty() ? QFileInfo(fileName_).completeBaseName() : documentName_;
}

void ReportEngine::saveToFile(const QString &path)
{
    saveTemplateFile(report_, path);
    // Reached only when saving raised nothing, so a failed save keeps the old file name.
    fileName_ = path;
}

void ReportEngine::setDataSource(const QString &userName, const ReportDataSource *source)
{
    if (source) {
        // Must be asked before the insert below. Giving a known name again swaps the source but
        // keeps its first spelling and its place in the list.
        if (!sources_.contains(userName.toLower()))
            sourceNames_ << userName;
        sources_.insert(userName.toLower(), source);
    } else {
        sources_.remove(userName.toLower());
        sourceNames_.removeIf([&](const QString &n) { return n.compare(userName, Qt::CaseInsensitive) == 0; });
    }
}

const ReportDataSource *ReportEngine::dataSource(const QString &userName) const
{
    return sources_.value(userName.toLower(), nullptr);
}

bool ReportEngine::addFunction(const QString &declaration, const QString &category, const QString &description)
{
    // Only the start of the declaration is matched, in any letter case; "function AmtToCN(dAmt:
    // Double): String;" yields AmtToCN. Parameters and result type are not checked here.
    static const QRegularExpression re(QStringLiteral("^\\s*(?:function|procedure)\\s+([A-Za-z_][A-Za-z0-9_]*)"),
                                       QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = re.match(declaration);
    if (!m.hasMatch())
        return false;
    const QString name = m.captured(1);
    // Registering a name again, in whatever case, replaces the old entry and moves it to the end
    // of the list.
    functions_.removeIf([&](const ReportFunction &f) { return f.name.compare(name, Qt::CaseInsensitive) == 0; });
    functions_.append({name, declaration, category, description});
    return true;
}

QVariant ReportEngine::callUserFunction(const QString &name, const QVariantList &args, bool *known) const
{
    *known = false;
    for (const ReportFunction &f : functions_)
        if (f.name.compare(name, Qt::CaseInsensitive) == 0) {
            *known = true;
            // The name counts as known even with no handler installed; the call then yields an
            // invalid value.
            return handler_ ? handler_(name, args) : QVariant();
        }
    return {};
}

bool ReportEngine::prepareReport()
{
    LayoutInput in;
    in.report = &report_;
    in.dataSource = [this](const QString &n) { return dataSource(n); };
    in.userFunction = [this](const QString &n, const QVariantList &a, bool *known) { return callUserFunction(n, a, known); };
    in.baseFolder = fileName_.isEmpty() ? QString() : QFileInfo(fileName_).absolutePath();
    // Read once per run, so the whole layout works with a single moment.
    in.now = fixedNow_.isValid() ? fixedNow_ : xh::localNow();
    LayoutResult r = layoutReport(in);
    warnings_ = r.warnings;
    if (!r.ok) {
        error_ = r.error;
        // The old pages go too, so that output after a failure cannot show an outdated report. No
        // signal is sent on this path.
        prepared_ = PageDocument();
        return false;
    }
    error_.clear();
    prepared_ = std::move(r.document);
    // Sent last, because slots read the new pages and the cleared error text from the engine.
    emit prepared();
    return true;
}

void ReportEngine::showPreparedReport(QWidget *parent)
{
    // After a failed preparation the layout is not tried again; the preview opens and shows the
    // stored error.
    if (prepared_.pageCount() == 0 && error_.isEmpty())
        prepareReport();
    ReportPreview preview(*this, parent);
    preview.exec();
}

bool ReportEngine::printTo(QPrinter &printer)
{
    QString why;
    if (!printDocument(prepared_, printer, &why)) {
        error_ = why;
        return false;
    }
    return true;
}

bool ReportEngine::print(bool showDialog, QWidget *parent)
{
    QPrinter printer(QPrinter::HighResolution);
    // The settings the pages were laid out with win over those of the template, which may have
    // changed since.
    configurePrinter(printer, prepared_.pageCount() ? prepared_.settings : report_.page);
    printer.setDocName(documentName());
    // Tested before the printer list, so printing into a PDF file works on a machine with no
    // printer.
    if (!printToFile_.isEmpty()) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(printToFile_);
    } else if (QPrinterInfo::availablePrinters().isEmpty()) {
        error_ = QStringLiteral("没有可用的打印机。");
        return false;
    }
    if (showDialog) {
        QPrintDialog dlg(&printer, parent);
        if (dlg.exec() != QDialog::Accepted)
            return false;
    }
    return printTo(printer);
}

bool ReportEngine::exportToPdf(const QString &path)
{
    QString why;
    // Unlike documentName(), this puts the template's own name ahead of the file name: a set
    // document name first, then the report name, then the file's base name.
    const QString title = !documentName_.isEmpty() ? documentName_ : report_.name.isEmpty() ? documentName() : report_.name;
    if (!exportPdf(prepared_, path, title, &why)) {
        error_ = why;
        return false;
    }
    return true;
}

QStringList ReportEngine::exportToImages(const QString &path, const QByteArray &format, int dpi, int page)
{
    QString why;
    const QStringList files = exportImages(prepared_, path, format, dpi, 95, &why, page);
    if (files.isEmpty())
        error_ = why;
    return files;
}

} // namespace xh::report
