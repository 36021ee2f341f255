// What a master-record editor sees of the list that opened it: the rows it can walk with
// 上一条/下一条, and the row it appends or rewrites after a save. The paged list frame
// implements it; pickers that open editors implement it too.
#pragma once

#include <QString>

namespace xh::client {

class ListCaller {
public:
    virtual ~ListCaller() = default;
    // Rows of the list as shown (after sorting), and the selected one (-1 for none).
    virtual int listRowCount() const = 0;
    virtual int listCurrentRow() const = 0;
    virtual void setListCurrentRow(int row) = 0;
    // The record key (companyid, goodsid, ...) of a row.
    virtual int listKeyAt(int row) const = 0;
    // Reads the record again from the server and rewrites its row in place, or appends it
    // when the list does not hold it yet; the row becomes the selected one.
    virtual void listRefreshRecord(int key) = 0;
};

} // namespace xh::client
