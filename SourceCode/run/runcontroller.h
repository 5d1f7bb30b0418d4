#pragma once

#include <QObject>
#include <QUrl>

class RunData;

// Run-file reader and raw channel store. Stand-in until the reader is built: a read clears
// the previous run's optional results, announces itself and stops (no decoder yet).
class RunController : public QObject
{
    Q_OBJECT
    Q_PROPERTY(int fwVersion_E READ fwVersion_E NOTIFY fwVersion_EChanged)

public:
    explicit RunController(RunData *parent);

    int fwVersion_E() const;
    int deviceType() const;

    // The read task; runs on a pool thread.
    bool readRunFile(const QUrl &url);
    // Reads on the pool and waits for the end of the read (comparison run).
    Q_INVOKABLE bool invokeRead(const QUrl &url);

    void clearChannels();

Q_SIGNALS:
    void fwVersion_EChanged();
    void startLoadingFile();
    void fileLoaded();
    void stoppedLoading();
    void allCalculationsFinished();

private:
    RunData *m_runData = nullptr;
    int m_fwVersion = 0;
    int m_deviceType = 0;
};
