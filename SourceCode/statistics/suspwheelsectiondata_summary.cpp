/*
 * Gives every section field its starting value, its setter and its reset, all expanded from the
 * one list in summarysectionfields.def, so the three cover the same fields.
 */
#include "statistics/suspwheelsectiondata_summary.h"

SuspWheelSectionData_Summary::SuspWheelSectionData_Summary(QObject *parent)
    : QObject(parent)
{
#define JOL_SUMMARY_SECTION_FIELD(Type, name, Name) SummaryMember::construct(m_##name, this);
#include "statistics/summarysectionfields.def"
#undef JOL_SUMMARY_SECTION_FIELD
}

#define JOL_SUMMARY_SECTION_FIELD(Type, name, Name) JOL_SUMMARY_SETTER(SuspWheelSectionData_Summary, Type, name, Name)
#include "statistics/summarysectionfields.def"
#undef JOL_SUMMARY_SECTION_FIELD

void SuspWheelSectionData_Summary::clear()
{
// Nothing is emitted here; the record signals once after it has cleared its sections.
#define JOL_SUMMARY_SECTION_FIELD(Type, name, Name) SummaryMember::clear(m_##name);
#include "statistics/summarysectionfields.def"
#undef JOL_SUMMARY_SECTION_FIELD
}
