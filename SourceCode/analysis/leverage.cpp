#include "analysis/leverage.h"

#include "core/cppuilogic.h"
#include "core/propertyassign.h"
#include "core/settings.h"
#include "analysis/interpolationmodel.h"
#include "analysis/leveragedatamodel.h"

#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QUrl>

Leverage::Leverage(QObject *parent)
    : QObject(parent)
{
    setUpLeverageDir();
    for (auto &model : m_models)
        model = new LeverageDataModel(this);
    setCurrentModel(m_models[0]);
}

LeverageDataModel *Leverage::currentModel() const
{
    return readProperty(m_mutex, m_currentModel);
}

void Leverage::setCurrentModel(LeverageDataModel *model)
{
    assignProperty(m_mutex, this, m_currentModel, model, &Leverage::currentModelChanged);
}

LeverageDataModel *Leverage::model(int index) const
{
    return index >= 0 && index < TableCount ? m_models[size_t(index)] : nullptr;
}

LeverageCurve::Curve Leverage::wheelCurve() const
{
    const LeverageDataModel *table = currentModel();
    // A table set before any fit has no curve yet: the ratio stays in use.
    if (!table || !table->isSet())
        return {};
    return table->interpolationModel()->curve();
}

void Leverage::setUpLeverageDir()
{
    const QString root = Settings::instance()->defaultRunsRootPath();
    // Without a runs folder a relative path would land in the working directory.
    if (root.isEmpty()) {
        qWarning() << "Couldn't create leverage directory";
        return;
    }
    const QString folder = QDir(root).filePath(QStringLiteral("Leverage"));
    // Made only inside a runs folder that is there: a folder that is not (a drive not mounted, a
    // folder renamed since) is not made at its path, and the start says so to the user.
    if (!QFileInfo(folder).isDir() && (!QFileInfo(root).isDir() || !QDir(root).mkdir(QStringLiteral("Leverage"))))
        qWarning() << "Couldn't create leverage directory";
    CppUiLogic::instance()->setLeverageDirPath(QUrl::fromLocalFile(folder));
}

void Leverage::switchLeverageTo(int index)
{
    LeverageDataModel *table = model(index);
    if (!table)
        return;
    setCurrentModel(table);
    table->updateState();
}
