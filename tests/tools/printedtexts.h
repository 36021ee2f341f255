// What the report engine laid out for the last print job, read as the paper shows it: the
// texts of its pages, and the texts that do not fit the box they are printed in (cut off at
// its edge, or running into the next box).
#pragma once

#include "platform/report/Layout.h"
#include "platform/report/PageDocument.h"

#include <QStringList>

namespace xh::test {

// Every text printed that needs more room than its box gives: "object: text" for each.
inline QStringList clippedTexts(const xh::report::PageDocument &document)
{
    QStringList out;
    constexpr double slack = 0.05; // mm: rounding of the measures
    for (const xh::report::Page &page : document.pages) {
        for (const xh::report::Primitive &item : page.items) {
            const auto *text = std::get_if<xh::report::TextPrim>(&item);
            if (!text || text->text.trimmed().isEmpty())
                continue;
            const bool fits = text->wordWrap
                                  ? xh::report::measureTextHeight(text->font, text->rect.width(), text->text, true) <= text->rect.height() + slack
                                  : xh::report::measureTextWidth(text->font, text->text) <= text->rect.width() + slack;
            if (!fits)
                out << text->object + QStringLiteral(": ") + text->text;
        }
    }
    return out;
}

// The texts of every page, one per line, in drawing order.
inline QString printedText(const xh::report::PageDocument &document)
{
    QStringList pages;
    for (int p = 0; p < document.pageCount(); ++p)
        pages << document.pageText(p);
    return pages.join(QLatin1Char('\n'));
}

} // namespace xh::test
