#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QList>
#include <QMessageBox>
#include <QMetaObject>
#include <QPointer>
#include <QString>
#include <QTextDocument>

// Answers every message box the moment it shows (`answer`, else its first button) and keeps what
// its labels showed as the user reads it: a label's text taken as markup or not, as its format
// says (an automatic format guesses as Qt's labels do).
class BoxReader : public QObject
{
public:
    struct Shown
    {
        QString text;        // as read on the screen
        QString informative; // as read on the screen; empty without an informative text
        Qt::TextFormat format = Qt::AutoText;
        Qt::TextFormat informativeFormat = Qt::AutoText;
    };
    QList<Shown> shown;
    QMessageBox::StandardButton answer = QMessageBox::No;

    BoxReader() { qApp->installEventFilter(this); }
    ~BoxReader() override { qApp->removeEventFilter(this); }

    static QString onScreen(const QLabel *label)
    {
        const QString text = label->text();
        const Qt::TextFormat format = label->textFormat();
        if (format == Qt::PlainText || (format == Qt::AutoText && !Qt::mightBeRichText(text)))
            return text;
        QTextDocument document;
        document.setHtml(text);
        return document.toPlainText();
    }

    bool eventFilter(QObject *object, QEvent *event) override
    {
        auto *box = qobject_cast<QMessageBox *>(object);
        if (!box || event->type() != QEvent::Show)
            return false;
        Shown seen;
        if (auto *label = box->findChild<QLabel *>(QStringLiteral("qt_msgbox_label"))) {
            seen.text = onScreen(label);
            seen.format = label->textFormat();
        }
        if (auto *label = box->findChild<QLabel *>(QStringLiteral("qt_msgbox_informativelabel"))) {
            seen.informative = onScreen(label);
            seen.informativeFormat = label->textFormat();
        }
        shown << seen;
        const QPointer<QMessageBox> open(box);
        QMetaObject::invokeMethod(
            this,
            [open, chosen = answer] {
                if (!open)
                    return;
                QAbstractButton *button = open->button(chosen);
                (button ? button : open->buttons().value(0))->click();
            },
            Qt::QueuedConnection);
        return false;
    }
};
