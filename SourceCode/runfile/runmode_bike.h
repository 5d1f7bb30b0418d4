#pragma once

#include "runfile/runmodebase.h"

#include <QObject>

// Decoder of mountain-bike and motocross runs (".jol" with run type "MTB" or "MX") for V2,
// V3 and Z3 ADO units.
class RunMode_Bike : public QObject, public RunModeBase
{
    Q_OBJECT

public:
    RunMode_Bike(RunStream *stream, ReadHost *controller);

    void decode() override;
    void decodeV2_0() override;
    void decodeV2X() override;
    void decodeV3X() override;
    void decodeV3XPro();

    void loadV3TwoConn();
    void loadV3Old();
    void loadV3Lite();
    void loadV3Haltrive();
    // One loader per customer build.
#define JOL_CUSTOMER(id, loader, ...) void loadV3##loader();
#include "core/customerbuilds.def"
#undef JOL_CUSTOMER

    struct V3Wiring;

    // Where the fields of a 44-byte V2 record go as the bike routes them (also the customer
    // run's V2 part).
    static void addV2Routes(RunStore *store, RecordField::Routes &routes, bool floatPosition);

private:
    void decodeV2(bool floatPosition);
    void loadV3(const V3Wiring &wiring);
};
