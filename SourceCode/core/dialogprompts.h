#pragma once

#include "core/userprompts.h"

// The application's prompts: Qt dialogs without parent window, always shown on the GUI thread.
// A call from another thread waits for the answer there, so it must never come from a task
// the GUI thread is itself waiting for.
class DialogPrompts final : public UserPrompts
{
public:
    QString askSavePath(const FileRequest &request) override;
    QString askOpenPath(const FileRequest &request) override;
    bool askYesNo(const QString &title, const QString &text) override;
    void tell(const QString &text, Icon icon) override;
};
