/*
 * Holds the constructors and property setters of the two preview value holders, with
 * assignProperty doing the storing and signalling for every setter.
 */
#include "statistics/previewdata.h"

#include "core/propertyassign.h"

PreviewData::PreviewData(QObject *parent)
    : QObject(parent)
{
}

void PreviewData::setAvg(double value) { assignProperty(this, m_avg, value, &PreviewData::avgChanged); }
void PreviewData::setMax(double value) { assignProperty(this, m_max, value, &PreviewData::maxChanged); }

ImuPreviewData::ImuPreviewData(QObject *parent)
    : QObject(parent)
{
}

// The four figures are set one by one, so a listener can briefly see a new minimum beside an old
// maximum.
void ImuPreviewData::setMin(double value) { assignProperty(this, m_min, value, &ImuPreviewData::minChanged); }
void ImuPreviewData::setAvgNeg(double value) { assignProperty(this, m_avgNeg, value, &ImuPreviewData::avgNegChanged); }
void ImuPreviewData::setAvgPos(double value) { assignProperty(this, m_avgPos, value, &ImuPreviewData::avgPosChanged); }
void ImuPreviewData::setMax(double value) { assignProperty(this, m_max, value, &ImuPreviewData::maxChanged); }
