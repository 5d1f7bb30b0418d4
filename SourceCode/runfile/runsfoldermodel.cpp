#include "runfile/runsfoldermodel.h"

#include "runfile/runcontroller.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFutureWatcher>
#include <QSet>
#include <QThreadPool>
#include <QtConcurrent>

#include <algorithm>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

namespace {
// Changes of a folder come in bursts (a copy, a download writing its file): read once after
// the burst.
constexpr int RereadDelayMs = 150;

// The program's one exception to computing on the global pool (see main.cpp): folders are
// read on threads of their own, since the pool may be busy for seconds with the calculations of
// a run being opened and a folder read may block on a slow disk or share meanwhile.
QThreadPool *listingPool()
{
    static QThreadPool *pool = [] {
        auto *threads = new QThreadPool(QCoreApplication::instance());
        threads->setMaxThreadCount(2);
        return threads;
    }();
    return pool;
}

QSet<QString> namesOf(const QVector<RunsFolderModel::Entry> &entries)
{
    QSet<QString> names;
    names.reserve(entries.size());
    for (const RunsFolderModel::Entry &entry : entries)
        names.insert(entry.name);
    return names;
}
} // namespace

RunsFolderModel::RunsFolderModel(QObject *parent)
    : QAbstractListModel(parent)
{
    m_rereadTimer.setSingleShot(true);
    connect(&m_rereadTimer, &QTimer::timeout, this, &RunsFolderModel::startReading);
    connect(&m_watcher, &QFileSystemWatcher::directoryChanged, this, [this] {
        if (!m_rereadTimer.isActive())
            m_rereadTimer.start(RereadDelayMs);
    });
    connect(&m_ancestorWatcher, &QFileSystemWatcher::directoryChanged, this, &RunsFolderModel::ancestorChanged);
    connect(this, &QAbstractItemModel::rowsInserted, this, &RunsFolderModel::countChanged);
    connect(this, &QAbstractItemModel::rowsRemoved, this, &RunsFolderModel::countChanged);
    connect(this, &QAbstractItemModel::modelReset, this, &RunsFolderModel::countChanged);
}

QStringList RunsFolderModel::runFileFilters()
{
    QStringList filters;
    for (const QString &suffix : RunController::runFileSuffixes())
        filters.append(QLatin1Char('*') + suffix);
    const QString olderRuns = QStringLiteral("*.hvr");
    if (!filters.contains(olderRuns))
        filters.insert(qMin(1, filters.size()), olderRuns);
    return filters;
}

void RunsFolderModel::setFolder(const QUrl &folder)
{
    // Only local folders are shown; their address is rebuilt from the local path, so every
    // spelling of one folder is one value.
    const QString localPath = folder.isLocalFile() ? QDir::cleanPath(folder.toLocalFile()) : QString();
    const QUrl normalised = localPath.isEmpty() ? folder : QUrl::fromLocalFile(localPath);
    if (normalised == m_folder)
        return;
    m_folder = normalised;
    m_localPath = localPath;
    Q_EMIT folderChanged();
    startReading();
}

QUrl RunsFolderModel::parentFolder() const
{
    if (m_localPath.isEmpty() || QDir(m_localPath).isRoot())
        return QUrl();
    return QUrl::fromLocalFile(QFileInfo(m_localPath).path());
}

void RunsFolderModel::setNameFilters(const QStringList &filters)
{
    if (filters == m_nameFilters)
        return;
    m_nameFilters = filters;
    Q_EMIT nameFiltersChanged();
    startReading();
}

void RunsFolderModel::setShowDirsFirst(bool dirsFirst)
{
    if (dirsFirst == m_showDirsFirst)
        return;
    m_showDirsFirst = dirsFirst;
    Q_EMIT showDirsFirstChanged();
    startReading();
}

void RunsFolderModel::setStatus(Status status)
{
    if (status == m_status)
        return;
    m_status = status;
    Q_EMIT statusChanged();
}

void RunsFolderModel::setFolderState(FolderState state)
{
    if (state == m_folderState)
        return;
    m_folderState = state;
    Q_EMIT folderStateChanged();
}

QString RunsFolderModel::pathSignature() const
{
    if (m_localPath.isEmpty())
        return QString();
    const QFileInfo info(m_localPath);
    if (!info.exists())
        return QStringLiteral("none");
    if (!info.isDir())
        return QStringLiteral("file");
    // Which folder: another one put at the path is another file-system object.
#ifdef Q_OS_UNIX
    struct stat st;
    if (::stat(QFile::encodeName(m_localPath).constData(), &st) == 0)
        return QStringLiteral("folder %1:%2").arg(quint64(st.st_dev)).arg(quint64(st.st_ino));
#endif
    return QStringLiteral("folder ") + QString::number(info.birthTime().toMSecsSinceEpoch());
}

void RunsFolderModel::watchAncestors()
{
    QStringList wanted;
    if (!m_localPath.isEmpty()) {
        QString dir = QFileInfo(m_localPath).absolutePath();
        for (;;) {
            if (QFileInfo(dir).isDir())
                wanted.append(dir);
            const QString up = QFileInfo(dir).absolutePath();
            if (up == dir)
                break;
            dir = up;
        }
    }
    if (m_ancestorWatcher.directories() == wanted)
        return;
    if (!m_ancestorWatcher.directories().isEmpty())
        m_ancestorWatcher.removePaths(m_ancestorWatcher.directories());
    if (!wanted.isEmpty())
        m_ancestorWatcher.addPaths(wanted);
}

void RunsFolderModel::ancestorChanged()
{
    if (m_localPath.isEmpty() || pathSignature() == m_listedSignature)
        return;
    // The watches follow the folders they were set on, wherever those went: they are set
    // again on what is at the paths now, before the folder is read again (gone: no rows), so
    // that no change after the reading goes unseen.
    if (!m_watcher.directories().isEmpty())
        m_watcher.removePaths(m_watcher.directories());
    if (QFileInfo(m_localPath).isDir())
        m_watcher.addPath(m_localPath);
    if (!m_ancestorWatcher.directories().isEmpty())
        m_ancestorWatcher.removePaths(m_ancestorWatcher.directories());
    watchAncestors();
    m_listedSignature = pathSignature();
    startReading();
}

RunsFolderModel::Listing RunsFolderModel::readFolder(const QString &path, const QStringList &nameFilters,
                                                     bool dirsFirst)
{
    Listing listing;
    listing.path = path;
    listing.nameFilters = nameFilters;
    listing.dirsFirst = dirsFirst;
    const QDir dir(path);
    listing.exists = dir.exists();
    if (!listing.exists) {
        listing.notAFolder = QFileInfo::exists(path);
        return listing;
    }
    // Folders pass whatever their name; hidden entries stay hidden.
    const QDir::Filters filter = QDir::AllDirs | QDir::Files | QDir::NoDotAndDotDot | QDir::CaseSensitive;
    const QDir::SortFlags sort = dirsFirst ? QDir::Name | QDir::DirsFirst : QDir::Name;
    const QFileInfoList infos = dir.entryInfoList(nameFilters, filter, sort);
    listing.entries.reserve(infos.size());
    for (const QFileInfo &info : infos)
        listing.entries.append({info.fileName(), info.filePath(), info.isDir()});
    return listing;
}

void RunsFolderModel::startReading()
{
    m_rereadTimer.stop();
    const quint64 generation = ++m_generation;
    if (m_localPath.isEmpty()) {
        applyListing(Listing());
        setStatus(Null);
        setFolderState(Unread);
        return;
    }
    setStatus(Loading);
    auto *reading = new QFutureWatcher<Listing>(this);
    connect(reading, &QFutureWatcherBase::finished, this, [this, reading, generation] {
        reading->deleteLater();
        // A later change of folder, filters or contents has started a newer reading.
        if (generation != m_generation)
            return;
        applyListing(reading->result());
        setStatus(Ready);
    });
    reading->setFuture(QtConcurrent::run(listingPool(), &RunsFolderModel::readFolder, m_localPath,
                                         m_nameFilters, m_showDirsFirst));
}

void RunsFolderModel::watchFolder(const Listing &listing)
{
    const QStringList watched = m_watcher.directories();
    if (listing.exists && watched == QStringList{listing.path})
        return;
    if (!watched.isEmpty())
        m_watcher.removePaths(watched);
    if (listing.exists)
        m_watcher.addPath(listing.path);
}

void RunsFolderModel::applyListing(const Listing &listing)
{
    watchFolder(listing);
    watchAncestors();
    if (!listing.path.isEmpty()) {
        m_listedSignature = pathSignature();
        setFolderState(listing.exists ? Present : listing.notAFolder ? NotAFolder : Missing);
    }
    const bool sameQuestion = !m_listedPath.isEmpty() && listing.path == m_listedPath
        && listing.nameFilters == m_listedFilters && listing.dirsFirst == m_listedDirsFirst;
    if (sameQuestion && mergeListing(listing.entries))
        return;
    beginResetModel();
    m_entries = listing.entries;
    m_listedPath = listing.path;
    m_listedFilters = listing.nameFilters;
    m_listedDirsFirst = listing.dirsFirst;
    endResetModel();
}

bool RunsFolderModel::mergeListing(const QVector<Entry> &fresh)
{
    const QSet<QString> oldNames = namesOf(m_entries);
    const QSet<QString> freshNames = namesOf(fresh);
    // Both lists are in the same order: walk them together, dropping rows that went and
    // inserting rows that came. An entry present in both but out of step (a file replaced by a
    // folder of the same name) cannot be done that way.
    int row = 0;
    int next = 0;
    while (row < m_entries.size() || next < fresh.size()) {
        if (row < m_entries.size() && next < fresh.size() && m_entries.at(row).name == fresh.at(next).name
            && m_entries.at(row).isDir == fresh.at(next).isDir) {
            ++row;
            ++next;
        } else if (row < m_entries.size() && !freshNames.contains(m_entries.at(row).name)) {
            // Neighbouring rows that went, in one step.
            int last = row;
            while (last + 1 < m_entries.size() && !freshNames.contains(m_entries.at(last + 1).name))
                ++last;
            beginRemoveRows(QModelIndex(), row, last);
            m_entries.erase(m_entries.begin() + row, m_entries.begin() + last + 1);
            endRemoveRows();
        } else if (next < fresh.size() && !oldNames.contains(fresh.at(next).name)) {
            int end = next + 1;
            while (end < fresh.size() && !oldNames.contains(fresh.at(end).name))
                ++end;
            const int added = end - next;
            beginInsertRows(QModelIndex(), row, row + added - 1);
            m_entries.insert(m_entries.begin() + row, added, Entry());
            std::copy(fresh.cbegin() + next, fresh.cbegin() + end, m_entries.begin() + row);
            endInsertRows();
            row += added;
            next = end;
        } else {
            return false;
        }
    }
    return true;
}

int RunsFolderModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_entries.size();
}

QVariant RunsFolderModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() < 0 || index.row() >= m_entries.size())
        return QVariant();
    const Entry &entry = m_entries.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
    case FileNameRole:
        return entry.name;
    case FilePathRole:
        return entry.path;
    case FileUrlRole:
        return QUrl::fromLocalFile(entry.path);
    case FileIsDirRole:
        return entry.isDir;
    default:
        return QVariant();
    }
}

QHash<int, QByteArray> RunsFolderModel::roleNames() const
{
    return {{FileNameRole, "fileName"}, {FilePathRole, "filePath"}, {FileUrlRole, "fileUrl"},
            {FileIsDirRole, "fileIsDir"}};
}

QVariant RunsFolderModel::get(int index, const QString &roleName) const
{
    const int role = roleNames().key(roleName.toUtf8(), -1);
    if (role < 0)
        return QVariant();
    return data(this->index(index), role);
}
