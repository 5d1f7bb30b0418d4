/*
 * Implements the prompts with modal Qt dialogs. Each request is wrapped in a lambda and passed to
 * onGuiThread, which runs it there and hands the answer back, so callers on any thread see a plain
 * blocking call.
 */
#include "core/dialogprompts.h"

#include <QCoreApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QMetaObject>
#include <QThread>

#include <utility>

namespace {
// Runs f on the GUI thread and returns its result.
template <typename F>
auto onGuiThread(F f) -> decltype(f())
{
    QCoreApplication *app = QCoreApplication::instance();
    // A blocking queued call to the current thread would deadlock, so the GUI thread calls f
    // directly; without an application object there is no thread to hand it to.
    if (!app || QThread::currentThread() == app->thread())
        return f();
    decltype(f()) result{};
    // Capturing by reference works because this thread stays blocked until f has finished.
    QMetaObject::invokeMethod(app, [&] { result = f(); }, Qt::BlockingQueuedConnection);
    return result;
}

QMessageBox::Icon boxIcon(UserPrompts::Icon icon)
{
    switch (icon) {
    case UserPrompts::Icon::Information: return QMessageBox::Information;
    case UserPrompts::Icon::Warning: return QMessageBox::Warning;
    case UserPrompts::Icon::Critical: return QMessageBox::Critical;
    case UserPrompts::Icon::Question: return QMessageBox::Question;
    case UserPrompts::Icon::None: break;
    }
    return QMessageBox::NoIcon;
}
} // namespace

QString DialogPrompts::askSavePath(const FileRequest &request)
{
    return onGuiThread([&] {
        return QFileDialog::getSaveFileName(nullptr, request.title, request.proposedPath, request.filter);
    });
}

QString DialogPrompts::askOpenPath(const FileRequest &request)
{
    return onGuiThread([&] {
        return QFileDialog::getOpenFileName(nullptr, request.title, request.proposedPath, request.filter);
    });
}

bool DialogPrompts::askYesNo(const QString &title, const QString &text)
{
    return onGuiThread([&] {
        // No is the default button, and any result other than Yes counts as false.
        return QMessageBox::question(nullptr, title, text, QMessageBox::Yes | QMessageBox::No,
                                     QMessageBox::No)
               == QMessageBox::Yes;
    });
}

void DialogPrompts::tell(const QString &text, Icon icon)
{
    onGuiThread([&] {
        QMessageBox box(boxIcon(icon), QCoreApplication::applicationName(), text, QMessageBox::Ok);
        box.exec();
        // The value is unused; onGuiThread needs a non-void result to store.
        return true;
    });
}
