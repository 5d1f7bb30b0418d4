#pragma once

#include <QAbstractTableModel>
#include <QMutex>
#include <QVector>

class LeverageDataModel;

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
    struct Fit
    {
        bool ok = true; // false: a zero or non-finite pivot, or a non-finite coefficient
        QVector<double> coefficients;
        QVector<double> x;
        QVector<double> y;
    };
    // Normal equations, reordered by the signed size of the diagonal, eliminated without
    // pivoting; the curve runs from 0 to the last x given. No point: empty result.
    static Fit fit(const QVector<double> &x, const QVector<double> &y);

    explicit InterpolationModel(LeverageDataModel *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

    QVector<double> coefficients() const;
    // Replaces the polynomial alone (the curve stays); for callers that know the polynomial.
    void setCoefficients(const QVector<double> &coefficients);
    QVector<double> xValues() const;
    QVector<double> yValues() const;

    // Fits the owning table's valid leading rows. A singular table is refused (false): the
    // previous coefficients and curve stay.
    bool fitPolynomial();

private:
    LeverageDataModel *m_table = nullptr;
    mutable QMutex m_mutex;
    QVector<double> m_x;
    QVector<double> m_y;
    QVector<double> m_coefficients;
};
