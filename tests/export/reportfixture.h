#pragma once

// Stand-ins for the report pages: a visible window whose items carry the eleven object names
// that the report export grabs, each filled with its own colour.

#include "export/reportpages.h"

#include <QColor>
#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>

namespace ReportFixture {

// "GpsView" first, then the pages in report order.
inline QStringList objectNames()
{
    QStringList names{ReportPages::gpsObjectName()};
    for (const auto &page : ReportPages::pages)
        names.append(QString::fromLatin1(page.objectName));
    return names;
}

inline QList<QColor> colours()
{
    return {QColor(255, 0, 0),   QColor(0, 200, 0),   QColor(0, 0, 255),   QColor(255, 200, 0),
            QColor(255, 0, 255), QColor(0, 200, 255), QColor(128, 0, 0),   QColor(0, 100, 0),
            QColor(0, 0, 128),   QColor(128, 128, 0), QColor(128, 0, 128)};
}

inline QColor colourOf(const QString &objectName)
{
    return colours().value(objectNames().indexOf(objectName));
}

// A picture of the named item as the grab would give it.
inline QImage imageOf(const QString &objectName)
{
    QImage image(76, 103, QImage::Format_ARGB32);
    image.fill(colourOf(objectName));
    return image;
}

// The QML window: the items in a grid, page-shaped like the report's image field.
inline QByteArray windowQml()
{
    QByteArray qml = "import QtQuick 2.15\nimport QtQuick.Window 2.15\n"
                     "Window { visible: true; width: 900; height: 400\n Grid { columns: 6\n";
    const QStringList names = objectNames();
    const QList<QColor> cols = colours();
    for (int i = 0; i < names.size(); ++i)
        qml += QStringLiteral("  Rectangle { objectName: \"%1\"; width: 76; height: 103; color: \"%2\" }\n")
                   .arg(names[i], cols[i].name())
                   .toUtf8();
    qml += " }\n}\n";
    return qml;
}

// Whether two colours are alike (PDF images may be compressed with loss).
inline bool near(const QColor &a, const QColor &b, int tolerance = 48)
{
    return qAbs(a.red() - b.red()) <= tolerance && qAbs(a.green() - b.green()) <= tolerance
           && qAbs(a.blue() - b.blue()) <= tolerance;
}

} // namespace ReportFixture
