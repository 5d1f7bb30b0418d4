#pragma once

#include <QImage>

class QQuickWindow;

namespace JolShots {
// Picture of a whole window, pop-ups and overlay included, rendered through the scene graph
// (the offscreen platform's backing store cannot be read back). Empty on failure.
QImage grabWindow(QQuickWindow *window, int timeoutMs = 5000);
} // namespace JolShots
