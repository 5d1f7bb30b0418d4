#pragma once

#include "core/settings.h"

#include <QSharedPointer>
#include <QSize>

class QCoreApplication;
class QString;
class QQmlApplicationEngine;

namespace App {
// The process-wide QML engine; its only owner, reset when the application is about to quit.
// Namespaced because Qt declares a global function of the same name.
extern QSharedPointer<QQmlApplicationEngine> qmlEngine;
} // namespace App

// Sets the C allocator's policy for the whole process; the first thing main does, before any
// thread allocates. Blocks of a megabyte and more become mappings of their own, as the series
// allocator's large blocks are (see there for why).
void tuneMemoryAllocator();
// Organisation, application, domain and version: the settings store is keyed by the first two,
// so every program that reads or writes the user's settings sets them through here.
void setApplicationIdentity();
// Empty log message pattern: nothing is printed unless the environment supplies a pattern.
// Critical and fatal messages still reach the standard error, so a start that fails says why.
void setupLogging();
// Which scene graph renderer draws the windows.
enum class SceneGraphChoice {
    Requested, // the user's QT_QUICK_BACKEND (or QMLSCENE_DEVICE): the toolkit applies it
    OpenGl,
    Software,
};
// The choice for a start, given the renderer the user asked for (empty when none) and the
// GL_RENDERER string of an OpenGL context made on the display (empty when none could be made).
// OpenGL drawn by the CPU (Mesa's llvmpipe, softpipe, swrast) costs far more memory than the
// software scene graph and shows a change later, since the charts are painted into images by the
// program itself and the scene graph only composites them: there the software renderer is used.
SceneGraphChoice sceneGraphChoice(const QString &requested, const QString &openGlRenderer);
// True when the renderer string names a CPU rasteriser rather than a graphics processor.
bool isSoftwareRasteriser(const QString &openGlRenderer);
// Applies sceneGraphChoice for this start, before the application object exists (main's
// arguments): on an X11 display of a machine without a graphics processor's device, a
// short-lived child process makes the OpenGL context and names its renderer, so that where the
// software renderer is chosen the program never loads the OpenGL driver (a CPU rasteriser's
// keeps about 55 MB resident). Decides nothing elsewhere, or when the child gives no answer:
// chooseSceneGraphBackend then decides in the process.
void chooseSceneGraphBackendEarly(int argc, char **argv);
// Applies sceneGraphChoice for this start, or the early decision when one was taken: without
// QT_QUICK_BACKEND, a display with no usable OpenGL driver or with only a CPU rasteriser gets
// the software renderer, a graphics processor keeps OpenGL. Call after the application object
// exists and before the first window. Returns true when it chose the software renderer.
bool chooseSceneGraphBackend();
// Adds the interface fonts of the resources; a refused font only costs a warning.
void loadApplicationFonts();
// The widgets the toolkit shows for the interface (the context menus' fallback where the
// system has no menus of its own, file and progress dialogs) take the interface's colours
// instead of the platform's light default. Nothing without a widget application.
void applyPaletteToWidgets();
// Tells the user, once at start, what the start found of the settings file: a file set aside,
// lines left out of a damaged one and where it is kept, settings that cannot be saved and why.
void tellSettingsProblems(const Settings::StoreCheck &check);
// Why the runs folder at that path cannot be shown (it does not exist, is a file, cannot be
// read); empty when it can.
QString runsFolderProblem(const QString &path);
// Tells the user, once at start, of a runs folder of the settings that cannot be shown: nothing
// is made at its path for it.
void tellRunsFolderProblem();
// About-to-quit handler: destroys the engine and with it every QML object.
void releaseQmlEngine();
// Connects the about-to-quit handlers: every question still waiting for the user is answered
// as cancelled (a read waiting for it ends, so the process can), then the engine is released.
void installQuitHandlers(QCoreApplication *app);

namespace SplashGeometry {
// Height of the splash image: 40 % of the available screen height, truncated.
int scaledHeight(int availableHeight);
// Screens above 100 logical DPI get the smaller version text and margin.
bool isSmallScreen(double logicalDpi);
int versionPointSize(double logicalDpi);
int versionMargin(double logicalDpi);
} // namespace SplashGeometry
