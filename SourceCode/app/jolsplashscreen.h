#pragma once

#include <QSplashScreen>

// Splash image with the application version drawn top right; it never shows a message.
class JolSplashScreen : public QSplashScreen
{
    Q_OBJECT

public:
    using QSplashScreen::QSplashScreen;

protected:
    void drawContents(QPainter *painter) override;
};
