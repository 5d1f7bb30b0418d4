/*
 * Holds the unit's run files as rows for a view, keeping for each both a display text and the raw
 * byte count. A new file list replaces the rows in one model reset, while single edits and
 * removals go through the matching change notifications so that attached views stay in step. Runs
 * are looked up by name with a linear search that size queries and removal share. Row numbers
 * shift on a reload or removal, so a name is the steadier key.
 */
#include "device/runslistdata.h"

#include "device/unitvalues.h"

#include <QJsonObject>

#include <algorithm>

RunsListData::RunsListData(QObject *parent)
    : QAbstractListModel(parent)
{
}

int RunsListData::rowCount(const QModelIndex &parent) const
{
    // Rows have no children; answering the row count under a row would make every row look
    // like a parent of the whole list to a view or a model checker.
    return parent.isValid() ? 0 : m_runs.size();
}

QVariant RunsListData::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() < 0 || index.row() >= m_runs.size())
        return QVariant();
    const RunEntry &run = m_runs.at(index.row());
    switch (role) {
    case RunSelected:
        return run.selected;
    case RunName:
        return run.name;
    case RunSize:
        return run.size;
    case DownloadProgress:
        return run.progress;
    default:
        return QVariant();
    }
}

bool RunsListData::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!index.isValid() || index.row() < 0 || index.row() >= m_runs.size())
        return false;
    RunEntry &run = m_runs[index.row()];
    switch (role) {
    case RunSelected:
        run.selected = value.toBool();
        break;
    case RunName:
        run.name = value.toString();
        break;
    case RunSize:
        run.size = value.toString();
        break;
    case DownloadProgress:
        run.progress = value.toDouble();
        break;
    default:
        break;
    }
    // An empty role list tells views that any role of the row may have changed.
    Q_EMIT dataChanged(index, index, {});
    return true;
}

QHash<int, QByteArray> RunsListData::roleNames() const
{
    static const QHash<int, QByteArray> roles {{RunSelected, QByteArrayLiteral("runSelected")},
                                               {RunName, QByteArrayLiteral("runName")},
                                               {RunSize, QByteArrayLiteral("runSize")},
                                               {DownloadProgress, QByteArrayLiteral("downloadProgress")}};
    return roles;
}

void RunsListData::fromJson(const QJsonArray &fileList)
{
    // The old rows may only go inside the reset bracket, since views drop their indexes on these
    // signals.
    beginResetModel();
    m_runs.clear();
    QVector<RunEntry> rows;
    rows.reserve(fileList.size());
    for (const QJsonValue &v : fileList) {
        const QJsonObject entry = v.toObject();
        RunEntry run;
        run.name = UnitValues::text(entry, QStringLiteral("name"));
        const qint64 bytes = UnitValues::integer64(entry, QStringLiteral("size"));
        // Converting the count back and comparing it catches a number the conversion altered: 12.5
        // equals no whole number, so bytes stays -1 and the text becomes "-".
        if (entry.value(QStringLiteral("size")).isDouble() && bytes >= 0
            && double(bytes) == entry.value(QStringLiteral("size")).toDouble())
            run.bytes = bytes;
        // A size that is not a count of bytes (missing, text, fractional, negative, beyond
        // range) is shown as unknown rather than as a made-up figure.
        run.size = formatSize(run.bytes);
        rows.append(run);
    }
    // A stable sort leaves names that differ only in case in the order the unit sent them.
    std::stable_sort(rows.begin(), rows.end(), [](const RunEntry &a, const RunEntry &b) {
        return QString::compare(a.name, b.name, Qt::CaseInsensitive) < 0;
    });
    m_runs = rows;
    endResetModel();
}

qint64 RunsListData::listedSize(const QString &name) const
{
    // Answers from the raw count, so a display text changed through setData has no effect here.
    const int row = indexOfRun(name);
    return row >= 0 ? m_runs.at(row).bytes : -1;
}

int RunsListData::indexOfRun(const QString &name) const
{
    for (int i = 0; i < m_runs.size(); ++i) {
        // The match is exact in case, unlike the sort, and the first of several equal names wins.
        if (m_runs.at(i).name == name)
            return i;
    }
    return -1;
}

QStringList RunsListData::selectedRunNames() const
{
    QStringList names;
    for (const RunEntry &run : m_runs) {
        if (run.selected)
            names << run.name;
    }
    return names;
}

void RunsListData::removeRun(const QString &name)
{
    const int row = indexOfRun(name);
    if (row < 0)
        return;
    // The announced range is inclusive at both ends, so passing the row twice means one row; it
    // must be announced before the vector changes.
    beginRemoveRows(QModelIndex(), row, row);
    m_runs.removeAt(row);
    endRemoveRows();
}

void RunsListData::clearRuns()
{
    beginResetModel();
    m_runs.clear();
    endResetModel();
}

QString RunsListData::formatSize(qint64 bytes)
{
    if (bytes < 0)
        return QStringLiteral("-");
    const double b = double(bytes);
    if (bytes < 1024)
        return QString::number(b, 'f', 2) + QStringLiteral(" B");
    // The unit is chosen before rounding: 1536 bytes give "1.50 KB", while 1048575 is still under
    // the limit and rounds up to "1024.00 KB".
    if (bytes < 1048576)
        return QString::number(b / 1024.0, 'f', 2) + QStringLiteral(" KB");
    if (bytes < 1073741824)
        return QString::number(b / 1048576.0, 'f', 2) + QStringLiteral(" MB");
    return QString::number(b / 1073741824.0, 'f', 2) + QStringLiteral(" GB");
}
