#include "charts/labelwidths.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QScreen>
#include <QHash>

#include <vector>

namespace {

// The widths measured in one font. Tick texts follow the window, so a table that grows past
// its bound starts again rather than keep every text ever shown.
struct FontWidths
{
    QFont font;
    // Metrics without a paint device follow the primary screen's resolution.
    qreal dpi;
    QHash<QString, qreal> advances;
    QHash<QString, int> wholeAdvances;
};

constexpr int MaxTexts = 4096;
// Charts use a handful of fonts (the application's and a label font per pixel size).
constexpr size_t MaxFonts = 16;

qreal screenDpi()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    return screen ? screen->logicalDotsPerInchY() : 0.0;
}

FontWidths &widthsFor(const QFont &font)
{
    // A painter's thread (a report page) measures with its own table.
    thread_local std::vector<FontWidths> tables;
    const qreal dpi = screenDpi();
    for (FontWidths &table : tables) {
        if (table.dpi == dpi && table.font == font)
            return table;
    }
    if (tables.size() >= MaxFonts)
        tables.clear();
    tables.push_back({font, dpi, {}, {}});
    return tables.back();
}

template<typename Width, typename Measure>
Width lookUp(QHash<QString, Width> &table, const QString &text, const Measure &measure)
{
    const auto found = table.constFind(text);
    if (found != table.constEnd())
        return found.value();
    if (table.size() >= MaxTexts)
        table.clear();
    const Width width = measure();
    table.insert(text, width);
    return width;
}

} // namespace

namespace LabelWidths {

qreal advance(const QFont &font, const QString &text)
{
    FontWidths &widths = widthsFor(font);
    return lookUp(widths.advances, text, [&] { return QFontMetricsF(font).horizontalAdvance(text); });
}

int wholeAdvance(const QFont &font, const QString &text)
{
    FontWidths &widths = widthsFor(font);
    return lookUp(widths.wholeAdvances, text, [&] { return QFontMetrics(font).horizontalAdvance(text); });
}

} // namespace LabelWidths
