/*
 * Stores three axis figures: the setters signal a changed value, write() signals nothing.
 */
#include "statistics/axisdata.h"

AxisData::AxisData(QObject *parent)
    : QObject(parent)
{
}

JOL_SUMMARY_SETTER(AxisData, double, x, X)
JOL_SUMMARY_SETTER(AxisData, double, y, Y)
JOL_SUMMARY_SETTER(AxisData, double, z, Z)

void AxisData::write(double x, double y, double z)
{
    m_x = x;
    m_y = y;
    m_z = z;
}
