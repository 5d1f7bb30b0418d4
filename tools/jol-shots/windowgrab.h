#pragma once

#include <QImage>
#include <QVariant>

#include <functional>

class QObject;
class QQuickWindow;
class QString;

namespace JolShots {
// Picture of a whole window, pop-ups and overlay included, rendered through the scene graph
// (the offscreen platform's backing store cannot be read back). Empty on failure.
QImage grabWindow(QQuickWindow *window, int timeoutMs = 5000);
// Grabs the window into a PNG at path and prints the path; false, with a message, on failure.
bool savePicture(QQuickWindow *window, const QString &path);
// Loads the program's main window (the QML engine and types made as the program's entry makes
// them) at that size; null, with a message, when it cannot be loaded.
QQuickWindow *loadMainWindow(int width, int height);
// Value of a QML expression in the scope of an item of the window (its ids and singletons);
// invalid when it fails.
QVariant evaluate(QObject *scope, const QString &expression);
// Runs the event loop for that long, so animations and layouts come to rest.
void settle(int ms);
// Runs the event loop until `done` holds; false after the time-out.
bool waitFor(const std::function<bool()> &done, int timeoutMs);
} // namespace JolShots
