#pragma once

#include <QString>

class QObject;

// The one way the program asks or tells the user something: file paths to save or open,
// yes/no (or OK/Cancel) questions and messages. The application installs its dialog
// implementation at start-up; tests install one that answers from a script. With none
// installed every question is declined and messages go to the log, as fits a program without
// a window.
//
// Threads: every prompt may be called from any thread; implementations are thread-safe.
// - `tell` never waits for the user off the GUI thread: the message is handed to the GUI
//   thread and the call returns, so a worker may tell whatever the GUI thread is doing.
// - A question asked off the GUI thread is marshalled to the GUI thread and the asking thread
//   waits there for the answer. That is the only way a worker waits for the user: no private
//   wait conditions or blocking calls of its own. A worker the GUI thread is itself waiting for
//   (the blocking read of a comparison run) must therefore not ask; it takes the default answer.
class UserPrompts
{
public:
    // Same codes as the message icons of the main window.
    enum class Icon { None = 0, Information = 1, Warning = 2, Critical = 3, Question = 4 };
    // The buttons of a message: Ok or Close for what is told, OkCancel or YesNo for questions.
    enum class Buttons { Ok, Close, OkCancel, YesNo };

    struct FileRequest
    {
        QString title;
        QString proposedPath; // a folder, or a folder and a proposed file name
        QString filter;       // "Name (*.ext1 *.ext2)"
    };

    // A message box. A message with a text and an icon only is shown by the main window; a
    // title, more text or an owner window ask for a box of its own.
    struct Message
    {
        QString text;
        Icon icon = Icon::None;
        QString title;           // empty: the application's name
        QString informativeText; // shown under the text
        QString detailedText;    // behind a "details" button
        bool richText = false;   // texts from outside must be escaped by the caller
        Buttons buttons = Buttons::Ok;
        bool acceptByDefault = false; // questions: Yes/OK is the default button, else No/Cancel
        QObject *window = nullptr;    // the window the box belongs to, if any

        bool isPlain() const
        {
            return title.isEmpty() && informativeText.isEmpty() && detailedText.isEmpty() && !richText
                   && buttons == Buttons::Ok && !window;
        }
    };

    virtual ~UserPrompts();

    // Local path chosen, empty when the user cancelled.
    virtual QString askSavePath(const FileRequest &request) = 0;
    virtual QString askOpenPath(const FileRequest &request) = 0;
    // A question (buttons OkCancel or YesNo): true for OK or Yes.
    virtual bool ask(const Message &question) = 0;
    virtual void tell(const Message &message) = 0;

    // The common forms: a yes/no question with No as the default answer, and a plain message.
    bool askYesNo(const QString &title, const QString &text);
    void tell(const QString &text, Icon icon);

    // The installed implementation (never null).
    static UserPrompts &current();
    // Installs an implementation (not owned; null restores the declining fallback) and
    // returns the one installed before.
    static UserPrompts *install(UserPrompts *prompts);
};
