#pragma once

#include "core/seriesvector.h"
#include "core/storedseries.h"

#include <QByteArray>
#include <QString>
#include <QVector>
#include <array>

// The raw channel store of one run and the facts its read gave with it: presence flags,
// sensor counts, calibrations, IMU chip, where the notes block lies and the customer start
// times. A read fills one of its own on the reading thread; the GUI thread takes it over
// whole into the controller once the file has loaded (see RunController and RunRead).
class RunStore
{
public:
    // Sizes of the controller's channel, presence and count numbering (checked there).
    static constexpr int Channels = 94;
    static constexpr int PresenceFlags = 38;
    static constexpr int Counts = 8;

    // The raw store: one series per channel number, each held in the narrowest form that
    // reads back every sample as the double the decoder wrote. Assigning a whole series (a
    // fixture) holds it as given.
    const StoredSeries &channel(int number) const { return m_channels[size_t(number)]; }
    StoredSeries &channel(int number) { return m_channels[size_t(number)]; }
    // What a decoder appends to: plain doubles in the series allocator's memory, turned into the store once the file is read.
    SeriesVector &decodeChannel(int number) { return m_decoded[size_t(number)]; }
    const SeriesVector &decodeChannel(int number) const { return m_decoded[size_t(number)]; }

    bool isPresent(int flag) const { return m_present[size_t(flag)]; }
    void setPresent(int flag, bool present = true) { m_present[size_t(flag)] = present; }
    int count(int family) const { return m_counts[size_t(family)]; }
    void setCount(int family, int value) { m_counts[size_t(family)] = value; }
    void addToCount(int family) { ++m_counts[size_t(family)]; }
    // Caps every count at the number of store channels of its family, so that a header
    // naming one sensor on several inputs never makes a family reach into the next one.
    void boundCounts();
    // Clears every presence flag and count but the suspension count (a loader sets that one).
    void clearChannelPresence();

    void resetCalibrations();
    void setCalibrated() { m_hasCalibration = true; }
    bool hasCalibration() const { return m_hasCalibration; }
    QVector<double> &suspensionCalibration() { return m_suspensionCalibration; }
    QVector<double> &brakeCalibration() { return m_brakeCalibration; }
    const QVector<double> &suspensionCalibration() const { return m_suspensionCalibration; }
    const QVector<double> &brakeCalibration() const { return m_brakeCalibration; }

    QString imuChip() const { return m_imuChip; }
    void setImuChip(const QString &chip) { m_imuChip = chip; }

    qint64 notesOffset() const { return m_notesOffset; }
    void setNotesOffset(qint64 offset) { m_notesOffset = offset; }
    // True when the notes block of the file was read whole behind the end marker, the one
    // case in which it may be rewritten in place.
    bool notesBlockComplete() const { return m_notesBlockComplete; }
    void setNotesBlockComplete(bool complete) { m_notesBlockComplete = complete; }
    // Whether the read handed a notes block over (timing-device and open-mode reads do not).
    bool notesHandedOver() const { return m_notesHandedOver; }
    void setNotesHandedOver(bool handedOver) { m_notesHandedOver = handedOver; }

    // The presence presets of the unit models and customer builds.
    void presetMtb();
    void presetMx();
    void presetV3Lite();
    void presetV3TwoConn();
    void presetQuad();
    void presetCar();
    void presetZuroza();
    void presetCustomer(const QString &customer);

    // Customer runs: start of the run and of the customer recording.
    int runStartTime = 0;
    int customStartTime = 0;
    quint32 customStartMillis = 0;
    // Customer runs, as the file holds them, for a selection written back: the separator byte
    // and customer header behind the notes, and every packet the decoder took (head and body,
    // 250 bytes each), in file order. Empty for every other run.
    QByteArray customerHeader;
    QByteArray customerPackets;

protected:
    // The decoded channels become the store: the time rebased to zero, channels with the
    // same samples sharing one buffer, each as narrow as its samples allow (fullRateTrack: the
    // GPS altitude is the full-rate series itself, kept whole).
    void sealDecoded(bool fullRateTrack);
    void releaseDecoded();

    std::array<StoredSeries, Channels> m_channels;
    std::array<SeriesVector, Channels> m_decoded;
    std::array<bool, PresenceFlags> m_present{};
    std::array<int, Counts> m_counts{};
    bool m_hasCalibration = false;
    QVector<double> m_suspensionCalibration = QVector<double>(4, 0.0);
    QVector<double> m_brakeCalibration = QVector<double>(4, 0.0);
    QString m_imuChip = QStringLiteral("MPU6050");
    qint64 m_notesOffset = 0;
    bool m_notesBlockComplete = false;
    bool m_notesHandedOver = false;

private:
    void rebaseTime();
    void shareEqualChannels();
    void sealChannels(bool fullRateTrack);
};
