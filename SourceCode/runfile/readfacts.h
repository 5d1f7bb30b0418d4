#pragma once

#include "runfile/runsensors.h"

#include <QString>

// What a read learns of the run for the views (device, product, sensors, features): gathered
// by the reader and its decoder on the reading thread, and handed with the read to the GUI
// thread, where the owner of the shared singletons mirrors it (run/runmirror.h). A read
// that ends without a file hands nothing over, so the singletons keep what they said about the
// run on screen.
struct ReadFacts
{
    int deviceType = 0;
    QString productName;
    QString customRunType;
    // The sensors of the run; not known when the decoder never started them (a converted file).
    RunSensors sensors;
    // The product whose views, menu and controls apply, and a customer's own views.
    bool featuresSet = false;
    QString featuresFor;
    QString viewsFor;

    void setProductName(const QString &name) { productName = name; }
    void setCustomRunType(const QString &type) { customRunType = type; }
    void startSensors(bool ordinaryLoader) { sensors = RunSensors::atRunStart(ordinaryLoader); }
    void markSensor(RunSensors::Sensor sensor, bool present = true) { sensors.mark(sensor, present); }
    void selectFeatures(const QString &product)
    {
        featuresSet = true;
        featuresFor = product;
    }
    void selectViews(const QString &model) { viewsFor = model; }
};
