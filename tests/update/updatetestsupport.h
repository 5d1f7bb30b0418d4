#pragma once

#include "feed-server/feedserver.h"
#include "update/updatenetwork.h"
#include "update/updatesettings.h"
#include "update/updateui.h"

#include <QList>
#include <QSettings>
#include <QStringList>
#include <QTemporaryDir>
#include <QUrl>

#include <functional>

// Answers the self-update's boxes from a script and records everything it asked for.
class FakeUpdateUi : public UpdateUserInterface
{
public:
    FakeUpdateUi()
    {
        setCurrent(this);
    }
    ~FakeUpdateUi() override
    {
        setCurrent(nullptr);
    }

    QMessageBox::StandardButton showMessage(const UpdateMessage &message) override
    {
        messages.append(message);
        if (responder)
            return responder(message);
        if (!answers.isEmpty())
            return answers.takeFirst();
        return defaultAnswer;
    }
    bool openUrl(const QUrl &url) override
    {
        openedUrls.append(url);
        return true;
    }
    bool openInstaller(const QString &path) override
    {
        openedInstallers.append(path);
        return openInstallerResult;
    }
    void quitApplication() override
    {
        ++quitRequests;
    }

    // Texts of every box shown so far, main and informative, for quick checks.
    QStringList texts() const
    {
        QStringList out;
        for (const UpdateMessage &m : messages)
            out << m.text + QLatin1Char('|') + m.informativeText;
        return out;
    }

    QList<UpdateMessage> messages;
    QList<QMessageBox::StandardButton> answers;
    QMessageBox::StandardButton defaultAnswer = QMessageBox::No;
    std::function<QMessageBox::StandardButton(const UpdateMessage &)> responder;
    QList<QUrl> openedUrls;
    QStringList openedInstallers;
    bool openInstallerResult = true;
    int quitRequests = 0;
};

namespace UpdateTest {
// Private settings store for the test process, and loopback http allowed: the feed server
// speaks plain http on 127.0.0.1.
inline void isolate(const QTemporaryDir &settingsDir)
{
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settingsDir.path());
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settingsDir.path());
    UpdateNetwork::setLoopbackHttpAllowed(true);
}

inline QString qs(const std::string &s)
{
    return QString::fromStdString(s);
}
} // namespace UpdateTest
