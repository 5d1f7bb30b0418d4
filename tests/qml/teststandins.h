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
    // The root object as the program reaches it, to compare with what QML sees.
    Q_INVOKABLE QObject *rootObject() const;
    QString artifactDir() const;
};

// Shared singletons the interface documents bind to (Palette, CppUiLogic, JolSettings) that
// the program does not register yet get small test doubles, so the documents load. Once the
// program registers the real ones, nothing is added here.
void registerMissingSharedSingletons();

// Selection ratios and clipboard of the UI-logic singleton, as far as the documents use them.
class UiLogicDouble : public QObject
{
    Q_OBJECT
    Q_PROPERTY(double selectionFrom MEMBER m_selectionFrom NOTIFY selectionFromChanged)
    Q_PROPERTY(double selectionTo MEMBER m_selectionTo NOTIFY selectionToChanged)
    Q_PROPERTY(double selectionFromAxis MEMBER m_selectionFromAxis NOTIFY selectionFromAxisChanged)
    Q_PROPERTY(double selectionToAxis MEMBER m_selectionToAxis NOTIFY selectionToAxisChanged)

public:
    using QObject::QObject;
    Q_INVOKABLE void copyToClipboard(const QString &str);

Q_SIGNALS:
    void selectionFromChanged();
    void selectionToChanged();
    void selectionFromAxisChanged();
    void selectionToAxisChanged();

private:
    double m_selectionFrom = 0.0;
    double m_selectionTo = 1.0;
    double m_selectionFromAxis = 0.0;
    double m_selectionToAxis = 1.0;
};
