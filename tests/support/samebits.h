#pragma once

#include <QVector>

#include <cstring>

// Two series hold the same doubles bit for bit (-0.0 and NaN payloads included), as the
// fast paths must give exactly what the literal ones give.
inline bool sameBits(const QVector<double> &a, const QVector<double> &b)
{
    return a.size() == b.size() && std::memcmp(a.constData(), b.constData(), sizeof(double) * size_t(a.size())) == 0;
}
