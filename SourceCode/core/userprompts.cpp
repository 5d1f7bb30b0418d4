/*
 * Routes the program's questions to the installed UserPrompts, or to a fallback that declines and
 * logs, and lets a worker block on a form until it is answered. showAndWait raises m_waiting and
 * sleeps on the condition; an answer, a withdrawal or the quit stores the outcome, lowers
 * m_waiting and wakes it, under the question's own mutex.
 */
#include "core/userprompts.h"

#include "core/filenames.h"

#include <QAtomicPointer>
#include <QCoreApplication>
#include <QDebug>
#include <QSet>
#include <QThread>
#include <QFileInfo>

#include <utility>

namespace {
class DecliningPrompts final : public UserPrompts
{
public:
    QString askSavePath(const FileRequest &request) override
    {
        qInfo().noquote() << "No user to ask:" << request.title;
        return {};
    }
    QString askOpenPath(const FileRequest &request) override
    {
        qInfo().noquote() << "No user to ask:" << request.title;
        return {};
    }
    bool ask(const Message &question) override
    {
        qInfo().noquote() << "No user to ask:" << question.title << question.text;
        return false;
    }
    void tell(const Message &message) override
    {
        qWarning().noquote() << message.text << message.informativeText;
    }
};

DecliningPrompts s_declining;
QAtomicPointer<UserPrompts> s_installed;

// Every form question, for the quit to answer them. A question belongs to a run's notes and
// is made and destroyed with them on the application's thread, where the quit answers them
// too: the list is that thread's alone. The asking worker touches only the question's own
// state, under its mutex.
QSet<FormQuestion *> &forms()
{
    Q_ASSERT_X(!QCoreApplication::instance() || QThread::currentThread() == QCoreApplication::instance()->thread(),
               "FormQuestion", "form questions are listed on the application's thread only");
    static QSet<FormQuestion *> all;
    return all;
}
QAtomicInt s_quitting;
} // namespace

FormQuestion::FormQuestion(std::function<void(const QVariantMap &)> show)
    : m_show(std::move(show))
{
    forms().insert(this);
}

FormQuestion::~FormQuestion()
{
    forms().remove(this);
}

void FormQuestion::cancelAll()
{
    // Set before the loop so that no worker slips between the two: one that locks its mutex after
    // cancelForQuit reads the flag and returns, and one already past the flag check is found with
    // m_waiting set.
    s_quitting.storeRelease(1);
    for (FormQuestion *form : qAsConst(forms()))
        form->cancelForQuit();
}

void FormQuestion::cancelForQuit()
{
    QMutexLocker lock(&m_mutex);
    if (!m_waiting)
        return;
    m_waiting = false;
    m_outcome = Outcome::Canceled;
    m_values.clear();
    m_answered.wakeAll();
}

void FormQuestion::delivered()
{
    QMutexLocker lock(&m_mutex);
    ++m_delivered;
}

void FormQuestion::fill(const QVariantMap &values)
{
    answer(Outcome::Filled, values);
}

void FormQuestion::cancel()
{
    answer(Outcome::Canceled, {});
}

// Skips the delivery count that answer() checks, since the asker may give up before the pop-up has
// received the question.
void FormQuestion::withdraw()
{
    QMutexLocker lock(&m_mutex);
    if (!m_waiting)
        return;
    m_waiting = false;
    m_outcome = Outcome::Withdrawn;
    m_values.clear();
    m_answered.wakeAll();
}

void FormQuestion::answer(Outcome outcome, const QVariantMap &values)
{
    QMutexLocker lock(&m_mutex);
    // If a first question was withdrawn and a second asked, m_asked is 2 while m_delivered may
    // still be 1: a late fill for the first is dropped here, until delivered() brings the count to
    // 2.
    if (!m_waiting || m_delivered != m_asked)
        return;
    m_waiting = false;
    m_outcome = outcome;
    m_values = values;
    m_answered.wakeAll();
}

FormQuestion::Outcome FormQuestion::showAndWait(const QVariantMap &values, const std::function<bool()> &abandoned,
                                                QVariantMap *filled)
{
    // Held until the wait releases it, so a withdrawal falls either before the abandoned check or
    // after m_waiting is set. Both callbacks run under this lock and must not call back into the
    // question on this thread: the mutex is not recursive.
    QMutexLocker lock(&m_mutex);
    if (abandoned && abandoned())
        return Outcome::Withdrawn;
    // Nobody is left to answer.
    if (s_quitting.loadAcquire())
        return Outcome::Canceled;
    m_waiting = true;
    ++m_asked;
    m_show(values);
    // A condition can wake without an answer, so m_waiting decides.
    while (m_waiting)
        m_answered.wait(&m_mutex);
    // Empty after a cancel or withdrawal. The early returns above leave filled untouched.
    if (filled)
        *filled = std::exchange(m_values, {});
    return m_outcome;
}

UserPrompts::~UserPrompts() = default;

// DecliningPrompts inherits this, so a form reaches its pop-up even with nothing installed. A
// request without a form comes back as Canceled.
UserPrompts::FormAnswer UserPrompts::askForm(const FormRequest &request)
{
    FormAnswer answer;
    if (!request.form)
        return answer;
    answer.outcome = request.form->showAndWait(request.values, request.abandoned, &answer.values);
    return answer;
}

UserPrompts::Choice UserPrompts::askSaveDiscardCancel(const Message &question)
{
    qInfo().noquote() << "No user to ask:" << question.title << question.text;
    return Choice::Cancel;
}

QString UserPrompts::askSaveFile(const FileRequest &request)
{
    const QString chosen = askSavePath(request);
    if (chosen.isEmpty())
        return chosen;
    const QString path = FileNames::withFilterSuffix(chosen, request.filter);
    // An unchanged name is not asked about here; only a name the suffix step altered can hit a
    // file the user did not pick.
    if (path != chosen && QFileInfo::exists(path)) {
        Message question;
        question.title = request.title;
        question.text = QCoreApplication::translate("UserPrompts", "%1 already exists.\nDo you want to replace it?")
                            .arg(QFileInfo(path).fileName());
        question.icon = Icon::Warning;
        question.buttons = Buttons::YesNo;
        if (!ask(question))
            return QString();
    }
    return path;
}

bool UserPrompts::askYesNo(const QString &title, const QString &text)
{
    Message question;
    question.title = title;
    question.text = text;
    question.icon = Icon::Question;
    question.buttons = Buttons::YesNo;
    return ask(question);
}

void UserPrompts::tell(const QString &text, Icon icon)
{
    Message message;
    message.text = text;
    message.icon = icon;
    tell(message);
}

UserPrompts &UserPrompts::current()
{
    UserPrompts *installed = s_installed.loadAcquire();
    return installed ? *installed : s_declining;
}

UserPrompts *UserPrompts::install(UserPrompts *prompts)
{
    // The returned pointer may be null; passing it back to install() restores the fallback.
    return s_installed.fetchAndStoreOrdered(prompts);
}
