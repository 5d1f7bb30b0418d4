/*
 * Builds the widget tree of the download dialog and fills in its translated texts. The dialog
 * calls setupUi once, on a widget that has no layout yet, and then reaches the labels, bar and
 * buttons through the public pointers. No signals are connected here, so the buttons do nothing
 * until the owner of the form connects them.
 */
#pragma once

#include <QCoreApplication>
#include <QFont>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QProgressBar>
#include <QPushButton>
#include <QSizePolicy>
#include <QSpacerItem>
#include <QVBoxLayout>
#include <QWidget>

// Form of the download dialog: icon on the left, progress texts and bar on the right, the
// Open and Stop buttons below.
class Ui_Downloader
{
public:
    // These pointers are null until setupUi has run. They do not own what they point to: the
    // widgets and layouts belong to the dialog's tree and go with it, so none may be used after
    // the dialog is destroyed.
    QVBoxLayout *verticalLayout = nullptr;
    QWidget *widget = nullptr;
    QHBoxLayout *horizontalLayout = nullptr;
    QLabel *updater_icon = nullptr;
    QWidget *progressFrame = nullptr;
    QVBoxLayout *verticalLayout_2 = nullptr;
    QLabel *downloadLabel = nullptr;
    QProgressBar *progressBar = nullptr;
    QLabel *timeLabel = nullptr;
    QWidget *buttonFrame = nullptr;
    QHBoxLayout *horizontalLayout_2 = nullptr;
    QSpacerItem *horizontalSpacer = nullptr;
    QPushButton *openButton = nullptr;
    QPushButton *stopButton = nullptr;

    void setupUi(QWidget *Downloader)
    {
        // A name the caller has already given the dialog is kept.
        if (Downloader->objectName().isEmpty())
            Downloader->setObjectName(QStringLiteral("Downloader"));
        // Blocks input to the application's other windows while the dialog is open. Qt applies a
        // modality change only when a window is next shown, so it is set before that.
        Downloader->setWindowModality(Qt::ApplicationModal);
        // Of the 464 pixels, the outer margins take 24 and the icon at least 96, which leaves up
        // to 344 for the progress column. Its bar needs 320, plus the margins the style gives that
        // column.
        Downloader->resize(464, 168);
        Downloader->setSizePolicy(QSizePolicy(QSizePolicy::Minimum, QSizePolicy::Minimum));

        verticalLayout = new QVBoxLayout(Downloader);
        verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
        verticalLayout->setSpacing(0);
        verticalLayout->setContentsMargins(12, 12, 12, 12);

        widget = new QWidget(Downloader);
        widget->setObjectName(QStringLiteral("widget"));
        horizontalLayout = new QHBoxLayout(widget);
        horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
        horizontalLayout->setSpacing(0);
        horizontalLayout->setContentsMargins(0, 0, 0, 0);

        updater_icon = new QLabel(widget);
        updater_icon->setObjectName(QStringLiteral("updater_icon"));
        updater_icon->setMinimumSize(96, 96);
        updater_icon->setPixmap(QPixmap(QStringLiteral(":/icons/update.png")));
        horizontalLayout->addWidget(updater_icon);

        progressFrame = new QWidget(widget);
        progressFrame->setObjectName(QStringLiteral("progressFrame"));
        verticalLayout_2 = new QVBoxLayout(progressFrame);
        verticalLayout_2->setObjectName(QStringLiteral("verticalLayout_2"));
        verticalLayout_2->setSpacing(0);

        downloadLabel = new QLabel(progressFrame);
        downloadLabel->setObjectName(QStringLiteral("downloadLabel"));
        QFont bold;
        bold.setBold(true);
        downloadLabel->setFont(bold);
        verticalLayout_2->addWidget(downloadLabel);

        progressBar = new QProgressBar(progressFrame);
        progressBar->setObjectName(QStringLiteral("progressBar"));
        progressBar->setMinimumWidth(320);
        // A new progress bar starts below its minimum and shows no percentage; setting 0 makes it
        // start at 0%.
        progressBar->setValue(0);
        progressBar->setInvertedAppearance(false);
        verticalLayout_2->addWidget(progressBar);

        timeLabel = new QLabel(progressFrame);
        timeLabel->setObjectName(QStringLiteral("timeLabel"));
        verticalLayout_2->addWidget(timeLabel);

        horizontalLayout->addWidget(progressFrame);
        verticalLayout->addWidget(widget);

        buttonFrame = new QWidget(Downloader);
        buttonFrame->setObjectName(QStringLiteral("buttonFrame"));
        horizontalLayout_2 = new QHBoxLayout(buttonFrame);
        horizontalLayout_2->setObjectName(QStringLiteral("horizontalLayout_2"));
        horizontalLayout_2->setContentsMargins(12, 12, 12, 12);
        // Takes up the spare width, so both buttons stay at their natural size on the right. The
        // layout owns the spacer, which has no parent widget.
        horizontalSpacer = new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum);
        horizontalLayout_2->addItem(horizontalSpacer);
        openButton = new QPushButton(buttonFrame);
        openButton->setObjectName(QStringLiteral("openButton"));
        horizontalLayout_2->addWidget(openButton);
        stopButton = new QPushButton(buttonFrame);
        stopButton->setObjectName(QStringLiteral("stopButton"));
        horizontalLayout_2->addWidget(stopButton);
        verticalLayout->addWidget(buttonFrame);

        // Has to come last, because it writes to labels and buttons created above.
        retranslateUi(Downloader);
    }

    // Can be called again after a language change, but that also puts the time label back to its
    // starting text, so a running download has to write its remaining time again.
    void retranslateUi(QWidget *Downloader)
    {
        Downloader->setWindowTitle(QCoreApplication::translate("Downloader", "Updater"));
        updater_icon->setText(QString());
        downloadLabel->setText(QCoreApplication::translate("Downloader", "Downloading updates"));
        timeLabel->setText(QCoreApplication::translate("Downloader", "Time remaining: 0 minutes"));
        openButton->setText(QCoreApplication::translate("Downloader", "Open"));
        stopButton->setText(QCoreApplication::translate("Downloader", "Stop"));
    }
};

namespace Ui {
// Adds nothing to the form; it only makes it available as Ui::Downloader, apart from the dialog
// class of the same name.
class Downloader : public Ui_Downloader
{
};
} // namespace Ui
