#pragma once

#include "core/userprompts.h"

#include <QObject>

// The application's prompts: Qt dialogs, always shown on the GUI thread. A question from
// another thread waits for its answer there (a blocking queued call), so it must never come
// from a task the GUI thread is itself waiting for. A message never waits off the GUI thread.
// Plain messages (a text and an icon) go to the main window's message box through
// `mainWindowMessage` once the application has connected it; the others get a box of their own.
class DialogPrompts final : public QObject, public UserPrompts
{
    Q_OBJECT

public:
    using UserPrompts::tell;

    QString askSavePath(const FileRequest &request) override;
    QString askOpenPath(const FileRequest &request) override;
    bool ask(const Message &question) override;
    Choice askSaveDiscardCancel(const Message &question) override;
    void tell(const Message &message) override;

Q_SIGNALS:
    // Emitted on the telling thread; icon codes as UserPrompts::Icon.
    void mainWindowMessage(const QString &text, int icon);
};
