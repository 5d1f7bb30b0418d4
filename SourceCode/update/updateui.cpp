#include "update/updateui.h"

#include <QCoreApplication>
#include <QDesktopServices>

namespace {
class DesktopUserInterface final : public UpdateUserInterface
{
public:
    QMessageBox::StandardButton showMessage(const UpdateMessage &message) override
    {
        QMessageBox box(message.parent);
        box.setIcon(message.icon);
        if (!message.title.isEmpty())
            box.setWindowTitle(message.title);
        box.setTextFormat(message.textFormat);
        box.setText(message.text);
        box.setInformativeText(message.informativeText);
        box.setDetailedText(message.detailedText);
        box.setStandardButtons(message.buttons);
        if (message.defaultButton != QMessageBox::NoButton)
            box.setDefaultButton(message.defaultButton);
        return static_cast<QMessageBox::StandardButton>(box.exec());
    }

    bool openUrl(const QUrl &url) override
    {
        return QDesktopServices::openUrl(url);
    }

    bool openInstaller(const QString &path) override
    {
        return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
    }

    void quitApplication() override
    {
        QCoreApplication::quit();
    }
};

DesktopUserInterface s_desktop;
UpdateUserInterface *s_current = nullptr;
} // namespace

UpdateUserInterface::~UpdateUserInterface() = default;

UpdateMessage problemMessage(QMessageBox::Icon icon, const QString &title, const QString &heading,
                             const QString &reason, QWidget *parent)
{
    UpdateMessage message;
    message.icon = icon;
    message.title = title;
    message.textFormat = Qt::RichText;
    message.text = QStringLiteral("<h3>") + heading + QStringLiteral("</h3>");
    message.informativeText = plainForRichText(reason);
    message.parent = parent;
    return message;
}

UpdateUserInterface *UpdateUserInterface::current()
{
    return s_current ? s_current : &s_desktop;
}

void UpdateUserInterface::setCurrent(UpdateUserInterface *ui)
{
    s_current = ui;
}
