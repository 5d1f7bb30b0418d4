#pragma once

#include <QVector>

#include <cstring>

// Two series (QVectors or SeriesVectors) hold the same doubles bit for bit (-0.0 and NaN
// payloads included), as the fast paths must give exactly what the literal ones give.
template <class A, class B>
bool sameBits(const A &a, const B &b)
{
    // An empty SeriesVector has no memory at all.
    return a.size() == b.size()
           && (a.size() == 0 || std::memcmp(a.constData(), b.constData(), sizeof(double) * size_t(a.size())) == 0);
}
