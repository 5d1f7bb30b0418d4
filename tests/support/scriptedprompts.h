#pragma once

#include "core/userprompts.h"

#include <QMutex>
#include <QMutexLocker>
#include <QQueue>
#include <QTest>

// Prompts for tests: each question is answered from a queue the test fills beforehand, in
// order. A prompt the test did not expect (empty queue or another kind) fails the test and is
// declined; answers left over fail it too when the object goes. Installs itself for its
// lifetime and puts back what was installed before.
class ScriptedPrompts final : public UserPrompts
{
public:
    enum class Kind { SavePath, OpenPath, YesNo, Tell };

    struct Asked
    {
        Kind kind;
        FileRequest file; // for the path prompts
        QString title;    // for yes/no
        QString text;     // for yes/no and messages
        Icon icon = Icon::None;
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
    void expectTell() { push({Kind::Tell, {}, false}); }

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
        return next(Asked{Kind::SavePath, request, {}, {}, Icon::None}).path;
    }
    QString askOpenPath(const FileRequest &request) override
    {
        return next(Asked{Kind::OpenPath, request, {}, {}, Icon::None}).path;
    }
    bool askYesNo(const QString &title, const QString &text) override
    {
        return next(Asked{Kind::YesNo, {}, title, text, Icon::None}).yes;
    }
    void tell(const QString &text, Icon icon) override { next(Asked{Kind::Tell, {}, {}, text, icon}); }

private:
    struct Answer
    {
        Kind kind;
        QString path;
        bool yes;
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
};
