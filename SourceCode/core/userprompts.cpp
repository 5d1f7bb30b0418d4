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
    bool askYesNo(const QString &title, const QString &) override
    {
        qInfo().noquote() << "No user to ask:" << title;
        return false;
    }
    void tell(const QString &text, Icon) override { qWarning().noquote() << text; }
};

DecliningPrompts s_declining;
QAtomicPointer<UserPrompts> s_installed;
} // namespace

UserPrompts::~UserPrompts() = default;

UserPrompts &UserPrompts::current()
{
    UserPrompts *installed = s_installed.loadAcquire();
    return installed ? *installed : s_declining;
}

UserPrompts *UserPrompts::install(UserPrompts *prompts)
{
    return s_installed.fetchAndStoreOrdered(prompts);
}
