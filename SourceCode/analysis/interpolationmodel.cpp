/*
 * Fits one polynomial through the points of a leverage table and samples it into a curve served as
 * a two-column table. fitPolynomial pulls the points from the owner's callback, passes them to the
 * static fit, and stores coefficients, curve and reach together only when the fit succeeds.
 * setCoefficients replaces the polynomial without a fit. The accessors share one mutex with both
 * writers and return copies, so a returned vector stays intact while another thread stores a new
 * fit.
 */
#include "analysis/interpolationmodel.h"

#include <QMutexLocker>

#include <algorithm>
#include <cmath>
#include <limits>

InterpolationModel::Fit InterpolationModel::fit(const QVector<double> &X, const QVector<double> &Y)
{
    Fit result;
    // Extra entries of the longer vector are ignored. With no points the result stays ok but
    // empty, and fitPolynomial then stores it, clearing the curve.
    const int n = std::min(X.size(), Y.size());
    if (n == 0)
        return result;
    const int d = n - 1;
    // Two points at one shock travel make the system singular; rounding may leave its pivots
    // tiny rather than zero and give a wild curve, so the duplicate itself refuses the fit.
    for (int i = 0; i < n; ++i)
        for (int j = i + 1; j < n; ++j)
            if (X[i] == X[j]) {
                result.ok = false;
                result.refusal = Refusal::SameShockTravel;
                // The later row of the pair is reported: x values 0, 10, 10 give row 2.
                result.row = j;
                return result;
            }
    // Which point to blame when the sums overflow: the first that is no finite number, else
    // the one of largest magnitude, whose powers overflow first.
    const auto notFinite = [&]() {
        Fit refused;
        refused.ok = false;
        refused.refusal = Refusal::NotFinite;
        // Starting below zero lets row 0 be chosen even when all values are 0; on a tie the
        // earlier row stays.
        double largest = -1.0;
        for (int i = 0; i < n; ++i) {
            if (!std::isfinite(X[i]) || !std::isfinite(Y[i])) {
                refused.row = i;
                return refused;
            }
            const double size = std::max(std::fabs(X[i]), std::fabs(Y[i]));
            if (size > largest) {
                largest = size;
                refused.row = i;
            }
        }
        return refused;
    };

    // Three points make d 2 and need the sums of x to the powers 0 to 4; sums[0] is the point
    // count, since pow gives 1 for exponent 0 even at x = 0.
    QVector<double> sums(2 * d + 1, 0.0);
    for (int k = 0; k <= 2 * d; ++k)
        for (int i = 0; i < n; ++i)
            sums[k] += std::pow(X[i], double(k));

    // Column n holds the right-hand side, so swapping rows keeps each equation whole. Points (0,
    // 0) and (1, 2) give the rows 2 1 2 and 1 1 2.
    QVector<QVector<double>> b(n, QVector<double>(n + 1, 0.0));
    for (int r = 0; r <= d; ++r) {
        for (int c = 0; c <= d; ++c)
            b[r][c] = sums[r + c];
        for (int i = 0; i < n; ++i)
            b[r][n] += std::pow(X[i], double(r)) * Y[i];
    }

    for (int i = 0; i < n - 1; ++i)
        for (int k = i + 1; k < n; ++k)
            if (b[k][i] > b[i][i])
                std::swap(b[i], b[k]);

    const auto usablePivot = [](double p) { return p != 0.0 && std::isfinite(p); };
    for (int i = 0; i < n - 1; ++i) {
        if (!usablePivot(b[i][i]))
            return notFinite();
        for (int k = i + 1; k < n; ++k) {
            // Taken before the inner loop overwrites b[k][i]. In the example t is 0.5 and the
            // second row becomes 0 0.5 1.
            const double t = b[k][i] / b[i][i];
            for (int j = 0; j <= n; ++j)
                b[k][j] = b[k][j] - t * b[i][j];
        }
    }

    QVector<double> a(n, 0.0);
    // Solved from the last row up, as each row needs the coefficients after it; those before it
    // are still 0. The example gives a[1] = 1 / 0.5 = 2, then a[0] = (2 - 1 * 2) / 2 = 0.
    for (int i = n - 1; i >= 0; --i) {
        if (!usablePivot(b[i][i]))
            return notFinite();
        a[i] = b[i][n];
        for (int j = 0; j < n; ++j)
            if (j != i)
                a[i] = a[i] - b[i][j] * a[j];
        a[i] = a[i] / b[i][i];
        if (!std::isfinite(a[i]))
            return notFinite();
    }

    result.coefficients = a;
    const double xLast = X[n - 1];
    result.x.reserve(CurvePoints);
    result.y.reserve(CurvePoints);
    for (int i = 0; i < CurvePoints; ++i) {
        // 51 samples make 50 equal steps, so an xLast of 100 gives a step of 2 and the last sample
        // falls on 100.
        const double x = i * xLast / (CurvePoints - 1);
        double y = 0.0;
        for (int j = 0; j < n; ++j)
            y += a[j] * std::pow(x, double(j));
        result.x.append(x);
        result.y.append(y);
    }
    return result;
}

InterpolationModel::InterpolationModel(QObject *parent, PointsSource points)
    : QAbstractTableModel(parent)
    , m_points(std::move(points))
{
}

int InterpolationModel::rowCount(const QModelIndex &parent) const
{
    if (parent.isValid())
        return 0;
    QMutexLocker lock(&m_mutex);
    return m_x.size();
}

int InterpolationModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : 2;
}

QVariant InterpolationModel::data(const QModelIndex &index, int) const
{
    // The bounds check and the read share one lock, because a fit may change the row count in
    // between. Calling rowCount() here would lock the non-recursive mutex twice and deadlock.
    QMutexLocker lock(&m_mutex);
    const int row = index.row();
    if (!index.isValid() || row < 0 || row >= m_x.size() || row >= m_y.size())
        return {};
    if (index.column() == 0)
        return m_x[row];
    if (index.column() == 1)
        return m_y[row];
    return {};
}

QVector<double> InterpolationModel::coefficients() const
{
    QMutexLocker lock(&m_mutex);
    return m_coefficients;
}

void InterpolationModel::setCoefficients(const QVector<double> &coefficients)
{
    QMutexLocker lock(&m_mutex);
    m_coefficients = coefficients;
    m_reach = std::numeric_limits<double>::infinity();
}

LeverageCurve::Curve InterpolationModel::curve() const
{
    QMutexLocker lock(&m_mutex);
    return {m_coefficients, m_reach};
}

QVector<double> InterpolationModel::xValues() const
{
    QMutexLocker lock(&m_mutex);
    return m_x;
}

QVector<double> InterpolationModel::yValues() const
{
    QMutexLocker lock(&m_mutex);
    return m_y;
}

bool InterpolationModel::fitPolynomial(Fit *refused)
{
    if (!m_points)
        return false;
    QVector<double> x;
    QVector<double> y;
    m_points(x, y);
    Fit result = fit(x, y);
    if (!result.ok) {
        if (refused)
            *refused = result;
        return false;
    }
    const double reach = x.isEmpty() ? 0.0 : *std::max_element(x.cbegin(), x.cend());
    // Locked only after the fitting is done, so readers wait just for the store; one lock over all
    // four members keeps curve() from pairing new coefficients with an old reach.
    QMutexLocker lock(&m_mutex);
    m_reach = reach;
    m_coefficients = std::move(result.coefficients);
    m_x = std::move(result.x);
    m_y = std::move(result.y);
    return true;
}
