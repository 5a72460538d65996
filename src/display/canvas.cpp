#include "display/canvas.h"

#include <QPaintDevice>
#include <QPainter>

QRect TCanvas::Zone() const {
    if (!ClipRect.isEmpty()) return ClipRect;
    if (painter && painter->device())
        return QRect(0, 0, painter->device()->width(), painter->device()->height());
    return {};
}
