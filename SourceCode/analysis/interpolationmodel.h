#pragma once

#include "channels/leveragecurve.h"

#include <QAbstractTableModel>
#include <QMutex>
#include <QVector>

#include <functional>

// Polynomial fitted to a leverage table and its curve at 51 shock travels, as a two-column
// table for the leverage chart (column 0 shock travel, column 1 wheel travel, mm).
// Coefficient j multiplies x^j (c0 first). The wheel calculation reads the coefficients on
// pool threads while a fit may replace them: every vector is guarded.
class InterpolationModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    static constexpr int CurvePoints = 51;

    // Result of fitting the points (x, y): the polynomial through all of them.
    // Why a fit was refused: two points at one x, or values whose powers are not finite
    // numbers (NaN, infinity, or so large that the normal equations overflow).
    enum class Refusal { None, SameShockTravel, NotFinite };
    struct Fit
    {
        bool ok = true; // false: a zero or non-finite pivot, or a non-finite coefficient
        Refusal refusal = Refusal::None;
        int row = -1; // the point that makes the fit impossible, when one does
        QVector<double> coefficients;
        QVector<double> x;
        QVector<double> y;
    };
    // Normal equations, reordered by the signed size of the diagonal, eliminated without
    // pivoting; the curve runs from 0 to the last x given. No point: empty result.
    static Fit fit(const QVector<double> &x, const QVector<double> &y);

    // Fills x and y with the points to fit: the owning table's valid leading rows.
    using PointsSource = std::function<void(QVector<double> &x, QVector<double> &y)>;
    // The owning table passes itself as the parent and its rows as the points.
    InterpolationModel(QObject *parent, PointsSource points);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

    QVector<double> coefficients() const;
    // Replaces the polynomial alone (the curve stays); for callers that know the polynomial,
    // which is then taken to hold at every shock travel.
    void setCoefficients(const QVector<double> &coefficients);
    // The polynomial with the largest shock travel of the rows it was fitted to.
    LeverageCurve::Curve curve() const;
    QVector<double> xValues() const;
    QVector<double> yValues() const;

    // Fits the points the owning table gives (its valid leading rows). A singular table is refused (false): the
    // previous coefficients and curve stay. `refused` tells why.
    bool fitPolynomial(Fit *refused = nullptr);

private:
    PointsSource m_points;
    mutable QMutex m_mutex;
    QVector<double> m_x;
    QVector<double> m_y;
    QVector<double> m_coefficients;
    double m_reach = 0.0;
};
