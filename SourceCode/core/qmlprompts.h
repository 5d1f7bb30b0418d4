#pragma once

#include <QObject>
#include <QString>
#include <QUrl>

// The user prompts as QML reaches them (singleton "Prompts"): the views ask their questions
// and choose their files through the one installed UserPrompts, as the C++ code does.
class QmlPrompts : public QObject
{
    Q_OBJECT

public:
    explicit QmlPrompts(QObject *parent = nullptr);

    // A warning with Yes and No, No by default; true for Yes.
    Q_INVOKABLE bool askWarning(const QString &title, const QString &text) const;
    // A warning message with OK, shown by the main window.
    Q_INVOKABLE void tellWarning(const QString &text) const;
    // An existing file to open, starting in a folder given as a file address; the file's
    // address, or an empty one when the user cancelled.
    Q_INVOKABLE QUrl askOpenFile(const QString &title, const QUrl &folder, const QString &filter) const;
};
