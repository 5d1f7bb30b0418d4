#pragma once

#include <QAbstractListModel>
#include <QFileSystemWatcher>
#include <QStringList>
#include <QTimer>
#include <QUrl>
#include <QVector>

// The entries of one local folder for the runs browser: its sub-folders and the files that
// match the name filters, sorted by name. The folder is read on a pool thread, so a big or
// slow folder never holds the window, and it is read again when its entries change.
// Everything inside works on local paths; addresses are made with QUrl::fromLocalFile, so a
// folder or file whose name holds "#", "?", "%" or blanks lists and opens like any other.
class RunsFolderModel : public QAbstractListModel
{
    Q_OBJECT
    // The folder shown, as a file address; anything else shows nothing.
    Q_PROPERTY(QUrl folder READ folder WRITE setFolder NOTIFY folderChanged)
    // Address of the folder above, empty at the top of the file system.
    Q_PROPERTY(QUrl parentFolder READ parentFolder NOTIFY folderChanged)
    // Wildcard patterns files must match ("*.jol"), case-sensitive; folders always pass.
    // Empty: every file.
    Q_PROPERTY(QStringList nameFilters READ nameFilters WRITE setNameFilters NOTIFY nameFiltersChanged)
    Q_PROPERTY(bool showDirsFirst READ showDirsFirst WRITE setShowDirsFirst NOTIFY showDirsFirstChanged)
    // The patterns of the files the browser offers: the reader's suffixes and the older
    // ".hvr", which is listed so that choosing it tells the user why it cannot be read.
    Q_PROPERTY(QStringList runFileFilters READ runFileFilters CONSTANT)
    Q_PROPERTY(Status status READ status NOTIFY statusChanged)
    Q_PROPERTY(int count READ rowCount NOTIFY countChanged)
    // What the last reading found at the folder's path: a folder, nothing, or a file.
    Q_PROPERTY(FolderState folderState READ folderState NOTIFY folderStateChanged)

public:
    enum Status { Null, Ready, Loading };
    Q_ENUM(Status)
    enum FolderState { Unread, Present, Missing, NotAFolder };
    Q_ENUM(FolderState)

    enum Roles { FileNameRole = Qt::UserRole + 1, FilePathRole, FileUrlRole, FileIsDirRole };

    struct Entry
    {
        QString name;
        QString path;
        bool isDir = false;
    };

    // One reading of a folder, with what it was read for.
    struct Listing
    {
        QString path;
        QStringList nameFilters;
        bool dirsFirst = false;
        bool exists = false;
        bool notAFolder = false; // something else than a folder is at the path
        QVector<Entry> entries;
    };

    explicit RunsFolderModel(QObject *parent = nullptr);

    QUrl folder() const { return m_folder; }
    void setFolder(const QUrl &folder);
    QUrl parentFolder() const;
    QStringList nameFilters() const { return m_nameFilters; }
    void setNameFilters(const QStringList &filters);
    bool showDirsFirst() const { return m_showDirsFirst; }
    void setShowDirsFirst(bool dirsFirst);
    Status status() const { return m_status; }
    FolderState folderState() const { return m_folderState; }
    static QStringList runFileFilters();

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QHash<int, QByteArray> roleNames() const override;

    // The value of a role ("fileName", "fileIsDir" ...) of a row; undefined out of range.
    Q_INVOKABLE QVariant get(int index, const QString &roleName) const;

    // Reads a folder as the model shows it. Blocking: runs on a pool thread.
    static Listing readFolder(const QString &path, const QStringList &nameFilters, bool dirsFirst);

Q_SIGNALS:
    void folderChanged();
    void nameFiltersChanged();
    void showDirsFirstChanged();
    void statusChanged();
    void countChanged();
    void folderStateChanged();

private:
    void setStatus(Status status);
    void setFolderState(FolderState state);
    void watchFolder(const Listing &listing);
    // A folder renamed, moved or deleted together with a folder above it tells its own watch
    // nothing: the folders above it are watched, and what is at the folder's path looked at
    // when one of them changes.
    void watchAncestors();
    void ancestorChanged();
    // What is at the folder's path now: whether it is a folder, and which one.
    QString pathSignature() const;
    void startReading();
    void applyListing(const Listing &listing);
    // Turns the rows into the new listing with row insertions and removals, so views keep
    // their place; false when the order changed in a way that needs a reset.
    bool mergeListing(const QVector<Entry> &fresh);

    QUrl m_folder;
    QString m_localPath;
    QStringList m_nameFilters;
    bool m_showDirsFirst = false;
    Status m_status = Null;
    FolderState m_folderState = Unread;

    // What the rows were read for: a reading for anything else replaces them whole.
    QString m_listedPath;
    QStringList m_listedFilters;
    bool m_listedDirsFirst = false;
    QVector<Entry> m_entries;

    quint64 m_generation = 0;
    QFileSystemWatcher m_watcher;
    QFileSystemWatcher m_ancestorWatcher;
    QString m_listedSignature; // pathSignature() when the rows were read
    // Gathers the bursts of changes a copy or a download makes into one reading.
    QTimer m_rereadTimer;
};
