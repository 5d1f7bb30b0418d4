/*
 * Turns a field's XML node into a ready report field, exchanges its chart contents with the
 * engine, and writes the field as HTML. loadFromXML reads the plain attributes first and only then
 * builds a chart or a cross-tab, because the type selects the branch and the cross-tab copies the
 * finished geometry. buildChart leaves the staticChart and graphDS values on the Qt objects as
 * dynamic properties, which chartData and setChartData read back later. Loading also stores base
 * colours, to which applyHighlighting returns when no rule gives a colour. toHTML works on the
 * state these steps have left, so it belongs after them.
 */
#include "rptfieldobject.h"

#include "rptbandobject.h"
#include "rptcrosstabobject.h"
#include "rptengine.h"
#include "rptxmlattr.h"

#include <QQmlEngine>
#include <QtCharts/QBarSeries>
#include <QtCharts/QBarSet>
#include <QtCharts/QChart>
#include <QtCharts/QLegend>
#include <QtCharts/QLineSeries>
#include <QtCharts/QPieSeries>
#include <QtCharts/QPieSlice>
#include <QtCharts/QStackedBarSeries>

using namespace QtCharts;

// Registering GraphDataList under its name lets it travel as an argument of queued signals. C++
// ownership keeps the script engine's garbage collector from deleting a field that a script has
// touched.
RptFieldObject::RptFieldObject(QObject *parent) : QObject(parent)
{
    qRegisterMetaType<GraphDataList>("GraphDataList");
    QQmlEngine::setObjectOwnership(this, QQmlEngine::CppOwnership);
    font.setPointSize(12);
}

// The cross-tab is released only while type still says crossTab, so whoever sets one of the two
// members has to keep the other in step. The chart needs no such test, as deleting a null pointer
// does nothing.
RptFieldObject::~RptFieldObject()
{
    if (type == RptName::crossTab)
        delete crossTab;
    delete chart;
}

// Keeps the QObject name equal to the field name, so lookups by object name find the field.
// Writing the name member directly leaves objectName as it was.
void RptFieldObject::setName(const QString &value)
{
    name = value;
    setObjectName(value);
}

// Sets the current colour and the base colour together. A caller that changes backgroundColor
// alone makes a temporary change, which the next applyHighlighting replaces with the rule's colour
// or the base.
void RptFieldObject::setBackgroundColor(const QColor &color)
{
    backgroundColor = color;
    baseBackgroundColor = color;
}

// Reads the node in one pass, attribute by attribute, with fallback texts for several of them. The
// type has to be known before the last branch, and the geometry before the cross-tab copies it.
void RptFieldObject::loadFromXML(const QDomElement &element)
{
    using namespace RptXml;
    highlighting = textAttr(element, "highlighting");
    printing = textAttr(element, "printing", "1");
    renderingMode = intAttr(element, "renderingMode", "0");
    setName(textAttr(element, "name"));
    value = textAttr(element, "value");
    value.remove(QStringLiteral("&Acirc"));
    const int l = intAttr(element, "left");
    const int t = intAttr(element, "top");
    const int w = intAttr(element, "width");
    const int h = intAttr(element, "height");
    // QRect edges are inclusive, hence the minus one: left 10 and width 100 give a right edge of
    // 109, from which getWidth gets 109 + 1 - 10 = 100 again. The sums are made in 64 bits and
    // held to the int range by edge().
    geometry.setCoords(l, t, edge(l, qint64(w) - 1), edge(t, qint64(h) - 1));
    borderTop = colorFromString(textAttr(element, "borderTop"));
    borderBottom = colorFromString(textAttr(element, "borderBottom"));
    borderLeft = colorFromString(textAttr(element, "borderLeft"));
    borderRight = colorFromString(textAttr(element, "borderRight"));
    {
        bool ok = false;
        // The unit is cut off before the conversion, so "2px" gives 2. Text that is still no
        // decimal number, such as "thin", ends as width 0.
        borderWidth = textAttr(element, "borderWidth", "1").remove(QStringLiteral("px")).toInt(&ok, 10);
        if (!ok)
            borderWidth = 0;
    }
    borderStyle = textAttr(element, "borderStyle", "solid");
    borderColor = colorFromString(textAttr(element, "borderColor"));
    rotate = intAttr(element, "rotate", "0");
    alignment = RptEngine::getAligment(element);
    autoHeight = intAttr(element, "autoHeight", "0") != 0;

    const int size = intAttr(element, "fontSize");
    const QString family = textAttr(element, "fontFamily");
    // Starting from a fresh QFont means that no attribute of the constructor's font or of an
    // earlier load carries over. Without a family the application's default one stays in place.
    font = QFont();
    if (!family.isEmpty())
        font.setFamily(family);
    // QFont does not accept point sizes of zero or less, so these fall back to 12, the size the
    // constructor uses too.
    font.setPointSize(size > 0 ? size : 12);
    font.setWeight(intAttr(element, "fontBold") != 0 ? QFont::Bold : QFont::Normal);
    font.setItalic(intAttr(element, "fontItalic") != 0);
    font.setUnderline(intAttr(element, "fontUnderline") != 0);
    font.setStrikeOut(intAttr(element, "fontStrikeout") != 0);

    setBackgroundColor(colorFromString(textAttr(element, "backgroundColor")));
    fontColor = colorFromString(textAttr(element, "fontColor"));
    // The counterpart of what setBackgroundColor does for the background: applyHighlighting needs
    // the loaded font colour to fall back on.
    baseFontColor = fontColor;
    imgFormat = textAttr(element, "imgFormat", "PNG");
    textWrap = intAttr(element, "textWrap", "1") != 0;
    // Besides selecting the branch at the end of this method, the type decides in the destructor
    // whether crossTab is deleted.
    type = RptName::FieldType(RptEngine::getFieldType(element));
    format = textAttr(element, "format");
    input_format = textAttr(element, "input_format");
    barcodeType = intAttr(element, "barcodeType", "13");
    barcodeFrameType = intAttr(element, "barcodeFrameType", "0");
    barcodeHeight = intAttr(element, "barcodeHeight", "50");
    const QString pictureText = textAttr(element, "picture", "text");
    // "text" is the designer's mark for "no picture", not Base64 data.
    picture = pictureText == QLatin1String("text") ? QByteArray()
                                                    : QByteArray::fromBase64(pictureText.toLatin1());
    ignoreAspectRatio = intAttr(element, "ignoreAspectRatio", "1");
    lineStartX = intAttr(element, "lineStartX");
    lineEndX = intAttr(element, "lineEndX");
    lineStartY = intAttr(element, "lineStartY");
    lineEndY = intAttr(element, "lineEndY");
    arrowStart = intAttr(element, "arrowStart", "0") != 0;
    arrowEnd = intAttr(element, "arrowEnd", "0") != 0;

    if (type == RptName::diagram) {
        // Runs for diagrams alone; for other types chart stays as it was, which is null on a new
        // field, and chartData then returns an empty list.
        buildChart(element);
    } else if (type == RptName::crossTab) {
        crossTab = new RptCrossTabObject();
        crossTab->owner = this;
        // This is a copy, so a later setWidth or setLeft on the field does not reach the cross-tab
        // by itself.
        crossTab->geometry = geometry;
        crossTab->loadParamFromXML(element);
    }
}

// Builds the chart from scratch: title, legend and colours first, then the series from the child
// elements, and the axes last. A chartType that matches no branch leaves a chart without series,
// which chartData reports as an empty list and setChartData leaves untouched.
void RptFieldObject::buildChart(const QDomElement &element)
{
    using namespace RptXml;
    // The old chart takes its series with it, so pointers to them must not be kept across a
    // reload.
    delete chart;
    chart = new QChart();
    chart->setMargins(QMargins());
    chart->setContentsMargins(0, 0, 0, 0);
    chart->setBackgroundRoundness(0);
    chart->setTitle(textAttr(element, "caption"));
    chart->legend()->setVisible(intAttr(element, "showLegend", "1") != 0);
    // Kept as a dynamic property because QChart has no place for it. With the value 1, which is
    // also the fallback, setChartData leaves the chart as the template drew it.
    chart->setProperty("staticChart", intAttr(element, "staticChart", "1"));
    if (element.hasAttribute(QStringLiteral("titleFont"))) {
        // titleFont() returns a copy, so the changed font has to be set back on the chart; the
        // legend font below works the same way.
        QFont f = chart->titleFont();
        f.fromString(element.attribute(QStringLiteral("titleFont")));
        chart->setTitleFont(f);
    }
    if (element.hasAttribute(QStringLiteral("legendFont"))) {
        QFont f = chart->legend()->font();
        f.fromString(element.attribute(QStringLiteral("legendFont")));
        chart->legend()->setFont(f);
    }
    // A colour the template leaves out keeps the chart's own look instead of turning black.
    const QColor legendColor = colorFromString(textAttr(element, "colorLegend"));
    if (legendColor.isValid())
        chart->legend()->setLabelColor(legendColor);
    const QColor background = colorFromString(textAttr(element, "colorBackground"));
    if (background.isValid())
        chart->setBackgroundBrush(QBrush(background, Qt::SolidPattern));
    const QColor titleColor = colorFromString(textAttr(element, "colorTitle"));
    if (titleColor.isValid())
        chart->setTitleBrush(QBrush(titleColor));
    // The numbers 0 to 3 stand for top, bottom, left and right. Any other number gives the legend
    // an empty alignment.
    switch (intAttr(element, "legendAligment")) {
    case 0: chart->legend()->setAlignment(Qt::AlignTop); break;
    case 1: chart->legend()->setAlignment(Qt::AlignBottom); break;
    case 2: chart->legend()->setAlignment(Qt::AlignLeft); break;
    case 3: chart->legend()->setAlignment(Qt::AlignRight); break;
    default: chart->legend()->setAlignment(Qt::Alignment()); break;
    }

    const QString chartType = textAttr(element, "chartType");
    // One generic lambda serves line series, bar sets and pie slices, since all three have
    // setColor(). An unreadable or absent colour leaves the item with the colour it already has.
    auto setColor = [](auto *item, const QDomElement &e) {
        const QColor c = colorFromString(textAttr(e, "color"));
        if (c.isValid())
            item->setColor(c);
    };
    // This test looks for the name anywhere in the text, while the bar and pie branches below want
    // an exact match.
    if (chartType.contains(QLatin1String("SeriesTypeLine"))) {
        for (QDomNode n = element.firstChild(); !n.isNull(); n = n.nextSibling()) {
            // Comments and other non-element nodes between the series would otherwise become empty
            // series.
            if (!n.isElement())
                continue;
            const QDomElement se = n.toElement();
            auto *series = new QLineSeries();
            series->setName(textAttr(se, "caption"));
            setColor(series, se);
            // The graphDS text travels with the series object, so chartData can return it next to
            // the points without a separate table.
            series->setProperty("graphDS", textAttr(se, "graphDS"));
            for (QDomNode p = se.firstChild(); !p.isNull(); p = p.nextSibling())
                series->append(realAttr(p.toElement(), "x"), realAttr(p.toElement(), "y"));
            // The chart becomes the owner of the series here, so nothing in this class deletes it
            // separately.
            chart->addSeries(series);
        }
    } else if (chartType == QLatin1String("SeriesTypeBar") || chartType == QLatin1String("SeriesTypeStackedBar")) {
        // Plain and stacked bars share the base class QAbstractBarSeries, so one loop fills both,
        // and chartData and setChartData need no separate branch either.
        QAbstractBarSeries *series = chartType == QLatin1String("SeriesTypeBar")
                                         ? static_cast<QAbstractBarSeries *>(new QBarSeries())
                                         : static_cast<QAbstractBarSeries *>(new QStackedBarSeries());
        for (QDomNode n = element.firstChild(); !n.isNull(); n = n.nextSibling()) {
            if (!n.isElement())
                continue;
            const QDomElement se = n.toElement();
            auto *set = new QBarSet(textAttr(se, "caption"));
            setColor(set, se);
            set->setProperty("graphDS", textAttr(se, "graphDS"));
            for (QDomNode p = se.firstChild(); !p.isNull(); p = p.nextSibling())
                set->append(realAttr(p.toElement(), "val"));
            // The bar series takes ownership of the set. The chart thus holds a single series
            // here, however many child elements there are, unlike the line branch with one series
            // per element.
            series->append(set);
        }
        chart->addSeries(series);
        chart->createDefaultAxes();
        chart->update();
    } else if (chartType == QLatin1String("SeriesTypePie")) {
        // A pie is one series whose caption and graphDS come from the chart element itself; the
        // child elements are its slices.
        auto *series = new QPieSeries();
        series->setName(textAttr(element, "caption"));
        // The hole is a fraction of the pie's area size, so the fallback of 0 draws a full pie and
        // larger values a ring.
        series->setHoleSize(realAttr(element, "holeSize", "0.00"));
        series->setProperty("graphDS", textAttr(element, "graphDS"));
        chart->addSeries(series);
        for (QDomNode n = element.firstChild(); !n.isNull(); n = n.nextSibling()) {
            if (!n.isElement())
                continue;
            const QDomElement se = n.toElement();
            QPieSlice *slice = series->append(textAttr(se, "caption"), realAttr(se, "value"));
            slice->setExploded(intAttr(se, "sliceExploaded") != 0);
            slice->setLabelVisible(intAttr(se, "labelVisible") != 0);
            setColor(slice, se);
        }
    }
    // Axes are derived from the series already in the chart, so this has to come after the
    // branches that add them.
    chart->createDefaultAxes();
}

// Takes a snapshot of the chart in the form setChartData accepts. The type of the first series
// decides how the whole chart is read: one entry per line series, one per bar set, or a single
// entry for a pie.
GraphDataList RptFieldObject::chartData() const
{
    GraphDataList result;
    if (!chart || chart->series().isEmpty())
        return result;
    const QList<QAbstractSeries *> series = chart->series();
    switch (series.first()->type()) {
    case QAbstractSeries::SeriesTypeLine:
        for (QAbstractSeries *s : series) {
            auto *line = qobject_cast<QLineSeries *>(s);
            if (!line)
                continue;
            GraphData d;
            d.color = line->color();
            d.graphDS = line->property("graphDS").toString();
            d.caption = line->name();
            // A point keeps both coordinates and has no caption: (2, 5) becomes an empty text, x 2
            // and y 5.
            for (const QPointF &p : line->points())
                d.values.append(GraphValue{QString(), p.x(), p.y()});
            result.append(d);
        }
        break;
    case QAbstractSeries::SeriesTypeBar:
    case QAbstractSeries::SeriesTypeStackedBar: {
        auto *bars = qobject_cast<QAbstractBarSeries *>(series.first());
        for (QBarSet *set : bars->barSets()) {
            GraphData d;
            d.color = set->color();
            d.graphDS = set->property("graphDS").toString();
            d.caption = set->label();
            // A bar has no x of its own, so a value of 7 is stored with x 0 and y 7. Its position
            // in the list is what tells the category.
            for (int i = 0; i < set->count(); ++i)
                d.values.append(GraphValue{QString(), 0, set->at(i)});
            result.append(d);
        }
        break;
    }
    case QAbstractSeries::SeriesTypePie: {
        auto *pie = qobject_cast<QPieSeries *>(series.first());
        GraphData d;
        d.graphDS = pie->property("graphDS").toString();
        // Here the caption belongs to the single value, not to the entry, because the labels sit
        // on the slices. Slice colours are not part of the snapshot.
        for (QPieSlice *slice : pie->slices())
            d.values.append(GraphValue{slice->label(), 0, slice->value()});
        result.append(d);
        break;
    }
    default:
        break;
    }
    return result;
}

// Puts new values into an existing chart without changing its kind. Lines are matched by position
// and keep their own name and colour; bar sets are thrown away and made anew from caption, colour
// and values; a pie gets its slices from the values of an entry. An empty list leaves a bar chart
// without sets but lines and pies with their old content.
void RptFieldObject::setChartData(const GraphDataList &data)
{
    if (!chart || chart->property("staticChart").toInt() == 1 || chart->series().isEmpty())
        return;
    // The chart reorders its list when a series is taken out and put back: work on the
    // order the data was given for.
    const QList<QAbstractSeries *> series = chart->series();
    QAbstractSeries *first = series.first();
    const QAbstractSeries::SeriesType kind = first->type();
    auto *bars = qobject_cast<QAbstractBarSeries *>(first);
    if (bars)
        bars->clear();
    for (int i = 0; i < data.size(); ++i) {
        const GraphData &d = data.at(i);
        if (kind == QAbstractSeries::SeriesTypeLine) {
            // Entries beyond the number of line series are dropped; with fewer entries than
            // series, the remaining lines keep their points.
            if (i >= series.size())
                break;
            auto *line = qobject_cast<QLineSeries *>(series.at(i));
            if (!line)
                continue;
            QVector<QPointF> points;
            points.reserve(d.values.size());
            for (const GraphValue &v : d.values)
                points.append(QPointF(v.x, v.y));
            // Replacing the whole list at once notifies the chart once instead of once for each
            // point.
            line->replace(points);
            // removeSeries hands ownership back to the caller, so addSeries has to follow or the
            // series would belong to nobody.
            chart->removeSeries(line);
            chart->addSeries(line);
        } else if (bars) {
            auto *set = new QBarSet(d.caption);
            if (d.color.isValid())
                set->setColor(d.color);
            for (const GraphValue &v : d.values)
                set->append(v.y);
            bars->append(set);
        } else if (auto *pie = qobject_cast<QPieSeries *>(first)) {
            // The pie is cleared for each entry, so with several entries the last one stands.
            // chartData delivers exactly one.
            pie->clear();
            for (const GraphValue &v : d.values)
                pie->append(v.caption, v.y);
            chart->removeSeries(pie);
            chart->addSeries(pie);
        }
    }
    // Taking the first series out and putting it back moves it to the end of the chart's list. Two
    // lines A and B, both given data, come back from the loop as A, B and end here as B, A, so the
    // data for a further call has to follow the order chartData gives by then.
    chart->removeSeries(first);
    chart->addSeries(first);
    // Series put back lose their axes; give the new data axes again.
    if (kind != QAbstractSeries::SeriesTypePie)
        chart->createDefaultAxes();
}

// Asks the report's rules about one aspect after another and stores the answers in the current
// font and colours. Without a report the field keeps its present look.
void RptFieldObject::applyHighlighting()
{
    if (!report)
        return;
    QFont f = font;
    // The answer alone decides, not the weight the font had before: an invalid or non-numeric
    // result converts to 0 and gives the normal weight. Family and size come through unchanged
    // from the copied font.
    f.setWeight(report->processHighligthing(this, RptName::bold).toInt() != 0 ? QFont::Bold : QFont::Normal);
    f.setItalic(report->processHighligthing(this, RptName::italic).toInt() != 0);
    f.setUnderline(report->processHighligthing(this, RptName::underline).toInt() != 0);
    f.setStrikeOut(report->processHighligthing(this, RptName::strikeout).toInt() != 0);
    font = f;
    // A rule set without a colour entry keeps the loaded colour rather than losing it, and a
    // colour the template left out stays out (its text would read back as opaque black).
    auto highlighted = [](const QVariant &result, const QColor &base) {
        if (!result.isValid())
            return base;
        const QString text = result.toString();
        if (!base.isValid() && text == colorToString(base))
            return base;
        return colorFromString(text);
    };
    // The fallback is the base colour, not the current one. If record 1 was turned red and record
    // 2 gets no colour from the rules, record 2 returns to the loaded colour instead of staying
    // red.
    backgroundColor = highlighted(report->processHighligthing(this, RptName::backgroundColor), baseBackgroundColor);
    fontColor = highlighted(report->processHighligthing(this, RptName::fontColor), baseFontColor);
}

namespace {
// Colour of the HTML form: an absent colour is not painted.
QString htmlColor(const QColor &c, const char *absent = "transparent")
{
    // name() gives the #rrggbb form, so pure red becomes #ff0000 and an alpha value is left out.
    return c.isValid() ? c.name() : QString::fromLatin1(absent);
}
} // namespace

// Returns a different kind of text for each type: a bare style attribute for labels, a complete
// div with an embedded image for the image types, and an empty string for the rest. For an
// auto-height field it also changes the geometry as a side effect.
QString RptFieldObject::toHTML()
{
    // Stretches the field to the height of its band row. With top 20 and realHeight 50 the bottom
    // edge becomes 69, and getHeight returns 50.
    if (autoHeight && band)
        geometry.setBottom(geometry.top() + band->realHeight - 1);
    QString word;
    // The tests are independent, so if several horizontal flags are set the last match wins. An
    // alignment with vertical flags alone leaves the word empty.
    if (alignment & Qt::AlignRight)
        word = QStringLiteral("right");
    if (alignment & Qt::AlignLeft)
        word = QStringLiteral("left");
    if (alignment & Qt::AlignHCenter)
        word = QStringLiteral("center");
    if (alignment & Qt::AlignJustify)
        word = QStringLiteral("justify");

    // The vertical position comes from pageTop, not from the geometry, whose top is not the
    // position on the finished page. setPageTop therefore has to be called before this method.
    const QString box = QStringLiteral("position: absolute; left: %1;top: %2;width: %3;height: %4;")
                            .arg(geometry.left())
                            .arg(pageTop)
                            .arg(getWidth())
                            .arg(getHeight());
    switch (type) {
    case RptName::label: {
        // Text without a colour inherits that of its surroundings, while absent backgrounds and
        // borders become transparent. The pixel size is the point size plus 5, so 12 points give
        // 17px.
        QString s = QStringLiteral("style='color:") + htmlColor(fontColor, "inherit") + QLatin1Char(';')
                    + QStringLiteral("background:") + htmlColor(backgroundColor) + QLatin1Char(';')
                    + QStringLiteral("border-left: solid thin ") + htmlColor(borderLeft) + QLatin1Char(';')
                    + QStringLiteral("border-right: solid thin ") + htmlColor(borderRight) + QLatin1Char(';')
                    + QStringLiteral("border-top: solid thin ") + htmlColor(borderTop) + QLatin1Char(';')
                    + QStringLiteral("border-bottom: solid thin ") + htmlColor(borderBottom) + QLatin1Char(';')
                    + QStringLiteral("text-align:") + word + QLatin1Char(';')
                    + QStringLiteral("font-size:") + QString::number(font.pointSize() + 5) + QStringLiteral("px;")
                    + box;
        // On the 0 to 99 weight scale of QFont, normal is 50 and bold 75, so the bold set by
        // loadFromXML passes and normal does not.
        if (font.weight() > 57)
            s += QStringLiteral("font-weight: bold;");
        if (font.style() != QFont::StyleNormal)
            s += QStringLiteral("font-style: italic;");
        s += QLatin1Char('\'');
        return s;
    }
    case RptName::labelImage:
    case RptName::image:
    case RptName::DatabaseImage: {
        const int w = getWidth();
        const int h = getHeight();
        // A field of zero height gets an image of 0 by 0, whatever its width.
        const QSize fitted = h == 0 ? QSize(0, 0) : QSize(w, h).scaled(w, h, Qt::KeepAspectRatio);
        // The picture bytes are written into the page as Base64, so the HTML needs no image files
        // beside it.
        return QStringLiteral("<div style='") + box + QStringLiteral("text-align:") + word
               + QStringLiteral(";'><img width=") + QString::number(fitted.width()) + QStringLiteral(" height=")
               + QString::number(fitted.height()) + QStringLiteral(" src=\"data:image/png;base64,")
               + QString::fromLatin1(picture.toBase64()) + QStringLiteral("\" /></div>\n");
    }
    default:
        return QString();
    }
}
