/*
 * Fills the gaps in the QML module JolTypes 1.0 with simple doubles. Each name is looked up first
 * and a double is made only if it is absent, so this must run after the program's own
 * registrations and before documents load. A second call adds nothing.
 */
#include "teststandins.h"

#include <QClipboard>
#include <QColor>
#include <QGuiApplication>
#include <QQmlEngine>
#include <QQmlPropertyMap>

void UiLogicDouble::copyToClipboard(const QString &str)
{
    QGuiApplication::clipboard()->setText(str, QClipboard::Clipboard);
}

namespace {
bool isRegistered(const char *name)
{
    // qmlTypeId gives -1 for an unknown name, while 0 is a valid id.
    return qmlTypeId("JolTypes", 1, 0, name) >= 0;
}

QQmlPropertyMap *paletteDouble()
{
    // Has no parent and is not deleted here, as a singleton instance must outlive the engine using
    // it.
    auto *palette = new QQmlPropertyMap;
    const QList<QPair<const char *, QColor>> colours = {
        {"background", QColor("#1e2228")},      {"secondBackground", QColor("#2a2f37")},
        {"contentBackground", QColor("#323843")}, {"accent", QColor("#f39c12")},
        {"grey", QColor("#5c636e")},            {"foreground", QColor("#eceff4")},
        {"none", QColor(Qt::transparent)},      {"warning", QColor("#e74c3c")},
        {"redOrigin", QColor("#c0392b")},       {"bestFitLine", QColor("#2ecc71")},
        {"lapSplits", QColor("#9b59b6")},       {"mapItemBorder", QColor("#ffffff")},
        {"run1", QColor("#3498db")},            {"run2", QColor("#e67e22")},
    };
    for (const auto &c : colours)
        palette->insert(QString::fromLatin1(c.first), c.second);
    return palette;
}
} // namespace

void registerMissingSharedSingletons()
{
    if (!isRegistered("Palette"))
        qmlRegisterSingletonInstance<QObject>("JolTypes", 1, 0, "Palette", paletteDouble());
    if (!isRegistered("CppUiLogic"))
        qmlRegisterSingletonInstance<QObject>("JolTypes", 1, 0, "CppUiLogic", new UiLogicDouble);
    if (!isRegistered("JolSettings")) {
        auto *settings = new QQmlPropertyMap;
        // The key is inserted even though empty, so a binding reads a string and not undefined.
        settings->insert(QStringLiteral("defaultRunsRootPath"), QString());
        qmlRegisterSingletonInstance<QObject>("JolTypes", 1, 0, "JolSettings", settings);
    }
}
