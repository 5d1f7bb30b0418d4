#include "statistics/summarydatamanager.h"

#include "statistics/suspwheelsectiondata_summary.h"

namespace {
using Record = SummaryDataManager;

// A number goes back to 0 through its setter, so its readers hear of it.
template<typename T>
void clearFigure(Record *record, T &, void (Record::*setter)(T)) { (record->*setter)(T()); }
// An AxisData keeps its object and is cleared directly, like every write the summary makes.
void clearFigure(Record *, AxisData *&member, void (Record::*)(AxisData *)) { SummaryMember::clear(member); }
// The run name is no figure: it stays until the next run's name is set.
void clearFigure(Record *, QString &, void (Record::*)(QString)) {}
} // namespace

SummaryDataManager::SummaryDataManager(QObject *parent)
    : QObject(parent)
{
#define JOL_SUMMARY_FIELD(Type, name, Name) SummaryMember::construct(m_##name, this);
#include "statistics/summaryfields.def"
#undef JOL_SUMMARY_FIELD
    for (int i = 0; i < SectionCount; ++i)
        m_suspWheelSection.append(new SuspWheelSectionData_Summary(this));
}

#define JOL_SUMMARY_FIELD(Type, name, Name) JOL_SUMMARY_SETTER(SummaryDataManager, Type, name, Name)
#include "statistics/summaryfields.def"
#undef JOL_SUMMARY_FIELD

QList<QObject *> SummaryDataManager::suspWheelSectionObjects() const
{
    QList<QObject *> objects;
    for (SuspWheelSectionData_Summary *s : m_suspWheelSection)
        objects.append(s);
    return objects;
}

void SummaryDataManager::setSuspWheelSectionObjects(const QList<QObject *> &sections)
{
    QList<SuspWheelSectionData_Summary *> typed;
    for (QObject *o : sections)
        typed.append(qobject_cast<SuspWheelSectionData_Summary *>(o));
    if (typed == m_suspWheelSection)
        return;
    m_suspWheelSection = typed;
    Q_EMIT suspWheelSectionChanged();
}

void SummaryDataManager::clearFigures()
{
#define JOL_SUMMARY_FIELD(Type, name, Name) clearFigure(this, m_##name, &Record::set##Name);
#include "statistics/summaryfields.def"
#undef JOL_SUMMARY_FIELD
    for (SuspWheelSectionData_Summary *s : m_suspWheelSection) {
        if (s)
            s->clear();
    }
    Q_EMIT suspWheelSectionChanged();
}
