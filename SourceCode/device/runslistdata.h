#pragma once

#include <QAbstractListModel>
#include <QJsonArray>
#include <QStringList>
#include <QVector>

// List model of the run files stored on the unit's memory card, filled from the unit's
// "fileList" array. Rows can be ticked from QML and carry a download progress. The role
// numbers are 0 to 3 because the connection manager writes the progress with role 3.
// GUI thread only.
class RunsListData : public QAbstractListModel
{
    Q_OBJECT

public:
    enum Roles {
        RunSelected = 0,
        RunName = 1,
        RunSize = 2,
        DownloadProgress = 3,
    };

    struct RunEntry {
        bool selected = false;
        QString name;
        QString size;
        qint64 bytes = -1; // the size the unit listed; -1 when it listed none
        double progress = 0.0;
    };

    explicit RunsListData(QObject *parent);

    // A flat list: the rows live under the root only.
    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role) override;
    QHash<int, QByteArray> roleNames() const override;

    // Replaces every row with the entries of the unit's file list, ordered by name without
    // regard to case; ticks and progress start afresh.
    void fromJson(const QJsonArray &fileList);
    int indexOfRun(const QString &name) const;
    // The size in bytes the unit listed for the run; -1 for a run not listed or listed without
    // a usable size.
    qint64 listedSize(const QString &name) const;
    QStringList selectedRunNames() const;
    void removeRun(const QString &name);
    void clearRuns();
    // "1023.00 B", "1.50 KB", "1024.00 KB", "3.00 GB": two decimals, binary multiples; "-" for a
    // negative count, which is no size.
    static QString formatSize(qint64 bytes);

private:
    QVector<RunEntry> m_runs;
};
