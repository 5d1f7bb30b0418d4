#pragma once

#include "feed-server/feedserver.h"
#include "update/updatenetwork.h"
#include "update/updatesettings.h"
#include "update/updateui.h"
#include "support/scriptedprompts.h"

#include <QList>
#include <QSettings>
#include <QStringList>
#include <QTemporaryDir>
#include <QUrl>


// The self-update's desktop for tests: records what it opened and the quit requests. Its boxes
// go to `prompts`, which accepts every message and answers every question No unless the test
// says otherwise.
class FakeUpdateUi : public UpdateDesktop
{
public:
    FakeUpdateUi()
    {
        setCurrent(this);
        prompts.acceptEveryTell();
        prompts.answerEveryYesNo(false);
    }
    ~FakeUpdateUi() override
    {
        setCurrent(nullptr);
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
        boxesBeforeQuit = messages().size();
    }

    // Every box shown so far, questions and messages, in order.
    QList<UserPrompts::Message> messages() const
    {
        QList<UserPrompts::Message> out;
        for (const ScriptedPrompts::Asked &a : prompts.asked())
            out << a.message;
        return out;
    }
    // Texts of every box shown so far, main and informative, for quick checks.
    QStringList texts() const
    {
        QStringList out;
        for (const UserPrompts::Message &m : messages())
            out << m.text + QLatin1Char('|') + m.informativeText;
        return out;
    }

    ScriptedPrompts prompts;
    QList<QUrl> openedUrls;
    QStringList openedInstallers;
    bool openInstallerResult = true;
    int quitRequests = 0;
    int boxesBeforeQuit = -1; // boxes shown when the last quit was asked for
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
