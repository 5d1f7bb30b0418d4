#pragma once

#include <QFont>
#include <QString>

// Widths of axis label texts, as QFontMetricsF / QFontMetrics measure them in a font, kept
// per thread and font: the charts measure the same few tick texts at every layout pass and
// paint, and shaping them each time costs more than the rest of the axes' drawing.
namespace LabelWidths {

// QFontMetricsF(font).horizontalAdvance(text).
qreal advance(const QFont &font, const QString &text);
// QFontMetrics(font).horizontalAdvance(text).
int wholeAdvance(const QFont &font, const QString &text);

} // namespace LabelWidths
