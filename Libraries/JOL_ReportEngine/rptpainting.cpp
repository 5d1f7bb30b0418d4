// How the engine sets up a printed page and paints the fields of a band: units, paper,
// margins, orientation, frame and watermark; measuring; text, images, shapes, lines,
// diagrams and cross-tabs.
#include "rptengine.h"

#include "rptcrosstabobject.h"
#include "rptimage.h"

#include <QBuffer>
#include <QFontMetrics>
#include <QGraphicsLayout>
#include <QGraphicsScene>
#include <QPageLayout>
#include <QPainter>
#include <QPainterPath>
#include <QTextDocument>
#include <QUuid>
#include <QtCharts/QLegend>
#include <QtMath>

#include <cmath>

namespace {

// Device pixels of a template length; hostile sizes stay within what a painter can take.
int toPx(double value)
{
    // Beyond ±67108864 the value is clamped before the cast, since converting an out-of-range
    // double or a NaN to int is undefined. What is left is cut towards zero: 10.9 gives 10.
    constexpr double limit = 1 << 26;
    if (std::isnan(value))
        return 0;
    return int(qBound(-limit, value, limit));
}

// Colours a template leaves out are not painted; opaque white is the designer's "none".
bool isPainted(const QColor &color)
{
    // Only opaque white counts as "none": an almost white colour such as 254, 255, 255 is painted,
    // and so is white with any other alpha.
    return color.isValid() && color != QColor(255, 255, 255, 255);
}

// Fully transparent white also means "none" for a border side, whereas isPainted on its own lets
// that colour through.
bool isSideDrawn(const QColor &color)
{
    return isPainted(color) && color != QColor(255, 255, 255, 0);
}

// Turns the escaped text tags of the value language (sub, sup, b, i, u, s) back into tags.
void restoreTextTags(QString &html)
{
    // Only bare lower-case tags match. A tag with attributes, or one written as <B>, stays escaped
    // and shows as text.
    static const char *const tags[] = {"sub", "sup", "b", "i", "u", "s"};
    for (const char *tag : tags) {
        const QString t = QLatin1String(tag);
        html.replace(QStringLiteral("&lt;") + t + QStringLiteral("&gt;"), QLatin1Char('<') + t + QLatin1Char('>'));
        html.replace(QStringLiteral("&lt;/") + t + QStringLiteral("&gt;"), QStringLiteral("</") + t + QLatin1Char('>'));
    }
}

// A field's text in the HTML output: escaped, except for the text tags.
QString htmlFieldText(const QString &text)
{
    // Escaping has to come first, because restoreTextTags looks for the escaped forms. "<b>5</b> &
    // <p>" becomes "<b>5</b> &amp; &lt;p&gt;".
    QString html = text.toHtmlEscaped();
    restoreTextTags(html);
    return html;
}

// A page that cannot be laid out (no size, a size no paper has, or margins that leave
// nothing) prints on A4 portrait with 10 mm margins.
struct PageGeometry
{
    int width;
    int height;
    int left;
    int right;
    int top;
    int bottom;
};

// One bad value replaces the whole geometry, not just that value, so the result is consistent: the
// width and height left inside the margins are above zero, and setPageSettings can divide by them.
// The page pointer must not be null.
PageGeometry usableGeometry(const RptPageObject *page)
{
    PageGeometry g{page->pageWidth,  page->pageHeight, page->marginsLeft,
                   page->marginsRight, page->marginsTop,  page->marginsBottom};
    // Done in 64 bits so that extreme template numbers cannot overflow and slip past the test
    // below as a plausible size.
    const qint64 w = qint64(g.width) - g.left - g.right;
    const qint64 h = qint64(g.height) - g.top - g.bottom;
    // Paper of at least 1 mm and at most 200 inches (the largest page a PDF holds).
    constexpr int smallest = 4;
    // Four units make a millimetre, so 20320 units are 5080 mm, which is 200 inches, and 840 by
    // 1188 is A4.
    constexpr int largest = 20320;
    if (g.width < smallest || g.height < smallest || g.width > largest || g.height > largest || w <= 0 || h <= 0
        || g.left < 0 || g.right < 0 || g.top < 0 || g.bottom < 0)
        g = PageGeometry{840, 1188, 40, 40, 40, 40};
    return g;
}

// Pen width in device pixels of a template border width: at most what a sheet can show.
int borderPenWidth(qint64 borderWidth, bool highResolution)
{
    // Borders are five times thicker in high resolution: 2 gives 10 pixels, while 300 gives 1500
    // and is cut to 1000. A negative width becomes 0, which Qt draws as a line one pixel wide.
    const qint64 width = highResolution ? borderWidth * 5 : borderWidth;
    return int(qBound<qint64>(0, width, 1000));
}

} // namespace

// The same five types share the shape branch of drawFields, so a new shape has to be added in both
// places.
QList<RptName::FieldType> RptEngine::getDrawingFields()
{
    return {RptName::circle, RptName::triangle, RptName::rhombus, RptName::roundedReactangle, RptName::reactangle};
}

// Takes the page's geometry into the engine, then sets up the printer, the painter's rotation and
// finally the scales. The order matters: the scales come from the printable area, which is only
// known once the paper size and margins are set. Field positions are multiplied by these scales,
// so this must run before a page is measured or painted.
void RptEngine::setPageSettings(QPrinter *printer, int reportPage)
{
    RptPageObject *page = getPage(reportPage);
    if (!page || !printer)
        return;
    const PageGeometry g = usableGeometry(page);
    pageHeight = g.height;
    pageWidth = g.width;
    marginsLeft = g.left;
    marginsRight = g.right;
    marginsTop = g.top;
    marginsBottom = g.bottom;
    if (page->watermark) {
        // This points into the page object and is not a copy, so the page has to outlive its use
        // in drawBackground. A null pointer is how a page without a watermark is marked.
        backgroundImage = &page->watermarkPixmap;
        backgroundOpacity = page->watermarkOpacity;
    } else {
        backgroundImage = nullptr;
    }
    // Landscape is done by turning the painter on upright paper, not by turning the sheet. That is
    // why the size is transposed, the margins change places and the scales are crossed below.
    const bool landscape = page->orientation == 1;

    // A PDF takes a new paper size for the sheets it starts from now on, so each report page
    // gets its own; other printers keep the paper they started with.
    if (printer->printerState() != QPrinter::Active || printer->outputFormat() == QPrinter::PdfFormat) {
        // An A4 page of 840 by 1188 units gives 210 by 297 mm. A landscape page of 1188 by 840
        // units is transposed to that same upright sheet.
        QSizeF size(pageWidth / 4, pageHeight / 4);
        if (landscape)
            size.transpose();
        // The size is given as the paper lies: the layout must not turn it again.
        printer->setPageOrientation(QPageLayout::Portrait);
        printer->setPageSize(QPageSize(size, QPageSize::Millimeter, QString(), QPageSize::ExactMatch));
    }
    // The division is between integers, so whole millimetres are kept before the hundredth is
    // added: 40 units give 10.01 mm, and so do 43.
    auto mm = [](int units) { return units / 4 + 0.01; };
    if (landscape)
        printer->setPageMargins(QMarginsF(mm(marginsLeft), mm(marginsRight), mm(marginsTop), mm(marginsBottom)),
                                QPageLayout::Millimeter);
    else
        printer->setPageMargins(QMarginsF(mm(marginsLeft), mm(marginsTop), mm(marginsRight), mm(marginsBottom)),
                                QPageLayout::Millimeter);

    // Must be read after the size and margins are set. It is the area in device pixels that the
    // page's units are spread over.
    const QRectF printable = printer->pageRect(QPrinter::DevicePixel);

    const int orientation = landscape ? 1 : 0;
    // The transform is replaced only when the orientation changes, and stays on the painter for
    // the following pages. Going back to portrait needs nothing more than the reset.
    if (orientation != appliedOrientation) {
        appliedOrientation = orientation;
        if (painter && painter->isActive()) {
            painter->resetTransform();
            if (landscape) {
                // The width of this page's sheet, which need not be the first sheet's.
                painter->rotate(90);
                // After the turn x runs down the sheet and y runs towards its left edge, so the
                // origin is moved to the right edge. With a printable width W, the point (x, y)
                // lands at device position (W - y, x).
                painter->translate(0, -printable.width());
            }
        }
    }

    const double usableW = pageWidth - marginsLeft - marginsRight;
    const double usableH = pageHeight - marginsTop - marginsBottom;
    if (landscape) {
        // The page's height lies across the sheet when it is turned, so the vertical scale comes
        // from the printable width and the horizontal one from the printable height.
        scaleY = printable.width() / usableH;
        scaleX = printable.height() / usableW;
    } else {
        scaleY = printable.height() / usableH;
        scaleX = printable.width() / usableW;
    }
    // Written as a negated comparison so that NaN is caught as well as zero and negative values.
    // With the fallback of 1 a template unit is one pixel, and drawFields can still divide by
    // scaleY.
    if (!(scaleX > 0) || !std::isfinite(scaleX))
        scaleX = 1;
    if (!(scaleY > 0) || !std::isfinite(scaleY))
        scaleY = 1;
}

// Works on the page in the member reportPage and does nothing without an active painter. The state
// is saved because the landscape rotation has to be back in place for whatever is painted next.
void RptEngine::drawPageFrame(QPrinter *printer)
{
    const RptPageObject *page = getPage(reportPage);
    if (!page || !printer || !page->border || !painting() || !page->borderColor.isValid())
        return;
    // The frame lies on the paper as it is, whatever the page's orientation.
    painter->save();
    painter->resetTransform();
    QPen pen(page->borderColor);
    pen.setWidth(borderPenWidth(page->borderWidth, true));
    pen.setStyle(getPenStyle(page->borderStyle));
    painter->setPen(pen);
    painter->setBrush(Qt::NoBrush);
    const QRectF paper = printer->paperRect(QPrinter::DevicePixel);
    const QPointF origin = printer->pageRect(QPrinter::DevicePixel).topLeft();
    // The painter's origin is the corner of the printable area, while the frame is measured from
    // the corner of the paper, so the offset is taken off both corners. With a printable area
    // starting at pixel 472, the frame's left edge lies at 92 - 472 = -380, out in the margin.
    painter->drawRect(QRectF(QPointF(92, 92) - origin, QPointF(paper.width() - 100, paper.height() - 100) - origin));
    painter->restore();
}

void RptEngine::drawBackground(bool draw)
{
    if (!draw || !painting())
        return;
    painter->setBackgroundMode(Qt::TransparentMode);
    if (backgroundImage && !backgroundImage->isNull()) {
        // Opacity stays on the painter until it is changed, so it is put back to 1 below;
        // otherwise the fields painted over the watermark would be faded too.
        painter->setOpacity(backgroundOpacity);
        const QRect target(0, 0, toPx(pageWidth * scaleX - marginsLeft * scaleX * 2),
                           toPx(pageHeight * scaleY - marginsTop * scaleY * 2));
        // The picture is stretched to the target rectangle and does not keep its proportions.
        painter->drawPixmap(target, *backgroundImage);
        painter->setOpacity(1);
    }
}

// Runs the band's fields twice: first to measure, which lets auto-height labels raise
// band->realHeight, then to paint with the final height. Painting in a single pass would give the
// first fields a lower box than later ones. With draw false only the measuring is done and the
// caller can read realHeight.
void RptEngine::drawBandRow(RptBandObject *band, int y, bool draw)
{
    if (!band)
        return;
    // Starts again from the template height for each row; otherwise one tall row would make all
    // the rows after it tall.
    band->realHeight = band->height;
    // The loops run over a copy of the list, so signal receivers or hooks that change the band's
    // own list do not disturb them.
    const QList<RptFieldObject *> fields = band->fields;
    for (RptFieldObject *field : fields) {
        if (field->type != RptName::line)
            drawFields(field, y, false);
    }
    if (!draw)
        return;
    for (RptFieldObject *field : fields) {
        if (field->type == RptName::line)
            drawLines(field, y);
        else
            drawFields(field, y, true);
    }
}

// Starts from the painter's current pen and changes only width and style. The colour is whatever
// was set last, so callers set their own before drawing.
QPen RptEngine::getPen(RptFieldObject *field) const
{
    QPen pen = painter && painter->isActive() ? painter->pen() : QPen();
    if (!field)
        return pen;
    pen.setWidth(borderPenWidth(field->borderWidth, resolution != QPrinter::ScreenResolution));
    pen.setStyle(getPenStyle(field->borderStyle));
    return pen;
}

// The pen is set to black along with the font because the border code may have left its colour on
// the painter. A label with a valid fontColor replaces it later.
void RptEngine::setFont(RptFieldObject *field)
{
    if (!field || !painter || !painter->isActive())
        return;
    painter->setFont(field->font);
    painter->setPen(QPen(Qt::black));
}

namespace {
struct WrappedLine
{
    QString text;
    qreal scale; // below 1 for a word wider than the line, shrunk to fit
};

// The lines of a wrapped label: broken at spaces and line breaks only, never inside a word
// (an address or a hyphenated name stays whole); a word wider than the line has a line of
// its own, drawn smaller to fit.
QVector<WrappedLine> wrapAtSpaces(const QString &text, const QFontMetricsF &metrics, qreal width)
{
    QVector<WrappedLine> lines;
    auto add = [&](const QString &line) {
        // A word 200 pixels wide in a 100 pixel line gets 0.97 * 100 / 200 = 0.485. A width of
        // zero or less gives no usable ratio, so the text keeps its size.
        const qreal advance = metrics.horizontalAdvance(line);
        // A little below the exact ratio: the smaller font's hinting may be a shade wider.
        lines.append({line, advance > width && width > 0 ? 0.97 * width / advance : 1.0});
    };
    const QStringList paragraphs = text.split(QLatin1Char('\n'));
    for (const QString &paragraph : paragraphs) {
        QString line;
        // Skipping empty parts turns a run of spaces into one and drops spaces at the start and
        // end of a paragraph.
        const QStringList words = paragraph.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        for (const QString &word : words) {
            const QString longer = line.isEmpty() ? word : line + QLatin1Char(' ') + word;
            // The first word of a line is taken whatever its width; later words are added only
            // while the line still fits. This is what puts an overlong word on a line of its own.
            if (line.isEmpty() || metrics.horizontalAdvance(longer) <= width) {
                line = longer;
                continue;
            }
            add(line);
            line = word;
        }
        // Closes the paragraph. An empty one adds an empty line here, so blank lines keep their
        // height, and empty text still counts as one line.
        add(line);
    }
    return lines;
}

QFont scaledFont(QFont font, qreal scale)
{
    if (scale >= 1.0)
        return font;
    // A QFont holds either a point size or a pixel size and reports -1 for the other, so the one
    // in use is scaled. A pixel size is kept at 1 or more, because Qt rejects zero.
    if (font.pointSizeF() > 0)
        font.setPointSizeF(font.pointSizeF() * scale);
    else if (font.pixelSize() > 0)
        font.setPixelSize(qMax(1, int(font.pixelSize() * scale)));
    return font;
}

// Draws the wrapped lines in rect with the flags' alignment.
void drawWrapped(QPainter *painter, const QString &text, const QRectF &rect, int flags)
{
    const QFont font = painter->font();
    const QFontMetricsF metrics(font, painter->device());
    const QVector<WrappedLine> lines = wrapAtSpaces(text, metrics, rect.width());
    // The height of the unshrunk font is used for every line, also a shrunk one, so the total
    // equals what measureText computes from the number of lines.
    const qreal lineHeight = metrics.height();
    const qreal total = lineHeight * lines.size();
    qreal y = rect.top();
    // Text taller than the box is not cut off. Three lines of 40 in a box of 100 start 20 above
    // its top when aligned to the bottom, 10 above when centred, and run over the lower edge when
    // aligned to the top.
    if (flags & Qt::AlignBottom)
        y = rect.bottom() - total;
    else if (flags & Qt::AlignVCenter)
        y = rect.top() + (rect.height() - total) / 2;
    const int horizontal = flags & (Qt::AlignHorizontal_Mask);
    for (const WrappedLine &line : lines) {
        painter->setFont(scaledFont(font, line.scale));
        painter->drawText(QRectF(rect.left(), y, rect.width(), lineHeight),
                          horizontal | Qt::AlignVCenter | Qt::TextDontClip, line.text);
        y += lineHeight;
    }
    // The loop may end on a shrunk font, so the caller's font is put back.
    painter->setFont(font);
}
} // namespace

QRectF RptEngine::measureText(const QFont &font, const QRect &rect, int flags, const QString &text) const
{
    // Laying out without painting (HTML output) measures with the printer's metrics.
    QPaintDevice *device = painting() ? painter->device() : (m_currentPrinter ? m_currentPrinter : printer);
    // While painting, the painter's own font is measured and the font argument is ignored, so
    // setFont must have been called for the field first.
    const QFontMetricsF metrics(painting() ? painter->font() : font, device);
    // Wrapped text is counted with the same function that drawWrapped uses; Qt's own word wrap
    // could break elsewhere and give another height.
    if (flags & Qt::TextWordWrap) {
        const int lines = wrapAtSpaces(text, metrics, rect.width()).size();
        return QRectF(rect.topLeft(), QSizeF(rect.width(), lines * metrics.height()));
    }
    if (painting())
        return painter->boundingRect(QRectF(rect), flags, text);
    return metrics.boundingRect(QRectF(rect), flags, text);
}

// Handles one field at band offset y, in one of two modes. With draw false it works out the value
// and may raise the band's realHeight; with draw true it also applies highlighting, runs the
// hooks, and paints or adds to htmlText. The value is prepared in both modes, so signals and value
// lookups happen twice for a field that is measured and then painted.
void RptEngine::drawFields(RptFieldObject *field, int y, bool draw)
{
    if (!field || m_stopRequested.load())
        return;
    m_currentField = field->objectName();
    field->value.remove(QStringLiteral("&Acirc"));
    field->setRecNo(recNo);
    field->reportPage = reportPage;
    if (draw)
        field->applyHighlighting();
    if (!field->isCrossTabCell())
        emit setField(*field);
    // Checked after setField has been emitted. A hidden field leaves here in the measuring pass
    // too, so it does not stretch its band.
    if (!isFieldVisible(field))
        return;
    // In a matrix, total cells are computed by their owner, header cells are left alone, and only
    // the remaining data cells ask for a value through the signal.
    if (RptCrossTabObject *ct = field->matrixOwner) {
        if (ct->isTotalField(field))
            ct->total(field);
        else if (!ct->isHeaderField(field))
            emit setField(*field);
    }
    // A refusal by the hook leaves the field out of the painting only. Its height was already
    // counted in the measuring pass, where the hook does not run.
    if (draw && !runBeforeDataHook(field))
        return;

    const QRect &g = field->geometry;
    const int left = toPx(g.left() * scaleX);
    // QRect's right() is left plus width minus one, so a field 100 units wide at scale 10 is 990
    // pixels wide. The height below adds the one back: 20 units give 200. Subtracting as doubles
    // avoids integer overflow.
    const int width = toPx((double(g.right()) - g.left()) * scaleX);
    // An auto-height field takes the height of the row, not its own, so all such fields of a band
    // end on the same line. This relies on the measuring pass having finished.
    const int height = field->autoHeight && field->band ? toPx(field->band->realHeight * scaleY)
                                                        : toPx((double(g.bottom()) - g.top() + 1) * scaleY);
    const int top = toPx((double(g.top()) + y) * scaleY);
    field->setPageTop(RptFieldObject::edge(g.top(), y));
    QPen pen = getPen(field);
    RptBandObject *band = field->band;

    if (draw) {
        // False when there is no painter to draw on, as in HTML output. Each painter call below is
        // guarded by it, while hooks and HTML output still run.
        const bool active = painting();
        switch (field->type) {
        case RptName::label:
        case RptName::labelImage:
        case RptName::textRich:
        case RptName::line:
        case RptName::DatabaseImage:
            // The fill stays inside the box by a pixel at each edge, leaving the border lines
            // free.
            if (active && isPainted(field->backgroundColor))
                painter->fillRect(QRect(QPoint(left + 1, top + 1), QPoint(left + width - 2, top + height - 2)),
                                  field->backgroundColor);
            if (active && field->borderColor.isValid()) {
                pen.setColor(field->borderColor);
                painter->setPen(pen);
                // The colour of a side only decides whether that side is drawn; the pen uses
                // borderColor for all four.
                if (isSideDrawn(field->borderTop))
                    painter->drawLine(left, top, left + width, top);
                if (isSideDrawn(field->borderBottom))
                    painter->drawLine(left, top + height, left + width, top + height);
                if (isSideDrawn(field->borderLeft))
                    painter->drawLine(left, top, left, top + height);
                if (isSideDrawn(field->borderRight))
                    painter->drawLine(left + width, top, left + width, top + height);
            }
            break;
        case RptName::reactangle:
        case RptName::roundedReactangle:
        case RptName::circle:
        case RptName::triangle:
        case RptName::rhombus:
            if (active) {
                painter->save();
                // Without a valid colour the brush is empty and the shape is an outline only. With
                // neither a fill nor a border colour nothing shows.
                painter->setBrush(field->backgroundColor.isValid() ? QBrush(field->backgroundColor) : QBrush());
                if (field->borderColor.isValid()) {
                    pen.setColor(field->borderColor);
                    painter->setPen(pen);
                } else {
                    painter->setPen(Qt::NoPen);
                }
                if (field->type == RptName::rhombus) {
                    QPainterPath path;
                    // Runs from the bottom corner to the right, top and left ones. A box of 100 by
                    // 60 at the origin gives (50, 59), (100, 30), (50, 1) and (1, 30).
                    path.moveTo(left + width / 2, top + height - 1);
                    path.lineTo(left + width, top + height / 2);
                    path.lineTo(left + width / 2, top + 1);
                    path.lineTo(left + 1, top + height / 2);
                    path.closeSubpath();
                    painter->drawPath(path);
                } else if (field->type == RptName::triangle) {
                    QPainterPath path;
                    path.moveTo(left, top + height - 1);
                    path.lineTo(left + width, top + height - 1);
                    path.lineTo(left + width / 2, top);
                    path.closeSubpath();
                    painter->drawPath(path);
                } else if (field->type == RptName::roundedReactangle) {
                    // The corner radius of 40 is in device pixels and does not follow the scales,
                    // so corners look tighter at higher resolution.
                    painter->drawRoundedRect(QRect(left, top, width - 2, height - 2), 40, 40);
                } else if (field->type == RptName::reactangle) {
                    painter->drawRect(QRect(left, top, width - 2, height - 2));
                } else {
                    painter->drawEllipse(QRect(QPoint(left, top), QPoint(left + width - 1, top + height - 1)));
                }
                painter->restore();
            }
            break;
        default:
            break;
        }

        if (field->type == RptName::labelImage || field->type == RptName::DatabaseImage) {
            const QImage image = field->type == RptName::labelImage ? sectionValueImage(field->value)
                                                                    : sectionFieldImage(field->value);
            if (!image.isNull() && width > 0 && height > 0) {
                // The largest size with the picture's proportions that fits the box: 800 by 600 in
                // a box of 400 by 400 becomes 400 by 300, and vertical centring then moves it down
                // by 50. A very flat picture can end up with a height of 0, which is why the size
                // is tested before drawing.
                const QSize size = image.size().scaled(width, height, Qt::KeepAspectRatio);
                int x = left;
                int yy = top;
                if (field->alignment & Qt::AlignHCenter)
                    x += (width - size.width()) / 2;
                if (field->alignment & Qt::AlignVCenter)
                    yy += (height - size.height()) / 2;
                // The device scales the picture: a PDF keeps its own pixels once instead of a
                // copy blown up to the printer's resolution (hundreds of megabytes a page).
                if (active && !size.isEmpty()) {
                    painter->save();
                    painter->setRenderHint(QPainter::SmoothPixmapTransform);
                    painter->drawImage(QRect(QPoint(x, yy), size), image);
                    painter->restore();
                }
                // For HTML the picture is really resampled and stored in the field as PNG before
                // toHTML is called. This does not depend on a painter.
                if (outputMode == 2) {
                    const QImage scaled = image.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
                    QBuffer buffer(&field->picture);
                    buffer.open(QIODevice::WriteOnly);
                    scaled.save(&buffer, "PNG");
                    htmlText += field->toHTML();
                }
            }
        } else if (field->type == RptName::image) {
            if (active) {
                const QImage image = RptImage::decode(field->picture, field->imgFormat.toLatin1().constData());
                if (!image.isNull() && width > 0 && height > 0) {
                    // With the value 1 the picture is stretched to fill the box. Otherwise it
                    // keeps its proportions and sits in the top left corner; the alignment is not
                    // used here.
                    if (field->ignoreAspectRatio == 1)
                        painter->drawImage(QRect(left, top, width, height), image);
                    else
                        painter->drawImage(QPoint(left, top),
                                           image.scaled(width, height, Qt::KeepAspectRatio, Qt::FastTransformation));
                }
            }
            if (outputMode == 2)
                htmlText += field->toHTML();
        } else if (field->type == RptName::diagram) {
            drawDiagram(field, QRect(left, top, width, height));
        }
    }

    if (field->type == RptName::textRich) {
        QTextDocument document;
        document.setDefaultFont(painter && painter->isActive() ? painter->font() : field->font);
        // This normalization also folds compatibility characters, for example a ligature "ﬁ" into
        // the letters "fi", before aliases are searched for.
        document.setHtml(field->value.normalized(QString::NormalizationForm_KC));
        // Each alias first becomes a token the template cannot hold, so that no value is read
        // as an alias again; the values then go into the HTML escaped: a value is text, never
        // markup, so it names no image or other resource.
        const QString nonce = QUuid::createUuid().toString(QUuid::Id128);
        QStringList values;
        // The limit ends the loop even if an alias is still found after its replacement. Aliases
        // beyond the hundredth stay in the text as they are.
        for (int i = 0; i < 100; ++i) {
            const QString alias = findAliasinTHML(&document);
            if (alias.isEmpty())
                break;
            values.append(sectionField(band, alias, true, false, QString(), QString()));
            replaceinHTML(&document, alias, QStringLiteral("@%1_%2@").arg(nonce).arg(i));
        }
        if (!values.isEmpty()) {
            QString html = document.toHtml();
            for (int i = values.size() - 1; i >= 0; --i)
                html.replace(QStringLiteral("@%1_%2@").arg(nonce).arg(i), values.at(i).toHtmlEscaped());
            document.setHtml(html);
        }
        // The text is inset by 10 pixels on the left and 5 on the right, hence 15 less than the
        // field. Rich text never changes realHeight; what does not fit the field's height is
        // clipped by drawContents.
        document.setTextWidth(width - 15);
        if (painting()) {
            painter->save();
            painter->translate(left + 10, top);
            if (draw)
                document.drawContents(painter, QRectF(0, 0, width - 15, height));
            painter->restore();
        }
    } else if (field->type == RptName::label) {
        // The label's font and pen are its own: the next field starts from the painter's.
        const bool ownState = painting();
        // Remembered once so that save and restore stay paired even if the painter's state changes
        // in between, for example in a hook.
        if (ownState)
            painter->save();
        setFont(field);
        QString text = sectionField(band, field->value, false, false, field->format, field->input_format);
        int flags = int(field->alignment) | Qt::TextDontClip;
        if (field->textWrap)
            flags |= Qt::TextWordWrap;
        if (!draw) {
            // The box is 15 pixels narrower than the field, so a width of 500 is measured as 485.
            // An unrotated label drawn by drawWrapped across the full width therefore needs no
            // more lines for the same text than were counted here.
            const QRect box(QPoint(left + 10, top), QPoint(left + width - 6, top + height - 1));
            const QRectF bounds = measureText(field->font, box, flags, text);
            // The height can only grow, so the tallest label wins. At scale 10 a band of 20 units
            // is 200 pixels; a text of 450 raises it to 45 units, and a later label of 300 finds a
            // height of 450 and changes nothing. Dividing by scaleY turns pixels back into units.
            if (bounds.height() - 1 >= height && field->autoHeight && band)
                band->realHeight = toPx(std::round(bounds.height() / scaleY));
        } else {
            // The hook sees the finished text, and what it returns is both painted and written to
            // HTML. The row's height is already fixed by then.
            text = runAfterDataHook(field, text);
            if (painting()) {
                // A label without its own colour keeps the black pen setFont gave it.
                if (field->fontColor.isValid())
                    painter->setPen(QPen(field->fontColor));
                painter->save();
                // Each case moves the origin to the corner where the turned text begins, so
                // drawFieldText can work from (0, 0). For a field at (100, 50), 80 wide and 20
                // high, case 1 starts at (180, 50) with x running down the page, and case 3 at
                // (100, 70) with x running up.
                switch (field->rotate) {
                case 1:
                    painter->translate(left + width, top);
                    painter->rotate(90);
                    break;
                case 2:
                    painter->translate(left + width, top + height);
                    painter->rotate(180);
                    break;
                case 3:
                    painter->translate(left, top + height);
                    painter->rotate(-90);
                    break;
                default:
                    painter->translate(left, top);
                    break;
                }
                drawFieldText(painter, text, field->font, field->fontColor, QRect(0, 0, width, height), flags,
                              field->renderingMode, field->rotate);
                painter->restore();
            }
            if (outputMode == 2)
                htmlText += QStringLiteral("<div ") + field->toHTML() + QLatin1Char('>') + htmlFieldText(text)
                            + QStringLiteral("</div>\n");
        }
        if (ownState)
            painter->restore();
    } else if (field->type == RptName::crossTab && draw) {
        drawCrossTab(field, y);
    }
}

// Paints the matrix cells from where the last call stopped and changes page when the visible rows
// are used up. Progress is kept in the cross-tab object, so a matrix can stretch over several
// calls and pages.
void RptEngine::drawCrossTab(RptFieldObject *field, int y)
{
    RptCrossTabObject *ct = field->crossTab;
    if (!ct)
        return;
    if (!ct->isMatrixBuilt())
        ct->buildMatrix();
    const int visible = ct->visibleRowCount();
    // Without a positive row height (or an owner one row high) no row fits anywhere.
    if (visible <= 0)
        return;
    RptBandObject *band = field->band;
    const int bandType = band ? int(band->type) : 0;
    // Counts the rows placed on the current page, not the rows of the matrix. It moves on when the
    // row number differs from the previous cell's, so the cells have to be listed row by row.
    int rowIndex = -1;
    int previousRow = std::numeric_limits<int>::min();
    const QList<RptFieldObject *> cells = ct->cells;
    for (int i = ct->processedCount(); i < cells.size(); ++i) {
        RptFieldObject *cell = cells.at(i);
        const int row = ct->fieldRow(cell, true);
        if (row != previousRow) {
            ++rowIndex;
            previousRow = row;
        }
        // With 10 visible rows the indexes 0 to 9 fit, and the first cell of the eleventh row
        // causes the page change.
        if (rowIndex >= visible) {
            if (bandType == RptName::PageHeader || bandType == RptName::PageFooter) {
                // The rest of the matrix goes on with the band on the next page.
                if (bandType == RptName::PageHeader && curPage == 1) {
                    int titleY = band->height;
                    processRTitle(titleY, true);
                }
                // A page header fills up before its page has a footer, so the footer is painted
                // before leaving. In a page footer band that painting is already under way.
                if (bandType == RptName::PageHeader)
                    processPFooter(true);
                int nextY = 0;
                // The cell at hand has not been counted yet, so processedCount still points to it
                // and the next drawing of the band begins there. Going on in this loop would paint
                // the rest twice.
                newPage(m_currentPrinter, nextY, true, false);
                return;
            }
            // Any other band carries the rest of its matrix over to the next pages.
            newPage(m_currentPrinter, y, true, false);
            // Each cell's top includes the field's own top, so that is taken off y here; the rows
            // then continue from the start of the new page without the field's offset.
            y = RptFieldObject::edge(y, -qint64(field->geometry.top()));
            // A row numbered below zero gets index -1 and stands one row height above the field's
            // top; the row after it then takes index 0.
            rowIndex = row < 0 ? -1 : 0;
        }
        // With a top of 30 and rows 20 high, index 2 gives 70, and the bottom below is 89 because
        // QRect counts its last line. The product is made in 64 bits to avoid overflow.
        const int top = RptFieldObject::edge(field->geometry.top(), qint64(rowIndex) * ct->rowHeight());
        cell->geometry.setTop(top);
        cell->geometry.setBottom(RptFieldObject::edge(top, qint64(ct->rowHeight()) - 1));
        drawFields(cell, y, true);
        // Counted cell by cell after painting, so a page change in the middle of the matrix
        // neither repeats nor skips one.
        ct->setProcessedCount(ct->processedCount() + 1);
    }
}

void RptEngine::drawDiagram(RptFieldObject *field, const QRect &box)
{
    QtCharts::QChart *chart = field->chart;
    if (!chart)
        return;
    // The signals go out before any size check, so receivers are asked even when nothing can be
    // painted. The data is stored back into the field before the chart is rendered.
    emit setChart(*field, *chart);
    GraphDataList data = field->chartData();
    emit setValueDiagram(data);
    field->setChartData(data);
    if (box.width() <= 0 || box.height() <= 0)
        return;
    chart->resize(box.width(), box.height());
    // Twice the sizes the template gave, whatever an earlier drawing set.
    if (!chart->property("rptTitlePointSize").isValid()) {
        // The original sizes are noted on the chart itself at its first drawing. A 10 point title
        // is thus drawn at 20 each time; doubling the current font would give 40 on the second
        // page.
        chart->setProperty("rptTitlePointSize", chart->titleFont().pointSizeF());
        chart->setProperty("rptLegendPointSize", chart->legend()->font().pointSizeF());
    }
    QFont titleFont = chart->titleFont();
    titleFont.setPointSizeF(chart->property("rptTitlePointSize").toDouble() * 2);
    chart->setTitleFont(titleFont);
    QFont legendFont = chart->legend()->font();
    legendFont.setPointSizeF(chart->property("rptLegendPointSize").toDouble() * 2);
    chart->legend()->setFont(legendFont);
    if (!painting())
        return;
    // The report renders on a worker thread: the chart is put on a scene of its own and
    // rendered from there, no view widget is involved.
    QGraphicsScene scene;
    scene.addItem(chart);
    chart->setPos(0, 0);
    // A layout is normally recalculated through the event loop. Rendering follows at once, so it
    // is forced here, or the chart would be painted with its old arrangement.
    if (QGraphicsLayout *layout = chart->layout())
        layout->activate();
    scene.setSceneRect(QRectF(0, 0, box.width(), box.height()));
    painter->save();
    painter->setRenderHint(QPainter::TextAntialiasing);
    scene.render(painter, QRectF(box), QRectF(0, 0, box.width(), box.height()), Qt::KeepAspectRatio);
    painter->restore();
    // The scene owns the chart from addItem on and would delete it when leaving this function.
    // Removing it hands ownership back, so the field can draw it again.
    scene.removeItem(chart);
}

// Uses the line's own start and end points rather than the field's geometry, with y added to both
// ends. A field of another type gets only its arrow heads.
void RptEngine::drawLines(RptFieldObject *field, int y)
{
    if (!field || !field->isVisible() || !painting() || !field->borderColor.isValid())
        return;
    const QPointF start(toPx(field->lineStartX * scaleX), toPx((double(y) + field->lineStartY) * scaleY));
    const QPointF end(toPx(field->lineEndX * scaleX), toPx((double(y) + field->lineEndY) * scaleY));
    QPen pen = getPen(field);
    pen.setColor(field->borderColor);
    painter->save();
    painter->setPen(pen);
    if (field->type == RptName::line)
        painter->drawLine(start, end);
    const double dx = end.x() - start.x();
    const double dy = end.y() - start.y();
    const double length = std::hypot(dx, dy);
    // A line without length has no direction to point its heads at.
    if (length > 0 && (field->arrowStart || field->arrowEnd)) {
        // The bound matters because rounding can push the ratio just past 1, where acos gives NaN.
        // acos covers only half a circle, and the test of dy picks the other half. A line pointing
        // right gives 2 * pi, one pointing down 3 * pi / 2.
        double angle = std::acos(qBound(-1.0, dx / length, 1.0));
        if (dy >= 0)
            angle = 2 * M_PI - angle;
        painter->setBrush(QBrush(field->borderColor, Qt::SolidPattern));
        // Both back corners lie 10 template units from the tip and 60 degrees apart, which makes
        // the head an equilateral triangle. For a line to the right, the head at the end has its
        // corners at -0.866 and ±0.5 times this size, behind the tip.
        const double size = toPx(10 * scaleX);
        auto head = [&](const QPointF &tip, double a1, double a2) {
            const QPointF points[3] = {tip, tip + QPointF(std::sin(a1), std::cos(a1)) * size,
                                       tip + QPointF(std::sin(a2), std::cos(a2)) * size};
            painter->drawPolygon(points, 3);
        };
        if (field->arrowStart)
            head(start, angle + M_PI / 3, angle + M_PI - M_PI / 3);
        if (field->arrowEnd)
            head(end, angle - M_PI / 3, angle - M_PI + M_PI / 3);
    }
    painter->restore();
}

QString textToHtmlCell(const QString &text, const QRect &rect, int flags, const QFont &font, const QColor &color,
                       int rotation)
{
    // Conversion escapes the text and puts it into paragraphs while keeping spaces. Only then are
    // the permitted tags restored, as in htmlFieldText.
    QString html = Qt::convertFromPlainText(text, Qt::WhiteSpacePre);
    restoreTextTags(html);
    QString paragraph;
    if (flags & (Qt::AlignHCenter | Qt::AlignVCenter))
        paragraph += QStringLiteral("align='center'");
    if (flags & Qt::AlignLeft)
        paragraph += QStringLiteral("align='left'");
    if (flags & Qt::AlignRight)
        paragraph += QStringLiteral("align='right'");
    if ((flags & Qt::AlignJustify) == Qt::AlignJustify)
        paragraph += QStringLiteral("align='justify'");
    QString cell;
    if (flags & Qt::AlignTop)
        cell += QStringLiteral(" valign='top'");
    if (flags & Qt::AlignBottom)
        cell += QStringLiteral(" valign='bottom'");
    if (flags & Qt::AlignVCenter)
        cell += QStringLiteral(" valign='middle'");
    int width = rect.width();
    int height = rect.height();
    // For a quarter turn the text runs along the field's height, so a field of 80 by 20 needs a
    // table of 20 by 80.
    if (rotation == 1 || rotation == 3)
        std::swap(width, height);
    html.replace(QStringLiteral("<p>"), QStringLiteral("<p ") + paragraph + QLatin1Char('>'));
    // On Qt 5's scale Medium is 57 and DemiBold 63, so bold starts above Medium.
    if (font.weight() > 57)
        html = QStringLiteral("<b>") + html + QStringLiteral("</b>");
    if (font.style() != QFont::StyleNormal)
        html = QStringLiteral("<i>") + html + QStringLiteral("</i>");
    if (font.underline())
        html = QStringLiteral("<u>") + html + QStringLiteral("</u>");
    return QStringLiteral("<table cellpadding='0' width='") + QString::number(width) + QStringLiteral("' height='")
           + QString::number(height) + QStringLiteral("'><tr><td") + cell + QStringLiteral("><span style='font-size:")
           + QString::number(font.pointSize()) + QStringLiteral("pt;") + QStringLiteral("font-family:") + font.family()
           + QLatin1Char(';') + QStringLiteral("color:") + color.name() + QLatin1Char(';') + QStringLiteral("'>")
           + html + QStringLiteral("</span></td></tr></table>");
}

// Expects the painter to be moved and turned to the field already, with its font and pen set. The
// font and colour arguments serve only the HTML mode; the other paths use what the painter holds.
void drawFieldText(QPainter *painter, const QString &text, const QFont &font, const QColor &color, const QRect &rect,
                   int flags, int renderingMode, int rotation)
{
    if (!painter || !painter->isActive())
        return;
    if (renderingMode == 1) {
        QTextDocument document;
        document.setDefaultFont(painter->font());
        document.setHtml(textToHtmlCell(text, rect, flags, font, color, rotation));
        // Must agree with the width textToHtmlCell gave the table, so the sides change places for
        // a quarter turn here too.
        document.setTextWidth(rotation == 1 || rotation == 3 ? rect.height() : rect.width());
        painter->save();
        painter->translate(-3, -3);
        document.drawContents(painter);
        painter->restore();
        return;
    }
    // Goes through drawWrapped, not Qt's word wrap, so that lines break by the same rule
    // measureText used for the row's height.
    if (flags & Qt::TextWordWrap) {
        switch (rotation) {
        case 0: drawWrapped(painter, text, rect, flags); break;
        case 1:
        case 3: drawWrapped(painter, text, QRectF(0, 0, rect.height(), rect.width()), flags); break;
        case 2: drawWrapped(painter, text, QRectF(0, 0, rect.width(), rect.height()), flags); break;
        default: break;
        }
        return;
    }
    switch (rotation) {
    case 0: painter->drawText(rect, flags, text); break;
    case 1:
    // Both quarter turns use the same swapped box, since the direction is already in the painter's
    // transform.
    case 3: painter->drawText(QRect(0, 0, rect.height(), rect.width()), flags, text); break;
    case 2: painter->drawText(QRect(0, 0, rect.width(), rect.height()), flags, text); break;
    default: break;
    }
}
