// Reading and writing report templates (our own XML format, described in
// docs/REPORT_TEMPLATES.md). Loading checks everything: a template that carries script,
// elements or attributes the engine does not know, or a malformed expression is refused
// with a message in the user's words, so that an imported file can never run code.
#pragma once

#include "ReportTemplate.h"

#include <QByteArray>
#include <QString>
#include <stdexcept>

namespace xh::report {

class TemplateError : public std::runtime_error {
public:
    explicit TemplateError(const QString &text) : std::runtime_error(text.toStdString()) {}
    QString text() const { return QString::fromUtf8(what()); }
};

// Raise TemplateError.
ReportTemplate parseTemplate(const QByteArray &xml);
ReportTemplate loadTemplateFile(const QString &path);

QByteArray serializeTemplate(const ReportTemplate &t);
// Raises TemplateError when the file cannot be written.
void saveTemplateFile(const ReportTemplate &t, const QString &path);

// Largest template file the loader reads.
inline constexpr qint64 MaxTemplateBytes = 16 * 1024 * 1024;

} // namespace xh::report
