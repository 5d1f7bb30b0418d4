#pragma once

#include "core/seriesvector.h"

#include <QVector>

#include <array>

// Figures found over some series, kept with those series and the range they covered. The
// series are kept shared, so a series rewritten since no longer shares them and its figures
// are found afresh. Kept for whole-run ranges, a selection of the whole run (after the open,
// a reset window) costs a comparison instead of a pass over millions of samples.
// Held is the series type (SeriesVector, or any type with its implicit sharing: size(),
// isEmpty(), isSharedWith(), isDetached()).
template <typename Figures, size_t Inputs = 1, typename Held = SeriesVector>
class WholeSeriesFigures
{
public:
    using Series = std::array<const Held *, Inputs>;

    // The figures kept for these series over [from, to), or null.
    const Figures *find(const Series &series, qint64 from, qint64 to) const
    {
        if (!m_valid || from != m_from || to != m_to)
            return nullptr;
        for (size_t k = 0; k < Inputs; ++k) {
            if (!series[k] || !m_series[k].isSharedWith(*series[k]) || m_series[k].size() != series[k]->size())
                return nullptr;
        }
        return &m_figures;
    }
    void keep(const Series &series, qint64 from, qint64 to, const Figures &figures)
    {
        for (size_t k = 0; k < Inputs; ++k)
            m_series[k] = series[k] ? *series[k] : Held();
        m_from = from;
        m_to = to;
        m_figures = figures;
        m_valid = true;
    }
    void clear() { *this = WholeSeriesFigures(); }
    // Lets go of figures whose series nothing else holds any more (rewritten by a pass since):
    // they could never be found again, and would keep a whole-run series alive beside its
    // successor.
    void dropIfOnlyHeldHere()
    {
        for (size_t k = 0; k < Inputs; ++k) {
            if (!m_series[k].isEmpty() && m_series[k].isDetached()) {
                clear();
                return;
            }
        }
    }

private:
    std::array<Held, Inputs> m_series;
    qint64 m_from = 0;
    qint64 m_to = 0;
    Figures m_figures{};
    bool m_valid = false;
};
