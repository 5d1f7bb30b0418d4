#pragma once

#include "core/chartsvisibmgr.h"

#include <QString>

// What a read learns for the shared singletons (UI logic, chart flags, features): gathered by
// the reader and its decoder on the reading thread, and taken over by the GUI thread in one
// step once the file has loaded. A read that ends without a file hands nothing over, so the
// singletons keep what they said about the run on screen.
struct ReadFacts
{
    int deviceType = 0;
    QString productName;
    QString customRunType;
    // The chart flags of the run; none when the decoder never started them (a converted file).
    bool chartsSet = false;
    ChartsVisibMgr::Flags charts{};
    // The product whose views, menu and controls apply, and a customer's own views.
    bool featuresSet = false;
    QString featuresFor;
    QString viewsFor;

    void setProductName(const QString &name) { productName = name; }
    void setCustomRunType(const QString &type) { customRunType = type; }
    void resetCharts(bool ordinaryLoader)
    {
        charts = ChartsVisibMgr::flagsAtRunStart(ordinaryLoader);
        chartsSet = true;
    }
    void setFlag(ChartsVisibMgr::Flag flag, bool on)
    {
        if (flag >= 0 && flag < ChartsVisibMgr::FlagCount)
            charts[size_t(flag)] = on;
    }
    void selectFeatures(const QString &product)
    {
        featuresSet = true;
        featuresFor = product;
    }
    void selectViews(const QString &model) { viewsFor = model; }
};
