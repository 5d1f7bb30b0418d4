#include "tools/leveragedatamodel.h"

LeverageDataModel::LeverageDataModel(QObject *parent)
    : QObject(parent)
{
}

void LeverageDataModel::loadDataIfFound()
{
}
