#pragma once

#include "core/userprompts.h"

#include <QString>
#include <QUrl>

class QObject;

// What the self-update asks of the desktop besides its boxes (which go through UserPrompts):
// opening pages and installers and quitting. The default uses the desktop's URL handler;
// tests install their own.
class UpdateDesktop
{
public:
    virtual ~UpdateDesktop();

    // Opens a web page in the browser; false when no handler took it.
    virtual bool openUrl(const QUrl &url) = 0;
    // Starts a verified installer with the desktop's handler; false when it could not be opened.
    virtual bool openInstaller(const QString &path) = 0;
    // Asks the application to quit (a declined mandatory update).
    virtual void quitApplication() = 0;

    // The one in use; never null.
    static UpdateDesktop *current();
    // Replaces it (not owned); nullptr restores the default.
    static void setCurrent(UpdateDesktop *desktop);
};

// The user-facing form of a text that comes from outside, for rich-text boxes.
inline QString plainForRichText(const QString &text)
{
    return text.toHtmlEscaped();
}

// A box telling the user something went wrong: a heading and the reason, which may come from
// outside and is escaped.
UserPrompts::Message problemMessage(UserPrompts::Icon icon, const QString &title, const QString &heading,
                                    const QString &reason, QObject *window = nullptr);
