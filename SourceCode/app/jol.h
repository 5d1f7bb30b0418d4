#pragma once

#include <QObject>
#include <QUrl>

class QQmlEngine;
class Run;
class Device;
class SpringCalculator;
class JolUpdater;

// Root of the object model and the first thing QML sees of it. One instance for the life of
// the process, never deleted.
class Jol : public QObject
{
    Q_OBJECT
    Q_PROPERTY(Run *run READ run CONSTANT)
    Q_PROPERTY(Device *device READ device CONSTANT)
    Q_PROPERTY(SpringCalculator *springCalc READ springCalc CONSTANT)
    Q_PROPERTY(JolUpdater *updater READ updater CONSTANT)

public:
    // The first call creates the instance with its engine; later calls ignore the argument.
    static Jol *instance(QQmlEngine *engine = nullptr);

    Run *run() const;
    Device *device() const;
    SpringCalculator *springCalc() const;
    JolUpdater *updater() const;

    // Opens a run file as the main run, once the open run's unsaved notes are saved or
    // discarded; false when the user chose to keep the open run.
    Q_INVOKABLE bool openRun(const QUrl &url);

Q_SIGNALS:
    // Icon codes: 0 none, 1 information, 2 warning, 3 critical, 4 question.
    void showMessageDialog(const QString &message, int icon);

private:
    explicit Jol(QQmlEngine *engine);
    // The run-level tools and exports, the layers above the run container.
    void buildRunTools(QQmlEngine *engine);

    Run *m_run = nullptr;
    Device *m_device = nullptr;
    SpringCalculator *m_springCalc = nullptr;
    JolUpdater *m_updater = nullptr;
};
