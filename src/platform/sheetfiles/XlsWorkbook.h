// An Excel 97-2003 workbook (.xls, BIFF) read through libfreexl.
#pragma once

#include "platform/sheetfiles/Workbook.h"

namespace xh::sheets {

class XlsWorkbook : public Workbook {
public:
    // Raises SheetError when the file is no readable .xls.
    explicit XlsWorkbook(const QString &path);
    ~XlsWorkbook() override;
    XlsWorkbook(const XlsWorkbook &) = delete;
    XlsWorkbook &operator=(const XlsWorkbook &) = delete;

    QStringList sheetNames() const override { return names_; }
    Sheet readSheet(const QString &name) const override;

private:
    const void *handle_ = nullptr;
    QStringList names_;
};

} // namespace xh::sheets
