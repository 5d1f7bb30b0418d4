#include "channels/fastfouriertransform.h"

#include "run/rundata.h"

FastFourierTransform::FastFourierTransform(RunData *parent)
    : QObject(parent)
{
}

void FastFourierTransform::updateFastFourierTransform()
{
}
