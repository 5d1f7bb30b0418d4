/*
 * Turns each call from QML into a request to the installed UserPrompts, converting between the
 * file addresses QML uses and the local paths the prompts use.
 */
#include "core/qmlprompts.h"

#include "core/userprompts.h"

QmlPrompts::QmlPrompts(QObject *parent) : QObject(parent) {}

bool QmlPrompts::askWarning(const QString &title, const QString &text) const
{
    UserPrompts::Message question;
    question.title = title;
    question.text = text;
    question.icon = UserPrompts::Icon::Warning;
    question.buttons = UserPrompts::Buttons::YesNo;
    return UserPrompts::current().ask(question);
}

void QmlPrompts::tellWarning(const QString &text) const
{
    UserPrompts::current().tell(text, UserPrompts::Icon::Warning);
}

QUrl QmlPrompts::askOpenFile(const QString &title, const QUrl &folder, const QString &filter) const
{
    UserPrompts::FileRequest request;
    request.title = title;
    // An address that does not name a local file, an empty one included, proposes no path at all.
    request.proposedPath = folder.isLocalFile() ? folder.toLocalFile() : QString();
    request.filter = filter;
    const QString path = UserPrompts::current().askOpenPath(request);
    return path.isEmpty() ? QUrl() : QUrl::fromLocalFile(path);
}
