#pragma once

#include <QObject>
#include <QStringList>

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
    QString artifactDir() const;
};
