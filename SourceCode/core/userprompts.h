#pragma once

#include <QString>

// The one way the program asks or tells the user something: file paths to save or open,
// yes/no questions and messages. The application installs its dialog implementation at
// start-up; tests install one that answers from a script. With none installed every question
// is declined and messages go to the log, as fits a program without a window.
class UserPrompts
{
public:
    // Same codes as the message icons of the main window.
    enum class Icon { None = 0, Information = 1, Warning = 2, Critical = 3, Question = 4 };

    struct FileRequest
    {
        QString title;
        QString proposedPath; // a folder, or a folder and a proposed file name
        QString filter;       // "Name (*.ext1 *.ext2)"
    };

    virtual ~UserPrompts();

    // Local path chosen, empty when the user cancelled.
    virtual QString askSavePath(const FileRequest &request) = 0;
    virtual QString askOpenPath(const FileRequest &request) = 0;
    // No is the default answer.
    virtual bool askYesNo(const QString &title, const QString &text) = 0;
    virtual void tell(const QString &text, Icon icon) = 0;

    // The installed implementation (never null).
    static UserPrompts &current();
    // Installs an implementation (not owned; null restores the declining fallback) and
    // returns the one installed before.
    static UserPrompts *install(UserPrompts *prompts);
};
