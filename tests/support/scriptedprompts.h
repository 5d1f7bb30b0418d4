#pragma once

#include "core/userprompts.h"

#include <QMutex>
#include <QMutexLocker>
#include <QEventLoop>
#include <QQueue>
#include <QTimer>
#include <QTest>

// Prompts for tests: each question is answered from a queue the test fills beforehand, in
// order. A prompt the test did not expect (empty queue or another kind) fails the test and is
// declined; answers left over fail it too when the object goes. A test that expects any number
// of questions or messages of one kind says so with a standing answer; queued answers come
// first. Installs itself for its lifetime and puts back what was installed before.
// Thread-safe: workers ask and tell from their own threads.
class ScriptedPrompts final : public UserPrompts
{
public:
    enum class Kind { SavePath, OpenPath, YesNo, Tell, Form, Choice };

    struct Asked
    {
        Kind kind;
        FileRequest file; // for the path prompts
        QString title;    // for yes/no
        QString text;     // for yes/no and messages
        Icon icon = Icon::None;
        Message message;  // the whole box, for yes/no and messages
        QVariantMap form; // the values put up, for forms
    };

    // How a prompt nobody expected is reported; the default fails the running test.
    using FailureReport = void (*)(const char *message, const char *file, int line);
    static FailureReport &failureReport()
    {
        static FailureReport report = &QTest::qFail;
        return report;
    }

    ScriptedPrompts() : m_previous(UserPrompts::install(this)) {}
    ~ScriptedPrompts() override
    {
        UserPrompts::install(m_previous);
        if (!m_answers.isEmpty())
            failureReport()("Expected prompts never came", __FILE__, __LINE__);
    }

    // The answer to the next prompt: a path (empty = cancel), yes/no, or a message to accept.
    void expectSavePath(const QString &answer) { push({Kind::SavePath, answer, false}); }
    void expectOpenPath(const QString &answer) { push({Kind::OpenPath, answer, false}); }
    void expectYesNo(bool yes) { push({Kind::YesNo, {}, yes}); }
    // A yes/no question left open, the event loop running, until its asker withdraws it (the
    // question's withdrawal); it is then answered No. A question that has none, or is not
    // withdrawn within a minute, fails the test.
    void expectYesNoHeldUntilWithdrawn() { push({Kind::YesNo, {}, false, {}, Choice::Cancel, true}); }
    // How many held questions were withdrawn.
    int withdrawnQuestions() const
    {
        QMutexLocker lock(&m_mutex);
        return m_withdrawn;
    }
    void expectTell() { push({Kind::Tell, {}, false}); }
    // The answer to the next save, discard or cancel question.
    void expectChoice(Choice choice) { push({Kind::Choice, {}, false, {}, choice}); }
    // A form filled in: the values put up with `changes` applied; or a form cancelled.
    void expectFormFilled(const QVariantMap &changes) { push({Kind::Form, {}, true, changes}); }
    void expectFormCanceled() { push({Kind::Form, {}, false, {}}); }
    // Every yes/no question not answered from the queue gets this answer.
    void answerEveryYesNo(bool yes)
    {
        QMutexLocker lock(&m_mutex);
        m_standingYesNo = yes ? 1 : 0;
    }
    // Every save-path question not answered from the queue gets this path.
    void answerEverySavePath(const QString &path)
    {
        QMutexLocker lock(&m_mutex);
        m_standingSavePath = path;
        m_hasStandingSavePath = true;
    }
    // Every save, discard or cancel question not answered from the queue gets this answer.
    void answerEveryChoice(Choice choice)
    {
        QMutexLocker lock(&m_mutex);
        m_standingChoice = int(choice);
    }
    // Such questions are unexpected again.
    void stopAnsweringChoices()
    {
        QMutexLocker lock(&m_mutex);
        m_standingChoice = -1;
    }
    // Every message not expected through the queue is accepted.
    void acceptEveryTell()
    {
        QMutexLocker lock(&m_mutex);
        m_acceptEveryTell = true;
    }
    // Every form not answered from the queue is shown on the asker's own pop-up and waits for
    // its answer there, as in the application (tests that drive the pop-up's signals).
    void showEveryForm()
    {
        QMutexLocker lock(&m_mutex);
        m_showEveryForm = true;
    }
    // No standing yes/no answer any more: such questions are unexpected again.
    void stopAnsweringYesNo()
    {
        QMutexLocker lock(&m_mutex);
        m_standingYesNo = -1;
    }
    // Messages with the given icon, once recorded, are passed on to `next` too (the
    // application's own routing, say); null stops that.
    void forwardTellsTo(UserPrompts *next, Icon icon)
    {
        QMutexLocker lock(&m_mutex);
        m_forwardTells = next;
        m_forwardIcon = icon;
    }
    // The texts of the messages told so far, in order.
    QStringList told() const
    {
        QMutexLocker lock(&m_mutex);
        QStringList texts;
        for (const Asked &a : m_asked) {
            if (a.kind == Kind::Tell)
                texts << a.text;
        }
        return texts;
    }
    void clearAsked()
    {
        QMutexLocker lock(&m_mutex);
        m_asked.clear();
    }

    bool allAnswered() const
    {
        QMutexLocker lock(&m_mutex);
        return m_answers.isEmpty();
    }
    QList<Asked> asked() const
    {
        QMutexLocker lock(&m_mutex);
        return m_asked;
    }

    QString askSavePath(const FileRequest &request) override
    {
        return next(Asked{Kind::SavePath, request, {}, {}, Icon::None, {}, {}}).path;
    }
    QString askOpenPath(const FileRequest &request) override
    {
        return next(Asked{Kind::OpenPath, request, {}, {}, Icon::None, {}, {}}).path;
    }
    using UserPrompts::tell;
    Choice askSaveDiscardCancel(const Message &question) override
    {
        return next(Asked{Kind::Choice, {}, question.title, question.text, question.icon, question, {}}).choice;
    }
    bool ask(const Message &question) override
    {
        const Answer answer = next(Asked{Kind::YesNo, {}, question.title, question.text, question.icon, question, {}});
        if (!answer.held)
            return answer.yes;
        if (!question.withdrawal) {
            failureReport()("A question held open has no withdrawal", __FILE__, __LINE__);
            return false;
        }
        QEventLoop open;
        bool withdrawn = false;
        QObject::connect(question.withdrawal, &QuestionWithdrawal::withdrawn, &open, [&] {
            withdrawn = true;
            open.quit();
        });
        QTimer::singleShot(60000, &open, &QEventLoop::quit);
        open.exec();
        if (!withdrawn) {
            failureReport()("A question held open was never withdrawn", __FILE__, __LINE__);
            return false;
        }
        QMutexLocker lock(&m_mutex);
        ++m_withdrawn;
        return false;
    }
    FormAnswer askForm(const FormRequest &request) override
    {
        Asked asked{Kind::Form, {}, request.title, {}, Icon::None, {}, {}};
        asked.form = request.values;
        {
            QMutexLocker lock(&m_mutex);
            if (m_showEveryForm && (m_answers.isEmpty() || m_answers.head().kind != Kind::Form)) {
                m_asked.append(asked);
                lock.unlock();
                return UserPrompts::askForm(request);
            }
        }
        const Answer a = next(asked);
        FormAnswer answer;
        if (!a.yes) {
            answer.outcome = FormQuestion::Outcome::Canceled;
            return answer;
        }
        answer.outcome = FormQuestion::Outcome::Filled;
        answer.values = request.values;
        for (auto it = a.changes.cbegin(); it != a.changes.cend(); ++it)
            answer.values.insert(it.key(), it.value());
        return answer;
    }
    void tell(const Message &message) override
    {
        next(Asked{Kind::Tell, {}, message.title, message.text, message.icon, message, {}});
        UserPrompts *forward = nullptr;
        {
            QMutexLocker lock(&m_mutex);
            if (message.icon == m_forwardIcon)
                forward = m_forwardTells;
        }
        if (forward)
            forward->tell(message);
    }

private:
    struct Answer
    {
        Kind kind;
        QString path;
        bool yes;
        QVariantMap changes = {}; // forms
        Choice choice = Choice::Cancel;
        bool held = false; // yes/no: left open until withdrawn
    };

    void push(const Answer &answer)
    {
        QMutexLocker lock(&m_mutex);
        m_answers.enqueue(answer);
    }

    Answer next(const Asked &asked)
    {
        QMutexLocker lock(&m_mutex);
        m_asked.append(asked);
        if (m_answers.isEmpty() || m_answers.head().kind != asked.kind) {
            if (asked.kind == Kind::YesNo && m_standingYesNo >= 0)
                return {asked.kind, {}, m_standingYesNo == 1};
            if (asked.kind == Kind::SavePath && m_hasStandingSavePath)
                return {asked.kind, m_standingSavePath, false};
            if (asked.kind == Kind::Tell && m_acceptEveryTell)
                return {asked.kind, {}, true};
            if (asked.kind == Kind::Choice && m_standingChoice >= 0)
                return {asked.kind, {}, false, {}, Choice(m_standingChoice)};
            const QByteArray what = "Unexpected prompt: " + (asked.file.title + asked.title + asked.text).toUtf8();
            failureReport()(what.constData(), __FILE__, __LINE__);
            return {asked.kind, {}, false};
        }
        return m_answers.dequeue();
    }

    UserPrompts *m_previous = nullptr;
    mutable QMutex m_mutex;
    QQueue<Answer> m_answers;
    QList<Asked> m_asked;
    int m_withdrawn = 0;
    int m_standingYesNo = -1; // -1: none
    int m_standingChoice = -1; // -1: none
    bool m_acceptEveryTell = false;
    bool m_showEveryForm = false;
    QString m_standingSavePath;
    bool m_hasStandingSavePath = false;
    UserPrompts *m_forwardTells = nullptr;
    Icon m_forwardIcon = Icon::None;
};
