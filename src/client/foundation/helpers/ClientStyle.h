#pragma once
// The client's widget style: the platform's own, with scroll bars painted in bands. Qt's
// raster engine hands every fill of 96 or more scan lines that is not a plain colour (a
// gradient, a translucent line) to a thread pool and waits for it; a scroll bar's groove is
// such a fill along its whole length, a few microseconds of work against a hand-off to other
// threads and a wait that cost hundreds. A list window has up to four scroll bars, and they
// were a third of its first paint. Painted in bands of at most 32 scan lines, each into an
// image of its own laid over the device, every fill stays on the GUI thread and the pixels
// are the same.
#include <QProxyStyle>

namespace xh::client {

class ClientStyle : public QProxyStyle
{
public:
    // The scan lines of one band: a fill of fewer than 96 spans (a line across the band for
    // each edge, the band's width for a top or bottom one) stays on the painting thread.
    static constexpr int BandLines = 32;

    ClientStyle(); // over the application's default style
    explicit ClientStyle(QStyle *base); // takes base

    void drawComplexControl(ComplexControl control, const QStyleOptionComplex *option, QPainter *painter,
                            const QWidget *widget = nullptr) const override;
};

} // namespace xh::client
