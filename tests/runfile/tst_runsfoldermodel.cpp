/*
 * Exercises RunsFolderModel against real files in temporary folders and compares the names, order,
 * status and folder state it reports. The table-driven tests get their rows from a function with
 * the same name plus "_data". Tests that list a folder create the files first, set the options and
 * then the folder, and wait with QTRY_COMPARE, which runs the event loop until the value matches
 * or a timeout ends the test. Plain QCOMPARE marks what must already hold at that point. Helpers
 * in the unnamed namespace turn rows into comparable strings, create files and rebuild addresses.
 */
#include "runfile/runsfoldermodel.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

namespace {
// Names of the rows, folders marked with a trailing "/".
QStringList rows(const RunsFolderModel &model)
{
    QStringList names;
    for (int i = 0; i < model.rowCount(); ++i) {
        const QString name = model.get(i, QStringLiteral("fileName")).toString();
        // The slash lets one string comparison check the kind as well as the name: a folder "b"
        // gives "b/", a file "b" gives "b".
        names.append(model.get(i, QStringLiteral("fileIsDir")).toBool() ? name + QLatin1Char('/') : name);
    }
    return names;
}

// Creates the file, or empties an existing one, and writes one byte. A failed open skips the write
// and returns false; the QFile destructor closes the file on return, so it is complete on disk
// before the caller goes on.
bool touch(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write("x") == 1;
}

// The address as QML hands it over: the text of a file URL, parsed again.
QUrl asBoundText(const QString &localPath)
{
    // toString() keeps characters escaped that would change the meaning of the address, so "runs
    // #1" has its "#" written as %23 and parsing gives back the same path. Without that,
    // everything after "#" would become a fragment.
    return QUrl(QUrl::fromLocalFile(localPath).toString());
}
} // namespace

class TestRunsFolderModel : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void runFileFiltersFollowTheReader();
    void namesAsTheFileSystemSpellsThem_data();
    void namesAsTheFileSystemSpellsThem();
    void filtersAndOrder_data();
    void filtersAndOrder();
    void followsTheFolder();
    void latestFolderWins();
    void parentFolder_data();
    void parentFolder();
    void folderGoneOrReplaced_data();
    void folderGoneOrReplaced();
};

void TestRunsFolderModel::runFileFiltersFollowTheReader()
{
    // List comparison is sensitive to order, so reordering the filters fails here just as adding
    // or dropping one does.
    QCOMPARE(RunsFolderModel::runFileFilters(),
             QStringList({"*.jol", "*.hvr", "*.jolOpen", "*.jolV", "*.chr"}));
}

void TestRunsFolderModel::namesAsTheFileSystemSpellsThem_data()
{
    QTest::addColumn<QString>("folderName");
    QTest::addColumn<QString>("entryName");
    QTest::newRow("hash") << "runs #1" << "lap #2";
    QTest::newRow("question mark") << "what? runs" << "run?x=1";
    // The entry really contains "%25" on disk. Decoding it once too often would yield "100% run",
    // a name that does not exist.
    QTest::newRow("percent") << "100% runs" << "100%25 run";
    // Here an extra decoding step would do more than change a letter: "c%2Fd" would become "c/d",
    // a path with one more level.
    QTest::newRow("encoded hash spelled out") << "a%23b" << "c%2Fd";
    // The folder name ends in a blank and the entry name starts with one, so trimming either would
    // lose the path.
    QTest::newRow("blanks") << "my  runs " << " lead";
    QTest::newRow("unicode") << "Läufe 日本" << "Ünïcødé ✓";
    QTest::newRow("url-like") << "file:" << "a#b?c%d";
}

void TestRunsFolderModel::namesAsTheFileSystemSpellsThem()
{
    QFETCH(QString, folderName);
    QFETCH(QString, entryName);
    QTemporaryDir root;
    QVERIFY(root.isValid());
    const QString folder = QDir(root.path()).filePath(folderName);
    // One call creates the folder and, inside it, a sub-folder named like the two files apart from
    // their suffix.
    QVERIFY(QDir().mkpath(QDir(folder).filePath(entryName)));
    QVERIFY(touch(QDir(folder).filePath(entryName + ".jol")));
    QVERIFY(touch(QDir(folder).filePath(entryName + ".txt")));

    RunsFolderModel model;
    model.setShowDirsFirst(true);
    model.setNameFilters(RunsFolderModel::runFileFilters());
    model.setFolder(asBoundText(folder));
    QTRY_COMPARE(model.status(), RunsFolderModel::Ready);
    QCOMPARE(model.folder(), QUrl::fromLocalFile(folder));
    QCOMPARE(model.parentFolder().toLocalFile(), root.path());
    // The .txt file is missing from the expected rows because the filters drop it. The loop below
    // relies on this order: row 0 is the sub-folder, row 1 the .jol file.
    QCOMPARE(rows(model), QStringList({entryName + '/', entryName + ".jol"}));

    for (int i = 0; i < 2; ++i) {
        const QString path = model.get(i, "filePath").toString();
        QCOMPARE(path, QDir(folder).filePath(i == 0 ? entryName : entryName + ".jol"));
        const QUrl url = model.get(i, "fileUrl").toUrl();
        QCOMPARE(url, QUrl::fromLocalFile(path));
        // The address survives being turned into text and back, as it does through QML.
        QCOMPARE(QUrl(url.toString()).toLocalFile(), path);
    }

    // Into the sub-folder and back up.
    model.setFolder(model.get(0, "fileUrl").toUrl());
    // The status was already Ready for the previous folder, so this wait only means something if
    // setFolder() leaves Ready at once.
    QTRY_COMPARE(model.status(), RunsFolderModel::Ready);
    QCOMPARE(model.folder().toLocalFile(), QDir(folder).filePath(entryName));
    QCOMPARE(model.rowCount(), 0);
    model.setFolder(model.parentFolder());
    QTRY_COMPARE(model.status(), RunsFolderModel::Ready);
    QCOMPARE(model.folder().toLocalFile(), folder);
    QCOMPARE(model.rowCount(), 2);
}

void TestRunsFolderModel::filtersAndOrder_data()
{
    QTest::addColumn<QStringList>("dirs");
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QStringList>("filters");
    QTest::addColumn<bool>("dirsFirst");
    QTest::addColumn<QStringList>("expected");

    const QStringList runs = RunsFolderModel::runFileFilters();
    QTest::newRow("folders before runs, other files left out")
        << QStringList{"2024"} << QStringList{"a.jol", "b.txt"} << runs << true << QStringList{"2024/", "a.jol"};
    // "g.jol.bak" fails because a pattern must match the whole name, "h.JOL" and "i.jolopen"
    // because of case, and "jol" because it has no dot. ".hidden.jol" does match *.jol but is left
    // out as hidden.
    QTest::newRow("every run suffix, exactly and case-sensitively")
        << QStringList{}
        << QStringList{"a.jol", "b.hvr", "c.jolOpen", "d.jolV", "e.chr", "f.csv", "g.jol.bak", "h.JOL",
                       "i.jolopen", "jol", ".hidden.jol"}
        << runs << true << QStringList{"a.jol", "b.hvr", "c.jolOpen", "d.jolV", "e.chr"};
    // The folder "z.txt" stays although no filter matches it. "B.jol" comes before "a.jol" because
    // names sort by character code, with capitals ahead of small letters.
    QTest::newRow("folders pass the filters, hidden ones do not")
        << QStringList{"z.txt", "Alpha", ".git"} << QStringList{"a.jol", "B.jol"} << runs << true
        << QStringList{"Alpha/", "z.txt/", "B.jol", "a.jol"};
    QTest::newRow("by name only when folders are not first")
        << QStringList{"b"} << QStringList{"a.jol", "c.chr"} << runs << false << QStringList{"a.jol", "b/", "c.chr"};
    QTest::newRow("no filters: every file")
        << QStringList{} << QStringList{"x.txt", "y.jol"} << QStringList{} << true << QStringList{"x.txt", "y.jol"};
}

void TestRunsFolderModel::filtersAndOrder()
{
    QFETCH(QStringList, dirs);
    QFETCH(QStringList, files);
    QFETCH(QStringList, filters);
    QFETCH(bool, dirsFirst);
    QFETCH(QStringList, expected);
    QTemporaryDir root;
    QVERIFY(root.isValid());
    const QDir dir(root.path());
    for (const QString &name : dirs)
        QVERIFY(dir.mkdir(name));
    for (const QString &name : files)
        QVERIFY(touch(dir.filePath(name)));

    RunsFolderModel model;
    model.setShowDirsFirst(dirsFirst);
    model.setNameFilters(filters);
    model.setFolder(QUrl::fromLocalFile(root.path()));
    QTRY_COMPARE(model.status(), RunsFolderModel::Ready);
    QCOMPARE(rows(model), expected);
    QCOMPARE(model.rowCount(), expected.size());
}

void TestRunsFolderModel::followsTheFolder()
{
    QTemporaryDir root;
    QVERIFY(root.isValid());
    const QString folder = QDir(root.path()).filePath("runs #1");
    QDir dir(folder);
    QVERIFY(QDir().mkpath(dir.filePath("d")));
    QVERIFY(touch(dir.filePath("a.jol")));

    RunsFolderModel model;
    model.setShowDirsFirst(true);
    model.setNameFilters(RunsFolderModel::runFileFilters());
    model.setFolder(QUrl::fromLocalFile(folder));
    QTRY_COMPARE(rows(model), QStringList({"d/", "a.jol"}));
    QTRY_COMPARE(model.status(), RunsFolderModel::Ready);

    // The spies are created after the first listing has settled, so they count only signals caused
    // by the changes below.
    QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
    QSignalSpy counts(&model, &RunsFolderModel::countChanged);
    // A new run shows up as an inserted row: the list keeps its place.
    QVERIFY(touch(dir.filePath("c.txt")));
    // Once this file appears, the comparison also shows that "c.txt", created just before it, was
    // filtered out.
    QVERIFY(touch(dir.filePath("b #2?.jol")));
    QTRY_COMPARE(rows(model), QStringList({"d/", "a.jol", "b #2?.jol"}));
    QVERIFY(counts.count() > 0);

    // Several at once, between and after the rows there are.
    for (const char *name : {"a1.jol", "a2.jol", "z1.chr", "z2.chr"})
        QVERIFY(touch(dir.filePath(QString::fromUtf8(name))));
    // "a.jol" precedes "a1.jol" because "." has a lower character code than "1". The new rows
    // therefore land in two separate places, two after "a.jol" and two at the end.
    QTRY_COMPARE(rows(model), QStringList({"d/", "a.jol", "a1.jol", "a2.jol", "b #2?.jol", "z1.chr", "z2.chr"}));
    for (const char *name : {"a1.jol", "a2.jol", "z1.chr", "z2.chr"})
        QVERIFY(QFile::remove(dir.filePath(QString::fromUtf8(name))));
    QTRY_COMPARE(rows(model), QStringList({"d/", "a.jol", "b #2?.jol"}));

    QVERIFY(QFile::remove(dir.filePath("a.jol")));
    QTRY_COMPARE(rows(model), QStringList({"d/", "b #2?.jol"}));
    QVERIFY(dir.rename("d", "e 100%"));
    QTRY_COMPARE(rows(model), QStringList({"e 100%/", "b #2?.jol"}));
    // Covers every insertion, removal and rename so far: a view keeps its position only if rows
    // change one by one instead of through a reset. The steps after this are not held to that.
    QCOMPARE(resets.count(), 0);

    // A file replaced by a folder of the same name.
    QVERIFY(QFile::remove(dir.filePath("b #2?.jol")));
    QVERIFY(dir.mkdir("b #2?.jol"));
    // The name is unchanged but the kind is not, so comparing names alone would miss this change.
    // As a folder it now sorts ahead of "e 100%".
    QTRY_COMPARE(rows(model), QStringList({"b #2?.jol/", "e 100%/"}));

    // The folder itself goes: nothing is left to show.
    QVERIFY(QDir(folder).removeRecursively());
    QTRY_COMPARE(model.rowCount(), 0);
    QTRY_COMPARE(model.status(), RunsFolderModel::Ready);
}

void TestRunsFolderModel::latestFolderWins()
{
    QTemporaryDir root;
    QVERIFY(root.isValid());
    const QDir dir(root.path());
    QVERIFY(dir.mkdir("a"));
    QVERIFY(dir.mkdir("b"));
    QVERIFY(touch(dir.filePath("a/one.jol")));
    QVERIFY(touch(dir.filePath("b/two.jol")));
    for (int i = 0; i < 50; ++i)
        QVERIFY(touch(dir.filePath(QStringLiteral("a/%1.jol").arg(i))));

    RunsFolderModel model;
    QSignalSpy statuses(&model, &RunsFolderModel::statusChanged);
    model.setFolder(QUrl::fromLocalFile(dir.filePath("a")));
    // Checked before the event loop runs again, so setFolder() itself must switch to Loading
    // before it returns.
    QCOMPARE(model.status(), RunsFolderModel::Loading);
    // The second folder is set while the first, with its 51 files, is still loading. Rows from "a"
    // must not end up in the result.
    model.setFolder(QUrl::fromLocalFile(dir.filePath("b")));
    QTRY_COMPARE(model.status(), RunsFolderModel::Ready);
    QCOMPARE(rows(model), QStringList({"two.jol"}));

    // A missing folder lists nothing; an address that is not a local file shows nothing.
    model.setFolder(QUrl::fromLocalFile(dir.filePath("missing")));
    QTRY_COMPARE(model.status(), RunsFolderModel::Ready);
    QCOMPARE(model.rowCount(), 0);
    model.setFolder(QUrl::fromLocalFile(dir.filePath("b")));
    QTRY_COMPARE(model.rowCount(), 1);
    model.setFolder(QUrl(QStringLiteral("http://127.0.0.1/runs")));
    // No waiting here: for a non-local address the status, the rows and the parent must all be
    // cleared by the time setFolder() returns.
    QCOMPARE(model.status(), RunsFolderModel::Null);
    QCOMPARE(model.rowCount(), 0);
    QCOMPARE(model.parentFolder(), QUrl());

    // The model is empty at this point, so row 0 is out of range just like -1. Both must give an
    // invalid QVariant.
    QVERIFY(!model.get(0, "fileName").isValid());
    QVERIFY(!model.get(-1, "fileName").isValid());
}

void TestRunsFolderModel::parentFolder_data()
{
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("parent");
    // An empty parent stands for "none" and is compared with an empty QUrl in the test.
    QTest::newRow("top of the file system") << "/" << "";
    QTest::newRow("below the top") << "/runs" << "/";
    QTest::newRow("special characters") << "/a #1/b?c%d" << "/a #1";
    // The separator must not count as a level of its own, otherwise the parent would come out as
    // "/a #1/b".
    QTest::newRow("trailing separator") << "/a #1/b/" << "/a #1";
}

void TestRunsFolderModel::parentFolder()
{
    QFETCH(QString, folder);
    QFETCH(QString, parent);
    RunsFolderModel model;
    model.setFolder(asBoundText(folder));
    // Compared without waiting for a listing, so the parent has to follow from the address alone.
    QCOMPARE(model.parentFolder(), parent.isEmpty() ? QUrl() : QUrl::fromLocalFile(parent));
}

// Provides main() with a QCoreApplication, which gives the waits an event loop without needing a
// display.
QTEST_GUILESS_MAIN(TestRunsFolderModel)

#include "tst_runsfoldermodel.moc"

// The shown folder renamed, moved or deleted, by itself or with a folder above it, is shown
// gone (its old rows would open files that are not there any more); a file at its path is
// said to be one; and a folder made at the path later, or put there in place of the renamed
// one, is listed and followed.
void TestRunsFolderModel::folderGoneOrReplaced_data()
{
    // Selects the branch in folderGoneOrReplaced(), so each text must match one compared there.
    QTest::addColumn<QString>("change");
    QTest::addColumn<QStringList>("rowsAfter");
    QTest::addColumn<int>("state");
    QTest::newRow("folder renamed") << "rename" << QStringList() << int(RunsFolderModel::Missing);
    QTest::newRow("folder above renamed") << "rename above" << QStringList() << int(RunsFolderModel::Missing);
    QTest::newRow("folder deleted") << "delete" << QStringList() << int(RunsFolderModel::Missing);
    QTest::newRow("folder replaced by a file") << "file" << QStringList() << int(RunsFolderModel::NotAFolder);
    // The first name must be the file the test puts in the new folder, and the second the one it
    // adds later, because the test waits for them in that order.
    QTest::newRow("another folder put in its place") << "replace" << QStringList({"new.jol", "z later.jol"})
                                                     << int(RunsFolderModel::Present);
    QTest::newRow("missing folder made later") << "make" << QStringList({"a.jol", "z later.jol"})
                                               << int(RunsFolderModel::Present);
}

void TestRunsFolderModel::folderGoneOrReplaced()
{
    QFETCH(QString, change);
    QFETCH(QStringList, rowsAfter);
    QFETCH(int, state);
    QTemporaryDir root;
    QVERIFY(root.isValid());
    QDir top(root.path());
    // Two levels are needed so that "above" can be renamed without touching "runs" directly.
    QVERIFY(top.mkpath("above/runs"));
    const QString folder = top.filePath("above/runs");
    QVERIFY(touch(QDir(folder).filePath("a.jol")));
    if (change == QLatin1String("make"))
        QVERIFY(QDir(folder).removeRecursively());

    RunsFolderModel model;
    model.setNameFilters(RunsFolderModel::runFileFilters());
    model.setFolder(QUrl::fromLocalFile(folder));
    // A missing folder also reaches Ready, with no rows; folderState() is what tells it apart from
    // an empty one.
    QTRY_COMPARE(model.status(), RunsFolderModel::Ready);
    if (change == QLatin1String("make")) {
        QCOMPARE(model.folderState(), RunsFolderModel::Missing);
        QVERIFY(top.mkpath("above/runs"));
        QVERIFY(touch(QDir(folder).filePath("a.jol")));
    } else {
        QTRY_COMPARE(rows(model), QStringList{"a.jol"});
        QCOMPARE(model.folderState(), RunsFolderModel::Present);
        if (change == QLatin1String("rename")) {
            QVERIFY(top.rename("above/runs", "above/runs 2024"));
        } else if (change == QLatin1String("rename above")) {
            QVERIFY(top.rename("above", "elsewhere"));
        } else if (change == QLatin1String("delete")) {
            QVERIFY(QDir(folder).removeRecursively());
        } else if (change == QLatin1String("file")) {
            QVERIFY(QDir(folder).removeRecursively());
            QVERIFY(touch(folder));
        } else if (change == QLatin1String("replace")) {
            // The renamed folder still holds "a.jol". Following it instead of the path would keep
            // that row, while the expected rows start with "new.jol".
            QVERIFY(top.rename("above/runs", "above/old runs"));
            QVERIFY(top.mkpath("above/runs"));
            QVERIFY(touch(QDir(folder).filePath("new.jol")));
        }
    }
    // A run added afterwards shows up in a folder that is there.
    if (!rowsAfter.isEmpty()) {
        // Waiting for the first file before adding the second splits them into two changes. The
        // second shows up only if the new folder is being followed, not just listed once.
        QTRY_COMPARE(rows(model), rowsAfter.mid(0, 1));
        QVERIFY(touch(QDir(folder).filePath("z later.jol")));
    }
    QTRY_COMPARE(rows(model), rowsAfter);
    // Checked apart from the rows, since Missing and NotAFolder both leave the list empty.
    QTRY_COMPARE(int(model.folderState()), state);
}
