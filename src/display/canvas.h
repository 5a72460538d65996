#pragma once
// The drawing surface that a window hands to its graph: a painter opened on
// the window's paint area (inside its paint event) or on an image, and the
// area that a full drawing clears. Without a painter the graphs still
// compute everything that drawing decides (scales, corrections, state) and
// paint nothing.

#include <QRect>

class QPainter;

struct TCanvas {
    QPainter* painter = nullptr;
    // The whole paint area; when empty, the painter's device rectangle.
    QRect ClipRect;

    // The area a full drawing fills.
    QRect Zone() const;
};
