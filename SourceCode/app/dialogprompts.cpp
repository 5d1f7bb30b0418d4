#include "app/dialogprompts.h"

#include "core/filenames.h"

#include <QApplication>
#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>
#include <QMetaMethod>
#include <QMetaObject>
#include <QPointer>
#include <QThread>
#include <QWindow>

namespace {
bool onGuiThread()
{
    QCoreApplication *app = QCoreApplication::instance();
    return !app || QThread::currentThread() == app->thread();
}

// Runs f on the GUI thread and returns its result; the calling thread waits for it.
template <typename F>
auto answeredOnGuiThread(F f) -> decltype(f())
{
    if (onGuiThread())
        return f();
    decltype(f()) result{};
    QMetaObject::invokeMethod(QCoreApplication::instance(), [&] { result = f(); }, Qt::BlockingQueuedConnection);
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

QMessageBox::StandardButtons boxButtons(UserPrompts::Buttons buttons)
{
    switch (buttons) {
    case UserPrompts::Buttons::Ok: return QMessageBox::Ok;
    case UserPrompts::Buttons::Close: return QMessageBox::Close;
    case UserPrompts::Buttons::OkCancel: return QMessageBox::Ok | QMessageBox::Cancel;
    case UserPrompts::Buttons::YesNo: return QMessageBox::Yes | QMessageBox::No;
    case UserPrompts::Buttons::SaveDiscardCancel: return QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel;
    }
    return QMessageBox::Ok;
}

// Shows the box modally on the GUI thread; the button chosen (Cancel or No when none could be).
int execBoxButton(const UserPrompts::Message &message)
{
    // Without a widget application there is nobody to show a box to.
    if (!qobject_cast<QApplication *>(QCoreApplication::instance()))
        return message.buttons == UserPrompts::Buttons::YesNo ? QMessageBox::No : QMessageBox::Cancel;
    QMessageBox box(qobject_cast<QWidget *>(message.window));
    // A window of the QML interface is no widget: the box is made its transient child, so that
    // it shows above that window rather than behind it.
    if (auto *window = qobject_cast<QWindow *>(message.window)) {
        box.winId();
        if (box.windowHandle())
            box.windowHandle()->setTransientParent(window);
    }
    box.setIcon(boxIcon(message.icon));
    box.setWindowTitle(message.title.isEmpty() ? QCoreApplication::applicationName() : message.title);
    // Texts carry names from outside (runs, files, the unit's answers): shown as they are, never
    // taken for markup, unless the asker built rich text and escaped what came from outside. The
    // informative text has a label of its own, which would guess its format like any label.
    const Qt::TextFormat format = message.richText ? Qt::RichText : Qt::PlainText;
    box.setTextFormat(format);
    box.setText(message.text);
    box.setInformativeText(message.informativeText);
    if (auto *informative = box.findChild<QLabel *>(QStringLiteral("qt_msgbox_informativelabel")))
        informative->setTextFormat(format);
    box.setDetailedText(message.detailedText);
    box.setStandardButtons(boxButtons(message.buttons));
    if (message.buttons == UserPrompts::Buttons::YesNo)
        box.setDefaultButton(message.acceptByDefault ? QMessageBox::Yes : QMessageBox::No);
    else if (message.buttons == UserPrompts::Buttons::OkCancel)
        box.setDefaultButton(message.acceptByDefault ? QMessageBox::Ok : QMessageBox::Cancel);
    else if (message.buttons == UserPrompts::Buttons::SaveDiscardCancel)
        box.setDefaultButton(QMessageBox::Save);
    // A question with nothing left to decide closes, declined.
    if (message.withdrawal) {
        const int declined = message.buttons == UserPrompts::Buttons::YesNo ? QMessageBox::No : QMessageBox::Cancel;
        QObject::connect(message.withdrawal, &QuestionWithdrawal::withdrawn, &box, [&box, declined] { box.done(declined); });
    }
    return box.exec();
}

// Shows the box modally on the GUI thread; true when OK or Yes was chosen.
bool execBox(const UserPrompts::Message &message)
{
    const int chosen = execBoxButton(message);
    return chosen == QMessageBox::Ok || chosen == QMessageBox::Yes;
}
} // namespace

QString DialogPrompts::askSavePath(const FileRequest &request)
{
    return answeredOnGuiThread([&] {
        if (!qobject_cast<QApplication *>(QCoreApplication::instance()))
            return QString();
        // The dialog adds the filter's suffix to a name typed without one, so that its question
        // about replacing an existing file is asked about the file that will be written.
        QFileDialog dialog(nullptr, request.title, request.proposedPath, request.filter);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        dialog.setDefaultSuffix(FileNames::filterSuffixes(request.filter).value(0));
        if (dialog.exec() != QDialog::Accepted)
            return QString();
        return dialog.selectedFiles().value(0);
    });
}

QString DialogPrompts::askOpenPath(const FileRequest &request)
{
    return answeredOnGuiThread([&] {
        if (!qobject_cast<QApplication *>(QCoreApplication::instance()))
            return QString();
        return QFileDialog::getOpenFileName(nullptr, request.title, request.proposedPath, request.filter);
    });
}

bool DialogPrompts::ask(const Message &question)
{
    return answeredOnGuiThread([&] { return execBox(question); });
}

UserPrompts::Choice DialogPrompts::askSaveDiscardCancel(const Message &question)
{
    UserPrompts::Message box = question;
    box.buttons = Buttons::SaveDiscardCancel;
    const int chosen = answeredOnGuiThread([&] { return execBoxButton(box); });
    return chosen == QMessageBox::Save ? Choice::Save : chosen == QMessageBox::Discard ? Choice::Discard : Choice::Cancel;
}

void DialogPrompts::tell(const Message &message)
{
    if (message.isPlain() && isSignalConnected(QMetaMethod::fromSignal(&DialogPrompts::mainWindowMessage))) {
        Q_EMIT mainWindowMessage(message.text, int(message.icon));
        return;
    }
    if (onGuiThread()) {
        execBox(message);
        return;
    }
    // The teller goes on; the box comes up on the GUI thread when it is free.
    const QPointer<QObject> window(message.window);
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [message, window] {
            UserPrompts::Message shown = message;
            shown.window = window; // a window gone meanwhile leaves the box without owner
            execBox(shown);
        },
        Qt::QueuedConnection);
}
