/*
 * Creates four leverage tables as its own children and hands out the one that m_current selects.
 */
#include "tools/leverage.h"

#include "run/run.h"
#include "tools/leveragedatamodel.h"

Leverage::Leverage(Run *parent)
    : QObject(parent)
{
    for (auto &model : m_models)
        model = new LeverageDataModel(this);
}

LeverageDataModel *Leverage::currentModel() const
{
    return m_models[static_cast<size_t>(m_current)];
}
