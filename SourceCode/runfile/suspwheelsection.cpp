/*
 * Gives each section field its name from a table expanded in enum order.
 */
#include "runfile/suspwheelsection.h"

namespace {
const char *const kFieldNames[SuspWheelSection::FieldCount] = {
#define JOL_SECTION_NAME(name, Name) #name,
    JOL_SUSP_WHEEL_SECTION_FIELDS(JOL_SECTION_NAME, JOL_SECTION_NAME)
#undef JOL_SECTION_NAME
};
} // namespace

QString SuspWheelSection::fieldName(Field field)
{
    // No range check: FieldCount itself is past the table's end.
    return QLatin1String(kFieldNames[field]);
}
