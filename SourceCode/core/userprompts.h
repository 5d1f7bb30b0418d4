#pragma once

#include <QMutex>
#include <QString>
#include <QVariantMap>
#include <QWaitCondition>

#include <functional>

#include <QObject>

// A question that may lose its point while it is open (what it asks about ended meanwhile):
// the asker withdraws it, and its box closes as if declined (No, Cancel). GUI thread only.
class QuestionWithdrawal : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;
    void withdraw() { Q_EMIT withdrawn(); }

Q_SIGNALS:
    void withdrawn();
};

// A form of named values the user fills in on a pop-up of the interface (the notes a run
// lacks). The asker owns it and says how the pop-up is shown; the pop-up answers through
// fill() or cancel(). One question at a time.
class FormQuestion
{
public:
    enum class Outcome { Filled, Canceled, Withdrawn };

    // show: hands the values to the pop-up (a queued signal); it must never wait.
    explicit FormQuestion(std::function<void(const QVariantMap &values)> show);
    ~FormQuestion();
    FormQuestion(const FormQuestion &) = delete;
    FormQuestion &operator=(const FormQuestion &) = delete;

    // The program quits: every question waiting is answered as cancelled, and every question
    // asked later at once, so that no worker waits for a pop-up that is gone.
    static void cancelAll();

    // The pop-up has received the question now asked (GUI thread, before it can answer).
    void delivered();
    // The pop-up's answers. An answer with no question waiting, or to a question asked before
    // the one that waits, changes nothing: one answer ends one wait.
    void fill(const QVariantMap &values);
    void cancel();
    // Ends a wait without an answer: the asker no longer wants one (its read was replaced).
    void withdraw();

    // Shows the values and waits for the answer, unless `abandoned` (checked once no answer or
    // withdrawal can slip in) says the asker no longer wants one. `filled` gets the answer.
    Outcome showAndWait(const QVariantMap &values, const std::function<bool()> &abandoned, QVariantMap *filled);

private:
    void answer(Outcome outcome, const QVariantMap &values);
    void cancelForQuit();

    std::function<void(const QVariantMap &)> m_show;
    QMutex m_mutex;
    QWaitCondition m_answered;
    bool m_waiting = false;
    Outcome m_outcome = Outcome::Withdrawn;
    QVariantMap m_values;
    // Questions asked, and questions the pop-up has received: an answer given before the
    // pop-up received the question now waiting belongs to an earlier one.
    quint64 m_asked = 0;
    quint64 m_delivered = 0;
};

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
//   must therefore not ask; it takes the default answer.
class UserPrompts
{
public:
    // Same codes as the message icons of the main window.
    enum class Icon { None = 0, Information = 1, Warning = 2, Critical = 3, Question = 4 };
    // The buttons of a message: Ok or Close for what is told, OkCancel or YesNo for questions.
    enum class Buttons { Ok, Close, OkCancel, YesNo, SaveDiscardCancel };
    // The answers to a question with the buttons SaveDiscardCancel.
    enum class Choice { Save, Discard, Cancel };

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
        // Questions: closes the box, declined, when it withdraws the question.
        QuestionWithdrawal *withdrawal = nullptr;

        bool isPlain() const
        {
            return title.isEmpty() && informativeText.isEmpty() && detailedText.isEmpty() && !richText
                   && buttons == Buttons::Ok && !window && !withdrawal;
        }
    };

    // A form for the user to fill in, shown by the asker's own pop-up.
    struct FormRequest
    {
        QString title;                   // names the question in logs and test scripts
        QVariantMap values;              // each field with its value so far
        FormQuestion *form = nullptr;    // the pop-up that shows it and takes the answer
        std::function<bool()> abandoned; // the asker no longer wants an answer
    };
    struct FormAnswer
    {
        FormQuestion::Outcome outcome = FormQuestion::Outcome::Canceled;
        QVariantMap values; // when filled
    };

    virtual ~UserPrompts();

    // Local path chosen, empty when the user cancelled.
    virtual QString askSavePath(const FileRequest &request) = 0;
    virtual QString askOpenPath(const FileRequest &request) = 0;
    // A question (buttons OkCancel or YesNo): true for OK or Yes.
    virtual bool ask(const Message &question) = 0;
    // Unsaved work: save it, discard it, or cancel what was about to happen (the buttons are
    // SaveDiscardCancel whatever the message says). Without an implementation: Cancel, which
    // keeps everything as it is.
    virtual Choice askSaveDiscardCancel(const Message &question);
    virtual void tell(const Message &message) = 0;
    // A form shows on the asker's pop-up, which the interface provides with or without an
    // installed implementation: by default it is shown there and the asking thread waits for
    // its answer. Never asked from the GUI thread, nor from a task the GUI thread waits for.
    virtual FormAnswer askForm(const FormRequest &request);

    // The path to save a file to: askSavePath, with the name ending in a suffix of the request's
    // filter ("Name (*.ext)"), the first one added when the user typed none of them, and one
    // typed in other letter case spelled as the filter spells it (the program opens run files
    // by their exact suffix). A name changed that way which already exists is replaced only
    // when the user says so. Empty when cancelled.
    QString askSaveFile(const FileRequest &request);

    // The common forms: a yes/no question with No as the default answer, and a plain message.
    bool askYesNo(const QString &title, const QString &text);
    void tell(const QString &text, Icon icon);

    // The installed implementation (never null).
    static UserPrompts &current();
    // Installs an implementation (not owned; null restores the declining fallback) and
    // returns the one installed before.
    static UserPrompts *install(UserPrompts *prompts);
};
