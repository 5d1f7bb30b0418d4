/*
 * Declares the field object that bands are made of, open to scripts through properties and
 * invokable methods and to the engine through public members. Position and size live in a single
 * QRect with inclusive edges, and the width and height accessors translate between those edges and
 * sizes, holding results to the int range. Current colours stand beside base colours so that
 * highlighting can be undone for the next record. The object owns its chart and cross-tab, while
 * band, matrixOwner and report are plain references to objects it does not delete.
 */
#pragma once

#include "jolreportengine_global.h"
#include "rptname.h"

#include <QColor>
#include <QDomElement>
#include <QFont>
#include <QObject>
#include <QRect>

#include <limits>

namespace QtCharts {
// A forward declaration is enough for the pointer member and spares users of this header the
// QtCharts includes.
class QChart;
}

class RptBandObject;
// The destructor deletes a cross-tab, so it has to stay in the source file that includes the full
// type.
class RptCrossTabObject;
class RptEngine;

// One field of a band: text, image, shape, line, diagram, barcode or cross-tab.
// Scripts see the properties and invokable methods.
class JOL_REPORTENGINE_EXPORT RptFieldObject : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString value MEMBER value)
    Q_PROPERTY(QString name MEMBER name)
    Q_PROPERTY(int width READ getWidth WRITE setWidth)
    Q_PROPERTY(int height READ getHeight WRITE setHeight)
    Q_PROPERTY(int top READ getTop WRITE setTop)
    Q_PROPERTY(int left READ getLeft WRITE setLeft)
    Q_PROPERTY(bool visible MEMBER visible)
    Q_PROPERTY(int rotate MEMBER rotate)
    Q_PROPERTY(QColor fontColor MEMBER fontColor)
    Q_PROPERTY(QColor backgroundColor MEMBER backgroundColor)
    Q_PROPERTY(QColor borderTop MEMBER borderTop)
    Q_PROPERTY(QColor borderBottom MEMBER borderBottom)
    Q_PROPERTY(QColor borderLeft MEMBER borderLeft)
    Q_PROPERTY(QColor borderRight MEMBER borderRight)
    Q_PROPERTY(int borderWidth MEMBER borderWidth)

public:
    explicit RptFieldObject(QObject *parent = nullptr);
    ~RptFieldObject() override;

    // Reads a field node (any child node of a band; a non-element reads as all absent).
    void loadFromXML(const QDomElement &element);

    Q_INVOKABLE int recNo() const { return m_recNo; }
    Q_INVOKABLE void setVisible(bool value) { visible = value; }
    // Moves the right edge and leaves the left one alone: left 10 and width 5 give a right edge of
    // 14.
    Q_INVOKABLE void setWidth(int value) { geometry.setRight(edge(geometry.left(), qint64(value) - 1)); }
    Q_INVOKABLE int getWidth() const { return edge(geometry.right(), 1 - qint64(geometry.left())); }
    Q_INVOKABLE void setHeight(int value) { geometry.setBottom(edge(geometry.top(), qint64(value) - 1)); }
    Q_INVOKABLE int getHeight() const { return edge(geometry.bottom(), 1 - qint64(geometry.top())); }
    // QRect::setTop keeps the bottom edge, so the height changes too: top 10 and height 20 end at
    // 29, and setTop(15) leaves a height of 15. To move a field, set the height again afterwards;
    // setLeft acts likewise on the width.
    Q_INVOKABLE void setTop(int value) { geometry.setTop(value); }
    Q_INVOKABLE int getTop() const { return geometry.top(); }
    Q_INVOKABLE void setLeft(int value) { geometry.setLeft(value); }
    Q_INVOKABLE int getLeft() const { return geometry.left(); }

    bool isVisible() const { return visible; }
    // True for a field with a matrixOwner, not for the field that holds the cross-tab in crossTab.
    bool isCrossTabCell() const { return matrixOwner != nullptr; }
    void setRecNo(int value) { m_recNo = value; }
    void setPageTop(int value) { pageTop = value; }
    void setName(const QString &value);
    void setBackgroundColor(const QColor &color);
    // Applies the engine's highlighting of every aspect to font and colours.
    void applyHighlighting();
    GraphDataList chartData() const;
    void setChartData(const GraphDataList &data);
    QString toHTML();

    QString name;
    QString value;
    QRect geometry;
    QColor borderTop = Qt::black;
    QColor borderBottom = Qt::black;
    QColor borderLeft = Qt::black;
    QColor borderRight = Qt::black;
    QColor borderColor = Qt::black;
    QColor fontColor = Qt::black;
    QColor backgroundColor = Qt::white;
    int renderingMode = 0;
    int borderWidth = 1;
    bool autoHeight = false;
    bool textWrap = false;
    int rotate = 0;
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;
    QString borderStyle;
    QFont font;
    // Has to be crossTab whenever crossTab is set, or the destructor leaves that object alone.
    RptName::FieldType type = RptName::label;
    QString format;
    QString input_format;
    QString highlighting;
    QString imgFormat;
    QString printing = QStringLiteral("1");
    int barcodeType = 0;
    int barcodeFrameType = 0;
    int barcodeHeight = 0;
    int ignoreAspectRatio = 0;
    // The decoded bytes, not the Base64 text of the template; empty when the field has no picture.
    QByteArray picture;
    // May be null; toHTML then skips the automatic height.
    RptBandObject *band = nullptr;
    RptCrossTabObject *matrixOwner = nullptr;
    // Null until a diagram is loaded, and replaced by a new object on each buildChart.
    QtCharts::QChart *chart = nullptr;
    int lineStartX = 0;
    int lineEndX = 0;
    int lineStartY = 0;
    int lineEndY = 0;
    bool arrowStart = false;
    bool arrowEnd = false;
    RptCrossTabObject *crossTab = nullptr;
    // Colours as loaded, without highlighting. Code that changes a field's colour for good has to
    // set these as well.
    QColor baseFontColor = Qt::black;
    QColor baseBackgroundColor = Qt::white;
    int reportPage = 0;
    int pageTop = 0;
    RptEngine *report = nullptr;
    bool visible = true;

    // a + b, held to the int range: templates and scripts may give any sizes.
    static int edge(qint64 a, qint64 b)
    {
        // With 64-bit operands the sum of two int-sized values cannot overflow before it is
        // bounded: 2147483640 + 99 gives 2147483647 instead of wrapping to a negative number.
        return int(qBound<qint64>(std::numeric_limits<int>::min(), a + b, std::numeric_limits<int>::max()));
    }

private:
    void buildChart(const QDomElement &element);

    int m_recNo = 0;
};
