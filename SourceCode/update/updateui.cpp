/*
 * Sends desktop actions through one replaceable object and builds the message for problem boxes. A
 * static default serves whenever no replacement is set.
 */
#include "update/updateui.h"

#include <QCoreApplication>
#include <QDesktopServices>

namespace {
class SystemDesktop final : public UpdateDesktop
{
public:
    bool openUrl(const QUrl &url) override
    {
        return QDesktopServices::openUrl(url);
    }

    bool openInstaller(const QString &path) override
    {
        // fromLocalFile keeps characters such as # in the path from being read as URL syntax.
        return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
    }

    void quitApplication() override
    {
        QCoreApplication::quit();
    }
};

SystemDesktop s_system;
UpdateDesktop *s_current = nullptr;
} // namespace

UpdateDesktop::~UpdateDesktop() = default;

UserPrompts::Message problemMessage(UserPrompts::Icon icon, const QString &title, const QString &heading,
                                    const QString &reason, QObject *window)
{
    UserPrompts::Message message;
    message.icon = icon;
    message.title = title;
    message.richText = true;
    // The heading goes in unescaped, so markup in it takes effect; outside text belongs in the
    // reason.
    message.text = QStringLiteral("<h3>") + heading + QStringLiteral("</h3>");
    message.informativeText = plainForRichText(reason);
    message.window = window;
    return message;
}

UpdateDesktop *UpdateDesktop::current()
{
    return s_current ? s_current : &s_system;
}

void UpdateDesktop::setCurrent(UpdateDesktop *desktop)
{
    // Only the pointer is kept, so reset it before the replacement is destroyed.
    s_current = desktop;
}
