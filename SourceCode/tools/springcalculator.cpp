#include "tools/springcalculator.h"

SpringCalculator::SpringCalculator(QObject *parent)
    : QObject(parent)
{
}
