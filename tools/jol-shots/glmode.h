#pragma once

#include <QString>

class QObject;
class QQuickWindow;

namespace JolShots {
// Whether the command line asks for the OpenGL scene graph (--gl). Read before the application
// object exists, since the scene graph is chosen by the environment.
bool wantsGl(int argc, char *argv[]);

// Map pictures, taken through the OpenGL scene graph (the software one draws no map
// polylines): the map and altitude panel coloured by GPS speed, brakes and bottom-outs, and,
// for a run with at least two trigger times, the lap manager after "Apply" with a start line
// and a split drawn across the track. `page` is the inspection page with the run open.
bool takeMapPictures(QQuickWindow *window, QObject *page, const QString &outDir);
} // namespace JolShots
