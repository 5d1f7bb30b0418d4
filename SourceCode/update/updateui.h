#pragma once

#include <QMessageBox>
#include <QString>
#include <QUrl>

class QWidget;

// One message box of the self-update, described rather than built so that tests can answer it.
struct UpdateMessage
{
    QMessageBox::Icon icon = QMessageBox::Information;
    QString title;
    QString text;
    QString informativeText;
    QString detailedText;
    QMessageBox::StandardButtons buttons = QMessageBox::Ok;
    QMessageBox::StandardButton defaultButton = QMessageBox::NoButton;
    Qt::TextFormat textFormat = Qt::AutoText;
    QWidget *parent = nullptr;
};

// Everything the self-update asks of the user and the desktop. The default shows real modal
// boxes and uses the desktop's URL handler; tests install their own answers.
class UpdateUserInterface
{
public:
    virtual ~UpdateUserInterface();

    // Shows the box modally and returns the button chosen.
    virtual QMessageBox::StandardButton showMessage(const UpdateMessage &message) = 0;
    // Opens a web page in the browser; false when no handler took it.
    virtual bool openUrl(const QUrl &url) = 0;
    // Starts a verified installer with the desktop's handler; false when it could not be opened.
    virtual bool openInstaller(const QString &path) = 0;
    // Asks the application to quit (a declined mandatory update).
    virtual void quitApplication() = 0;

    // The interface in use; never null.
    static UpdateUserInterface *current();
    // Replaces it (not owned); nullptr restores the default.
    static void setCurrent(UpdateUserInterface *ui);
};

// The user-facing form of a text that comes from outside, for rich-text boxes.
inline QString plainForRichText(const QString &text)
{
    return text.toHtmlEscaped();
}

// A box telling the user something went wrong: a heading and the reason, which may come from
// outside and is escaped.
UpdateMessage problemMessage(QMessageBox::Icon icon, const QString &title, const QString &heading,
                             const QString &reason, QWidget *parent = nullptr);
