#pragma once

#include <QObject>
#include <QStringList>
#include <QUrl>

// Test-side helpers reachable from the QML tests as the singleton TestSupport (module
// "JolTest" 1.0): the warnings logged so far, the folder for artifacts, the clipboard.
class TestSupport : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString artifactDir READ artifactDir CONSTANT)

public:
    using QObject::QObject;

    Q_INVOKABLE QStringList warnings() const;
    Q_INVOKABLE int warningCount() const;
    Q_INVOKABLE void clearWarnings();
    Q_INVOKABLE QString clipboardText() const;
    // Every QML document below a resource folder, as paths relative to it without ".qml".
    Q_INVOKABLE QStringList documentsIn(const QString &resourceFolder) const;
    // A shared singleton as the program reaches it through its instance function.
    Q_INVOKABLE QObject *programSingleton(const QString &qmlName) const;
    // Number of distinct colours of a saved picture; 0 when it cannot be read.
    Q_INVOKABLE int colourCount(const QString &imagePath) const;
    // Writes a generated run of a named generator kind (see jol-gen list) into dir, with the
    // given number of records; returns its path, empty on failure.
    Q_INVOKABLE QString writeRun(const QString &dir, const QString &baseName, const QString &kind,
                                 int samples = 2000) const;
    // A new empty folder below the test's temporary root, whose name may hold any character.
    Q_INVOKABLE QString makeFolder(const QString &relativePath) const;
    // The bytes of a file, as hexadecimal text (small files only).
    Q_INVOKABLE QString fileHex(const QString &path) const;
    Q_INVOKABLE qint64 fileSize(const QString &path) const;
    // Byte offset of the notes block of a run of a generator kind written with that many
    // records, -1 when it has none.
    Q_INVOKABLE qint64 notesOffset(const QString &kind, int samples = 2000) const;
    Q_INVOKABLE QUrl fileUrl(const QString &path) const;
    // Text of a file or resource (":/..." or "qrc:/...").
    Q_INVOKABLE QString readText(const QString &path) const;
    // Writes a picture of a whole window (its overlay and pop-ups included) to a PNG file.
    Q_INVOKABLE bool grabWindow(QObject *window, const QString &path) const;
    // Runs scripts/run.sh with the given arguments against this build, with the demo runs in
    // demoDir and the settings store this process uses; returns its exit code (-1: no start).
    Q_INVOKABLE int runScript(const QStringList &arguments, const QString &demoDir) const;
    // Removes a key from this process's settings store, on disk at once.
    Q_INVOKABLE void removeStoredSetting(const QString &key) const;
    QString artifactDir() const;
};
