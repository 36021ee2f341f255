// Fuzz target: the report template loader. Any bytes either load or are refused with a
// TemplateError; a template that loads is written out again, and what is written loads
// and writes out the same.
#include "platform/report/TemplateIO.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

using namespace xh::report;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray xml(reinterpret_cast<const char *>(data), qsizetype(size));
    ReportTemplate t;
    try {
        t = parseTemplate(xml);
    } catch (const TemplateError &) {
        return 0;
    }
    const QByteArray written = serializeTemplate(t);
    try {
        if (serializeTemplate(parseTemplate(written)) != written) {
            std::fprintf(stderr, "a written template reads back differently:\n%s\n", written.constData());
            std::abort();
        }
    } catch (const TemplateError &e) {
        std::fprintf(stderr, "a written template does not load: %s\n%s\n", e.what(), written.constData());
        std::abort();
    }
    return 0;
}
