// The report engine as forms use it: load a template, give it its data sets and user
// functions, prepare the pages, then preview, print or export them. It knows nothing of
// bills; the client decides which template and which data.
#pragma once

#include "DataSource.h"
#include "PageDocument.h"
#include "ReportTemplate.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QObject>
#include <QStringList>
#include <functional>

class QWidget;
class QPrinter;

namespace xh::report {

// A function offered to templates, as registered.
struct ReportFunction {
    QString name; // from the declaration
    QString declaration;
    QString category;
    QString description;
};

class ReportEngine : public QObject {
    Q_OBJECT
public:
    // Gets the function name as the template writes it and the evaluated arguments;
    // an invalid QVariant prints as nothing.
    using UserFunctionHandler = std::function<QVariant(const QString &methodName, const QVariantList &params)>;

    explicit ReportEngine(QObject *parent = nullptr);
    ~ReportEngine() override;

    // Template ---------------------------------------------------------------------
    // Clears the report, then loads the file. A file that does not exist leaves the
    // report empty and is no error. A file that is no usable template (script, unknown
    // content, bad expressions) raises TemplateError and leaves the report empty.
    void loadFromFile(const QString &path);
    // Raises TemplateError.
    void saveToFile(const QString &path);
    void clear();
    QString fileName() const { return fileName_; }
    // What the prepared document is called: the name an export offers for its file and the
    // print job's name (a bill's code, say). Empty, the template file's name stands in;
    // loading or clearing empties it.
    void setDocumentName(const QString &name) { documentName_ = name; }
    QString documentName() const;
    ReportTemplate &report() { return report_; }
    const ReportTemplate &report() const { return report_; }
    void setReport(ReportTemplate t) { report_ = std::move(t); }
    ReportObject *findObject(const QString &name) { return report_.findObject(name); }

    // Data ---------------------------------------------------------------------------
    // The data set a template calls userName; the engine does not own it.
    void setDataSource(const QString &userName, const ReportDataSource *source);
    const ReportDataSource *dataSource(const QString &userName) const;
    // The user names of the data sets given, as first spelt, in the order given.
    QStringList dataSourceNames() const { return sourceNames_; }

    // User functions -------------------------------------------------------------------
    // declaration like "function AmtToCN(dAmt: Double): String;". False when it names no function.
    bool addFunction(const QString &declaration, const QString &category, const QString &description);
    const QList<ReportFunction> &functions() const { return functions_; }
    void setUserFunctionHandler(UserFunctionHandler h) { handler_ = std::move(h); }

    // The moment Date, Time and Now print; an invalid value means the time of preparing.
    void setReportDateTime(const QDateTime &dt) { fixedNow_ = dt; }

    // Preparing --------------------------------------------------------------------------
    // Lays the report out anew. False with errorText() when it cannot be.
    bool prepareReport();
    QString errorText() const { return error_; }
    QStringList warnings() const { return warnings_; }
    const PageDocument &preparedPages() const { return prepared_; }

    // Output -------------------------------------------------------------------------------
    // The preview window, modal; prepares first when nothing is prepared.
    void showPreparedReport(QWidget *parent = nullptr);
    // Prints the prepared pages on the template's printer with its copies; with
    // showDialog the user picks printer and copies first. False with errorText() when
    // nothing was printed.
    bool print(bool showDialog = false, QWidget *parent = nullptr);
    // Prints the prepared pages to the printer given (already set up).
    bool printTo(QPrinter &printer);
    // Printing goes into this PDF file instead of a printer (empty: the printer again).
    void setPrintToFile(const QString &pdfPath) { printToFile_ = pdfPath; }
    QString printToFile() const { return printToFile_; }
    bool exportToPdf(const QString &path);
    // "PNG", "JPEG" or "BMP"; see exportImages for the file names.
    QStringList exportToImages(const QString &path, const QByteArray &format, int dpi = 150, int page = -1);

signals:
    // After every successful prepareReport.
    void prepared();

private:
    QVariant callUserFunction(const QString &name, const QVariantList &args, bool *known) const;

    ReportTemplate report_;
    QString fileName_;
    QString documentName_;
    QHash<QString, const ReportDataSource *> sources_; // by lower-case user name
    QStringList sourceNames_;
    QList<ReportFunction> functions_;
    UserFunctionHandler handler_;
    QDateTime fixedNow_;
    PageDocument prepared_;
    QString error_;
    QStringList warnings_;
    QString printToFile_;
};

} // namespace xh::report
