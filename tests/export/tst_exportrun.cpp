/*
 * Checks how ExportRun starts an external program with a file path. A small shell script stands in
 * for that program and writes down what it was given, so the test compares real arguments. The
 * other cases leave the entry unset or point it at a file that does not exist, and expect a
 * warning.
 */
#include "export/exportrun.h"

#include "support/linkagestore.h"

#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

// The start of the linkage-design program from the menu.
class TestExportRun : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // Must run before any test opens settings, so that native user-scope ones land in the
        // temporary folder.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_dir.path());
    }

    void startsTheProgramWithThePathAsOneArgument()
    {
        // The program writes how many arguments it got and the first one.
        const QString record = m_dir.filePath(QStringLiteral("args.txt"));
        QFile exe(m_dir.filePath(QStringLiteral("linkage")));
        QVERIFY(exe.open(QIODevice::WriteOnly));
        // The rename makes the record appear only when complete, since the test reads it as soon
        // as it exists.
        exe.write(QStringLiteral("#!/bin/sh\nprintf '%s\\n' \"$#\" \"$1\" > '%1.part' && mv '%1.part' '%1'\n")
                      .arg(record)
                      .toUtf8());
        exe.close();
        QVERIFY(exe.setPermissions(exe.permissions() | QFileDevice::ExeOwner | QFileDevice::ExeUser));
        TestLinkage::setExecutable(exe.fileName());

        const QString marker = m_dir.filePath(QStringLiteral("pwned"));
        // Both %1 become the marker's path. Split at its spaces, this would arrive as 6 arguments
        // instead of 1; run by a shell, it would create the marker.
        const QString path = QStringLiteral("/runs/a b; touch %1 $(touch %1).jol").arg(marker);
        ExportRun exporter(nullptr, nullptr);
        exporter.openLinkageSoftware(path);
        QTRY_VERIFY(QFile::exists(record));
        QFile out(record);
        QVERIFY(out.open(QIODevice::ReadOnly));
        QCOMPARE(QString::fromUtf8(out.readAll()), QStringLiteral("1\n%1\n").arg(path));
        QVERIFY(!QFile::exists(marker));
    }

    void notInstalledStartsNothing_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::newRow("absent") << QString();
        QTest::newRow("missing program") << QStringLiteral("<dir>/nothing");
    }
    void notInstalledStartsNothing()
    {
        QFETCH(QString, entry);
        TestLinkage::setExecutable(entry.isEmpty() ? QVariant() : QVariant(entry.replace(QStringLiteral("<dir>"), m_dir.path())));
        // Set before the call, because the test fails if this warning never comes.
        QTest::ignoreMessage(QtWarningMsg, "Linkage Software isn't installed");
        ExportRun exporter(nullptr, nullptr);
        exporter.openLinkageSoftware(QStringLiteral("/runs/a.jol"));
    }
};

QTEST_GUILESS_MAIN(TestExportRun)
#include "tst_exportrun.moc"
