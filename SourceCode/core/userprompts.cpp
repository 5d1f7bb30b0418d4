#include "core/userprompts.h"

#include <QAtomicPointer>
#include <QDebug>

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
} // namespace

UserPrompts::~UserPrompts() = default;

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
    return s_installed.fetchAndStoreOrdered(prompts);
}
