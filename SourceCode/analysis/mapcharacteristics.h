#pragma once

#include "core/seriesvector.h"

#include <QColor>
#include <QObject>
#include <QVariant>
#include <QVariantList>
#include <QVector>

class Run;
class RunData;

// Colours the main run's GPS track for the map: each position by the characteristic around
// it, the selection more opaque than the rest, and bottom-out markers; in the comparison view
// the tracks of both runs in their run colours. Lives on the GUI thread and reads the runs'
// series in place.
class MapCharacteristics : public QObject
{
    Q_OBJECT
    Q_PROPERTY(int characteristic READ characteristic WRITE setCharacteristic NOTIFY characteristicChanged)
    Q_PROPERTY(double characteristicMin READ characteristicMin WRITE setCharacteristicMin NOTIFY characteristicMinChanged)
    Q_PROPERTY(double characteristicMax READ characteristicMax WRITE setCharacteristicMax NOTIFY characteristicMaxChanged)
    Q_PROPERTY(QVariantList polylines READ polylines WRITE setPolylines NOTIFY polylinesChanged)
    Q_PROPERTY(QVariantList polylinesComp READ polylinesComp WRITE setPolylinesComp NOTIFY polylinesCompChanged)
    Q_PROPERTY(QVariantList bottomouts READ bottomouts WRITE setBottomouts NOTIFY bottomoutsChanged)
    // Degrees of latitude that the comparison tracks may leave out (half a pixel of the map at
    // its zoom, set by the map); 0 keeps every position.
    Q_PROPERTY(double trackTolerance READ trackTolerance WRITE setTrackTolerance NOTIFY trackToleranceChanged)
    // The same tracks by position (a Track each, opaque to scripts): the positions of the run
    // and the pieces cut from them, for a painter that keeps the positions it has converted
    // while only the pieces' colours and ends change.
    Q_PROPERTY(QVariant track READ track NOTIFY trackChanged)
    Q_PROPERTY(QVariant compTrack READ compTrack NOTIFY compTrackChanged)

public:
    using Series = SeriesVector;

    // A run of consecutive track positions [first, last] drawn in one colour. Neighbouring
    // pieces share their boundary position, so the drawn track has no gaps.
    struct Piece
    {
        int first = 0;
        int last = 0;
        QColor color;
        bool operator==(const Piece &o) const { return first == o.first && last == o.last && color == o.color; }
    };
    using Pieces = QVector<Piece>;

    // A run's track positions (shared with its series) and the pieces drawn of them.
    struct Track
    {
        Series latitude;
        Series longitude;
        Pieces pieces;
        bool operator==(const Track &o) const
        {
            return pieces == o.pieces && latitude == o.latitude && longitude == o.longitude;
        }
    };

    // A time series and the values read against it (up to the shorter of the two).
    struct Channel
    {
        const Series *time = nullptr;
        const Series *values = nullptr;
        const Series *values2 = nullptr; // the rear brake; may be shorter or empty
        bool negate = false;             // rebound: the speed is the negated velocity
    };

    // One run's part of the comparison view: its decimated track, its decimation step and its
    // per-sample distance series.
    struct CompTrack
    {
        const Series *latitude = nullptr;
        const Series *longitude = nullptr;
        int step = 1;
        const Series *distance = nullptr;
    };

    MapCharacteristics(RunData *mainData, Run *parent);

    int characteristic() const { return m_characteristic; }
    void setCharacteristic(int characteristic);
    double characteristicMin() const { return m_characteristicMin; }
    void setCharacteristicMin(double value);
    double characteristicMax() const { return m_characteristicMax; }
    void setCharacteristicMax(double value);
    QVariantList polylines() const;
    void setPolylines(const QVariantList &value);
    QVariantList polylinesComp() const { return m_polylinesComp; }
    void setPolylinesComp(const QVariantList &value);
    QVariantList bottomouts() const { return m_bottomouts; }
    void setBottomouts(const QVariantList &value);

    double trackTolerance() const { return m_trackTolerance; }
    void setTrackTolerance(double degrees);
    QVariant track() const;
    QVariant compTrack() const;

    Q_INVOKABLE void updateData();
    Q_INVOKABLE void updateDataForCompView();

    // The comparison tracks from explicit inputs: the compared length and each run's track,
    // step and distances. Changes nothing without distances or without a compared length.
    void updateCompTracks(double comparedLength, const CompTrack &main, const CompTrack &comp);

    static QColor quartileColor(double value, double lo, double hi);
    static QColor brakeColor(double front, double rear);

    // Building blocks, public for the tests and the benchmark.

    // Index of the window's ends into t (n > 0), from the selection ratios.
    static void windowIndices(int n, double fromRatio, double toRatio, int *startIndex, int *endIndex);
    // The whole track cut where positions enter or leave the window, inside in `in`, outside
    // in `out`; every change of side closes a piece (the first one may hold one position).
    static Pieces cutByWindow(const Series &t, int n, double ws, double we, const QColor &in, const QColor &out);
    // Largest value of the samples taken for each position k = 0..n-2 (those before t[k+1]
    // not taken by an earlier position), minus infinity where none; rear maxima into
    // rearMax when the channel has a second series.
    static void positionMaxima(const Series &t, int n, const Channel &channel, Series *maxima, Series *rearMax);
    // The colour range of a series, up to `count` values, without NaNs; 0..0 when empty.
    static void seriesRange(const Series &values, int count, double *minimum, double *maximum);
    // The ends of the colour scale of a channel other than the brakes: the range of its series as
    // read, or of its compression ([max(m, 0), max(M, 0)]) or rebound ([max(-M, 0), max(-m, 0)]) part.
    static void colourScale(const Channel &channel, bool compressionRange, bool reboundRange, double *lo, double *hi);
    // Coloured pieces of positions 0..n-2 from their colours (alpha included) and window flags.
    static Pieces cutByColour(const QVector<QRgb> &colours, const QVector<bool> &inside, const QColor &start);
    // Bottom-out markers of every second travel sample above 95 %, placed at the first GPS
    // time not before the sample's time (the last position when none is).
    static QVariantList bottomOutMarkers(const Series &gpsTime, const Series &latitude, const Series &longitude,
                                         const Series &suspTime, const Series &fork, const Series &shock);
    // Pieces of the comparison view for one run: position i is judged at distance[i × step].
    static Pieces cutByDistance(const CompTrack &track, int positions, double ws, double we, const QColor &in,
                                const QColor &out);
    // The positions of [first, last] the map needs to draw the piece within `tolerance` degrees
    // (longitudes scaled by the cosine of the latitude): both ends, and every position that
    // lies farther than that from the line through the kept ones around it. The farthest
    // position of a span is searched `width` positions at once (one of thinningWidths(); 0: the
    // widest), with the same result at every width; a piece to be thinned at a width not
    // offered keeps nothing.
    static QVector<int> keptPositions(const Series &latitude, const Series &longitude, int first, int last,
                                      double tolerance, int width = 0);
    // The widths this processor can search at: 1 and, as it has them, 2, 4 and 8.
    static QVector<int> thinningWidths();
    // The pieces as track segments, each path thinned to `tolerance` (see keptPositions).
    static QVariantList toSegments(const Pieces &pieces, const Series &latitude, const Series &longitude,
                                   double tolerance = 0.0);
    // Whether two segment lists are equal, their paths compared by position.
    static bool sameSegments(const QVariantList &a, const QVariantList &b);

Q_SIGNALS:
    void characteristicChanged();
    void characteristicMinChanged();
    void characteristicMaxChanged();
    void polylinesChanged();
    void polylinesCompChanged();
    void bottomoutsChanged();
    void trackToleranceChanged();
    void trackChanged();
    void compTrackChanged();

private:
    void updateAccentTrack(const Series &t, const Series &lat, const Series &lon, int n, double ws, double we,
                           bool withMarkers);
    bool shockOnWheel() const;
    // Whether the track was another one (and announced).
    bool setTrack(Track *kept, const Track &track, void (MapCharacteristics::*changed)());
    // The main run's track of the run view: its segments follow its pieces.
    void setMainTrack(const Track &track);

    // What the last comparison tracks were cut from, so that a selection that cuts them the
    // same way hands nothing new to the map.
    struct CompDrawn
    {
        Pieces mainPieces;
        Pieces compPieces;
        Series mainLatitude, mainLongitude, compLatitude, compLongitude;
        double tolerance = 0.0;
        QVariantList polylines;
        QVariantList polylinesComp;
    };
    // Whether the pieces and positions are those of the lists last handed over (which must
    // still be the lists shown: updateData or QML may have replaced them).
    bool sameCompTracks(const Pieces &mainPieces, const Pieces &compPieces, const CompTrack &main,
                        const CompTrack &comp) const;

    RunData *m_mainData = nullptr;
    CompDrawn m_compDrawn;
    double m_trackTolerance = 0.0;
    int m_characteristic = 0;
    double m_characteristicMin = 0.0;
    double m_characteristicMax = 100.0;
    // The segments are made from m_track when first read after it changed (stale): a map that
    // paints the pieces itself never pays for them.
    mutable QVariantList m_polylines;
    mutable bool m_polylinesStale = false;
    bool m_polylinesFollowTrack = false;
    QVariantList m_polylinesComp;
    QVariantList m_bottomouts;
    Track m_track;
    Track m_compTrack;
};

Q_DECLARE_METATYPE(MapCharacteristics::Track)
