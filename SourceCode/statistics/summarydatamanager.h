#pragma once

#include <QObject>
#include <QString>

// Run-wide summary values; only the run name is filled until the summary is built.
class SummaryDataManager : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString runName READ runName WRITE setRunName NOTIFY runNameChanged)

public:
    explicit SummaryDataManager(QObject *parent = nullptr);

    QString runName() const;
    void setRunName(const QString &name);

Q_SIGNALS:
    void runNameChanged();

private:
    QString m_runName;
};
