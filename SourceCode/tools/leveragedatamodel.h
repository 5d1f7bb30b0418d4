#pragma once

#include <QObject>

// Stand-in until leverage tables are built: one table of the leverage tool.
class LeverageDataModel : public QObject
{
    Q_OBJECT

public:
    explicit LeverageDataModel(QObject *parent = nullptr);

public Q_SLOTS:
    void loadDataIfFound();
};
