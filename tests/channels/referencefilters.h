#pragma once

// The filters as plainly written as they can be: a fresh sum per window, a fresh partial
// selection per window. Oracle of the filter tests and baseline of the filter benchmark.

#include <QVector>

#include <algorithm>
#include <cstring>
#include <functional>
#include <vector>

namespace ReferenceFilters {

// IEEE total order: -NaN < -inf < ... < -0 < +0 < ... < +inf < +NaN.
inline bool totalOrderLess(double a, double b)
{
    qint64 x;
    qint64 y;
    std::memcpy(&x, &a, sizeof x);
    std::memcpy(&y, &b, sizeof y);
    x ^= (x >> 63) & Q_INT64_C(0x7fffffffffffffff);
    y ^= (y >> 63) & Q_INT64_C(0x7fffffffffffffff);
    return x < y;
}

inline QVector<double> movingAverage(const QVector<double> &input, int a)
{
    const int n = input.size();
    const int h = a / 2;
    if (h < 1 || n <= 2 * h)
        return input;
    const int w = 2 * h + 1;
    auto mean = [&](int first) {
        double sum = 0.0;
        for (int k = 0; k < w; ++k)
            sum += input[first + k];
        return sum / w;
    };
    QVector<double> output;
    output.reserve(n);
    const double first = mean(0);
    for (int i = 0; i < h; ++i)
        output.append(first);
    for (int j = 0; j <= n - 2 * h - 1; ++j)
        output.append(mean(j));
    const double last = output.last();
    for (int i = 0; i < h; ++i)
        output.append(last);
    return output;
}

template<typename Less = std::less<double>>
QVector<double> movingMedian(const QVector<double> &input, int a, Less less = Less())
{
    const int n = input.size();
    const int h = a / 2;
    if (h < 1 || n <= 2 * h)
        return input;
    const int w = 2 * h + 1;
    QVector<double> output;
    output.reserve(n);
    std::vector<double> scratch(w);
    for (int i = 0; i <= n - 2 * h - 1; ++i) {
        std::copy(input.constBegin() + i, input.constBegin() + i + w, scratch.begin());
        std::nth_element(scratch.begin(), scratch.begin() + h, scratch.end(), less);
        output.append(scratch[h]);
    }
    const double last = output.last();
    for (int i = 0; i < 2 * h; ++i)
        output.append(last);
    return output;
}

} // namespace ReferenceFilters
