/*
 * Keeps both run data pointers as given; the parent run owns the object.
 */
#include "tools/comparison.h"

#include "run/run.h"

Comparison::Comparison(RunData *mainData, RunData *comparData, Run *parent)
    : QObject(parent)
    , m_mainData(mainData)
    , m_comparData(comparData)
{
}
